#include "gamedata/picture_refresh.h"

#include "common/diag.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/paths.h"
#include "gamedata/recolour.h"
#include "gamedata/scaled_copies.h"
#include "gamedata/url.h"

#include <map>
#include <optional>
#include <string_view>

namespace {

constexpr char ChampionPath[] = "/images/lol/act/img/tft/champions/";
constexpr char WideChampionPath[] = "/images/lol/tft/cham-icons/624x318/";
constexpr Colour White{255, 255, 255};

// One record's picture: where it comes from and the file it goes to, or why it cannot be had.
struct Download {
    std::string fileName; // empty when the record gives no usable name
    std::string url;
    std::string rejected; // the offending name, for the log, when fileName is empty
};

// Where one picture set goes: the directory counted and written, and for trait icons the
// directory that keeps the download before it is recoloured into the counted one.
struct SetDirectories {
    std::string_view directory;
    std::string_view originalDirectory; // "" for the sets that are stored as downloaded
};

// A field's value as the log shows it: a quoted text with its control characters escaped.
std::string shown(const FeedRecord& record, std::string_view key)
{
    const auto it = record.fields().find(key);
    if (it == record.fields().end())
        return "null";
    return it->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Download rejectedDownload(const FeedRecord& record, std::string_view key)
{
    return {{}, {}, shown(record, key)};
}

Download championDownload(const ChessRecord& chess, const std::string& assetHost)
{
    const std::optional<std::string_view> name = chess.text("name");
    if (!name || !isPlainFileName(*name))
        return rejectedDownload(chess, "name");
    return {std::string(*name), assetHost + ChampionPath + percentEncodeSegment(*name), {}};
}

Download wideChampionDownload(const ChessRecord& chess, const std::string& assetHost)
{
    const std::optional<std::string_view> name = chess.text("name");
    // The wide name can be the longer one: a name without "." gains ".jpg".
    if (!name || !isPlainFileName(*name) || !isPlainFileName(widePictureName(*name)))
        return rejectedDownload(chess, "name");
    const std::string fileName = widePictureName(*name);
    return {fileName, assetHost + WideChampionPath + percentEncodeSegment(fileName), {}};
}

// Items and trait icons are fetched at the address they carry (with the characters that cannot
// stand in an address encoded) and named by its last segment, as given.
Download addressedDownload(const FeedRecord& record)
{
    const std::optional<std::string_view> address = record.text("imagePath");
    if (!address || !isPlainFileName(lastSegment(*address)))
        return rejectedDownload(record, "imagePath");
    return {std::string(lastSegment(*address)), encodeAddress(*address), {}};
}

// One picture to fetch and the set it goes into.
struct PlannedPicture {
    std::string fileName;
    const SetDirectories* set;
};

// Stores one answer: as received, or for a trait icon as received and then recoloured white.
// An answer other than 2xx is logged and skipped: an error page kept as a picture would count
// as present and never be fetched again.
void storePicture(const std::string& url, const HttpResponse& response, const PlannedPicture& picture)
{
    if (response.status < 200 || response.status > 299) {
        diag::log("跳过图片 状态 " + std::to_string(response.status) + " " + url);
        return;
    }
    const SetDirectories& set = *picture.set;
    const std::string target = std::string(set.directory) + picture.fileName;
    if (set.originalDirectory.empty()) {
        writeFileAtomically(target, response.body);
        return;
    }
    const std::string original = std::string(set.originalDirectory) + picture.fileName;
    writeFileAtomically(original, response.body);
    CreateNewImage(original, target, White);
}

// What a refresh fetches, in the order of the sets and of their records.
struct RefreshPlan {
    std::vector<HttpRequest> requests;
    std::vector<PlannedPicture> pictures; // one per request
};

template <class Record, class MakeDownload>
void plan(RefreshPlan& plan, const SetDirectories& set, const std::vector<Record>& records, MakeDownload make)
{
    // The downloads' own directory is never counted, but what interrupted writes left goes too.
    if (!set.originalDirectory.empty())
        removeLeftOverParts(set.originalDirectory);
    // Only the count decides: names, sizes and dates of the files are never compared.
    if (countCacheEntries(set.directory) >= records.size())
        return;
    for (const Record& record : records) {
        Download download = make(record);
        if (download.fileName.empty()) {
            diag::log("跳过图片 文件名不可用 " + download.rejected);
            continue;
        }
        plan.requests.push_back({std::move(download.url), {}});
        plan.pictures.push_back({std::move(download.fileName), &set});
    }
}

} // namespace

void downSJ(const Catalogue& catalogue, HttpClient& http, const std::string& assetHost, size_t parallel,
           const PictureProgress& progress, CopySize copies)
{
    const auto champion = [&](const ChessRecord& c) { return championDownload(c, assetHost); };
    const auto wideChampion = [&](const ChessRecord& c) { return wideChampionDownload(c, assetHost); };
    const auto addressed = [](const FeedRecord& r) { return addressedDownload(r); };
    static const SetDirectories champions{Path_chess, ""}, wideChampions{Path_chess_D, ""}, items{Path_equip, ""},
        classes{Path_job, Path_job2}, origins{Path_race, Path_race2};

    // Each set's directory only ever receives that set's pictures, so counting them all before
    // the first download decides as counting each just before its own downloads would.
    RefreshPlan pictures;
    plan(pictures, champions, catalogue.chess, champion);
    plan(pictures, wideChampions, catalogue.chess, wideChampion);
    plan(pictures, items, catalogue.equip, addressed);
    plan(pictures, classes, catalogue.job, addressed);
    plan(pictures, origins, catalogue.race, addressed);

    const size_t total = pictures.requests.size();
    if (total == 0) {
        refreshScaledCopies(catalogue, copies.width, copies.height);
        return;
    }
    if (progress)
        progress(0, total);
    // Stored in list order, as they would be one after another: after a failure the cache holds
    // exactly the pictures before it, so the count rule sees what it would have seen.
    std::map<size_t, HttpResponse> early; // arrived before their turn
    size_t stored = 0;
    try {
        http.getEach(pictures.requests, parallel, [&](size_t index, HttpResult result) {
            early.emplace(index, std::move(result).take());
            for (auto it = early.find(stored); it != early.end(); it = early.find(stored)) {
                storePicture(pictures.requests[stored].url, it->second, pictures.pictures[stored]);
                early.erase(it);
                ++stored;
                if (progress)
                    progress(stored, total);
            }
        });
    } catch (const HttpError& e) {
        throw TransportError(e.what());
    }
    refreshScaledCopies(catalogue, copies.width, copies.height);
}
