#include "gamedata/picture_cache.h"

#include "common/diag.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/paths.h"
#include "gamedata/recolour.h"
#include "gamedata/url.h"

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

void fetchPicture(HttpClient& http, const Download& download, const SetDirectories& set)
{
    if (download.fileName.empty()) {
        diag::log("跳过图片 文件名不可用 " + download.rejected);
        return;
    }
    HttpResponse response;
    try {
        response = http.get(download.url);
    } catch (const HttpError& e) {
        throw TransportError(e.what());
    }
    // An error page kept as a picture would count as present and never be fetched again.
    if (response.status < 200 || response.status > 299) {
        diag::log("跳过图片 状态 " + std::to_string(response.status) + " " + download.url);
        return;
    }
    const std::string target = std::string(set.directory) + download.fileName;
    if (set.originalDirectory.empty()) {
        writeFileAtomically(target, response.body);
        return;
    }
    const std::string original = std::string(set.originalDirectory) + download.fileName;
    writeFileAtomically(original, response.body);
    CreateNewImage(original, target, White);
}

template <class Record, class MakeDownload>
void refresh(HttpClient& http, const SetDirectories& set, const std::vector<Record>& records, MakeDownload make)
{
    // The downloads' own directory is never counted, but what interrupted writes left goes too.
    if (!set.originalDirectory.empty())
        removeLeftOverParts(set.originalDirectory);
    // Only the count decides: names, sizes and dates of the files are never compared.
    if (countCacheEntries(set.directory) >= records.size())
        return;
    for (const Record& record : records)
        fetchPicture(http, make(record), set);
}

} // namespace

void downSJ(const Catalogue& catalogue, HttpClient& http, const std::string& assetHost)
{
    const auto champion = [&](const ChessRecord& c) { return championDownload(c, assetHost); };
    const auto wideChampion = [&](const ChessRecord& c) { return wideChampionDownload(c, assetHost); };
    const auto addressed = [](const FeedRecord& r) { return addressedDownload(r); };

    refresh(http, {Path_chess, ""}, catalogue.chess, champion);
    refresh(http, {Path_chess_D, ""}, catalogue.chess, wideChampion);
    refresh(http, {Path_equip, ""}, catalogue.equip, addressed);
    refresh(http, {Path_job, Path_job2}, catalogue.job, addressed);
    refresh(http, {Path_race, Path_race2}, catalogue.race, addressed);
}
