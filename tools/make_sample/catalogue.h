#pragma once
// The invented set of the offline mirror: champions, items, classes and origins as plain tables, and
// the four catalogue documents built from them in the feeds' wire form.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sample {

// One class or origin; `levels` maps a unit count to its effect, in ascending count order.
struct TraitSpec {
    std::string id;
    std::string name;
    std::string alias; // file name of the icon, also the last segment of its address
    std::string introduce;
    std::vector<std::pair<std::string, std::string>> levels;
};

// One champion; the square picture is named after the id.
struct ChampionSpec {
    std::string id;
    std::string title;
    std::string displayName;
    int price = 1;
    std::vector<std::string> raceIds;
    std::vector<std::string> jobIds;
    std::string skillName;
    std::string skillIntroduce;
};

// One item; base components have an empty formula, combined items name two components.
struct ItemSpec {
    std::string id;
    std::string type;
    std::string name;
    std::string effect;
    std::string formula;
    std::optional<std::string> jobId; // nothing is delivered as JSON null
};

// The whole invented set, in feed order.
struct SampleCatalogue {
    std::vector<ChampionSpec> champions;
    std::vector<ItemSpec> items; // including a few ids that the client drops
    std::vector<TraitSpec> jobs;
    std::vector<TraitSpec> races;

    const ChampionSpec* champion(const std::string& id) const;
    const ItemSpec* item(const std::string& id) const;
    const TraitSpec* job(const std::string& id) const;
    const TraitSpec* race(const std::string& id) const;
};

// Builds the set once and checks it (unique display names, known trait ids, all 45 recipes);
// throws std::logic_error when a table is inconsistent.
const SampleCatalogue& sampleCatalogue();

// The set with every champion there `scale` times, for measuring how the program grows with the
// catalogue: copy k (from 2) of a champion has the id advanced by k - 1 times the set's count, and
// the k appended to its title and display name. Items and traits stay as they are. Checked as
// sampleCatalogue is.
SampleCatalogue scaledCatalogue(int scale);

// Item ids that the client drops from the item feed; the set carries a few of them on purpose.
bool isExcludedItemId(const std::string& id);

// The ids of a field that joins several with ","; an empty text gives one empty id.
std::vector<std::string> splitIds(const std::string& text);

// The token that the mirror server replaces by its own base address in .js files.
inline const std::string kAssetHostToken = "@ASSET_HOST@";

// Request paths of the pictures, on the asset host.
std::string championPicturePath(const ChampionSpec& champion); // square, PNG
std::string widePicturePath(const ChampionSpec& champion); // 624x318, JPEG
std::string itemPicturePath(const ItemSpec& item);
std::string jobIconPath(const TraitSpec& trait);
std::string raceIconPath(const TraitSpec& trait);

// Request path of the four catalogue documents, e.g. "/images/.../chess.js".
std::string catalogueDocumentPath(const std::string& fileName);

nlohmann::ordered_json chessDocument(const SampleCatalogue& catalogue);
nlohmann::ordered_json equipDocument(const SampleCatalogue& catalogue);
nlohmann::ordered_json jobDocument(const SampleCatalogue& catalogue);
nlohmann::ordered_json raceDocument(const SampleCatalogue& catalogue);

} // namespace sample
