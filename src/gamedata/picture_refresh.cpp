#include "gamedata/picture_refresh.h"

#include "common/diag.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/paths.h"
#include "gamedata/recolour.h"
#include "gamedata/scaled_copies.h"
#include "gamedata/url.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>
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

// The file an answer is written to as it arrives: the set's own one, or for a trait icon the one
// kept as downloaded.
std::string downloadTarget(const PlannedPicture& picture)
{
    const SetDirectories& set = *picture.set;
    return std::string(set.originalDirectory.empty() ? set.directory : set.originalDirectory) + picture.fileName;
}

// One answer on its way to the disk: its temporary file, made at its first bytes.
struct Arriving {
    std::unique_ptr<PartFile> file;
    std::string failure; // why it could not be written, when it could not
};

// Stores one answer, whose body is in its temporary file (or nothing for an empty one): renamed
// into place, and for a trait icon then recoloured white. An answer other than 2xx is logged and
// dropped: an error page kept as a picture would count as present and never be fetched again.
void storePicture(
    const std::string& url, const HttpResponse& response, const PlannedPicture& picture, Arriving& arriving)
{
    if (response.status < 200 || response.status > 299) {
        diag::log("跳过图片 状态 " + std::to_string(response.status) + " " + url);
        arriving.file.reset();
        return;
    }
    const std::string stored = downloadTarget(picture);
    if (!arriving.file)
        arriving.file = std::make_unique<PartFile>(stored);
    arriving.file->commit();
    arriving.file.reset();
    const SetDirectories& set = *picture.set;
    if (!set.originalDirectory.empty())
        CreateNewImage(stored, std::string(set.directory) + picture.fileName, White);
}

// What a refresh fetches, in the order of the sets and of their records.
struct RefreshPlan {
    std::vector<HttpRequest> requests;
    std::vector<PlannedPicture> pictures; // one per request
};

// How many of the names stand in the directory as files. Only these count: a stray file hides
// no missing picture, and a name no file can have, or one that two records share, never keeps a
// complete set from counting as complete.
size_t presentPictures(const std::string_view directory, const std::set<std::string>& names)
{
    size_t present = 0;
    for (const std::string& name : names) {
        std::error_code error;
        if (std::filesystem::symlink_status(std::string(directory) + name, error).type() ==
            std::filesystem::file_type::regular)
            ++present;
    }
    return present;
}

template <class Record, class MakeDownload>
void plan(RefreshPlan& plan, const SetDirectories& set, const std::vector<Record>& records, MakeDownload make)
{
    // The downloads' own directory is never counted, but what interrupted writes left goes too.
    if (!set.originalDirectory.empty())
        removeLeftOverParts(set.originalDirectory);
    removeLeftOverParts(set.directory);
    std::vector<Download> downloads;
    std::set<std::string> names;
    for (const Record& record : records) {
        Download download = make(record);
        const bool storable =
            !download.fileName.empty() && isStorableName(set.directory, download.fileName) &&
            (set.originalDirectory.empty() || isStorableName(set.originalDirectory, download.fileName));
        if (!storable && !download.fileName.empty())
            download = {{}, {}, '"' + download.fileName + '"'};
        if (download.fileName.empty())
            diag::log("跳过图片 文件名不可用 " + download.rejected);
        else
            names.insert(download.fileName);
        downloads.push_back(std::move(download));
    }
    // Only the count decides: sizes, dates and contents of the files are never compared.
    if (presentPictures(set.directory, names) >= names.size())
        return;
    for (Download& download : downloads) {
        if (download.fileName.empty())
            continue;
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
    // Each answer is written to its temporary file as it arrives, so no body waits in memory.
    // They are renamed into place in list order, as they would be one after another: after a
    // failure the cache holds exactly the pictures before it, so the count rule sees what it
    // would have seen.
    std::vector<Arriving> arriving(total);
    for (size_t i = 0; i < total; ++i) {
        pictures.requests[i].sink = [&, i](std::string_view bytes) {
            Arriving& into = arriving[i];
            try {
                if (!into.file)
                    into.file = std::make_unique<PartFile>(downloadTarget(pictures.pictures[i]));
                if (!into.file->write(bytes))
                    into.failure = into.file->failure();
            } catch (const FeedError& e) {
                into.failure = e.what();
            }
            return into.failure.empty();
        };
    }
    std::map<size_t, HttpResponse> early; // arrived before their turn, their bodies on disk
    size_t stored = 0;
    try {
        http.getEach(pictures.requests, parallel, [&](size_t index, HttpResult result) {
            if (!arriving[index].failure.empty())
                throw FeedError(arriving[index].failure);
            early.emplace(index, std::move(result).take());
            for (auto it = early.find(stored); it != early.end(); it = early.find(stored)) {
                storePicture(pictures.requests[stored].url, it->second, pictures.pictures[stored], arriving[stored]);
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
