#include "shell/game_data_startup.h"

#include "common/diag.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/paths.h"
#include "gamedata/picture_refresh.h"
#include "gamedata/tft.h"
#include "shell/data_freshness.h"
#include "views/champion_card.h"

#include <atomic>
#include <ctime>
#include <future>
#include <filesystem>

namespace {

// The copies of the wide pictures are made at the size the browser's cards draw them on this screen.
CopySize browserCardCopySize()
{
    const QSize size = browserCardPictureSize();
    return {size.width(), size.height()};
}

// Brings the picture cache up to date; a second program started in this folder meanwhile waits
// for the lock, then finds the cache full.
void refreshPictures(
    const Catalogue& catalogue, HttpClient& http, const GameDataSource& source, const PictureProgress& progress)
{
    // A second program started in this folder meanwhile waits here, then finds the cache full.
    const CacheLock cacheLock(source.cacheLockPatience);
    downSJ(catalogue, http, source.assetHost, source.parallel, progress, browserCardCopySize());
}

// The game data of one start: the catalogue and the lineup list.
struct GameData {
    Catalogue catalogue;
    std::vector<LineSummary> lines;
};

// The lineup list and its names come from the site host on a thread of their own, while this
// thread fetches the catalogue and brings the pictures up to date from the asset host: the list
// needs neither. The first failure of either ends both at their next answer; the list is always
// waited for, and a failure of the catalogue or the pictures (the earlier steps of start-up) wins
// over the list's.
GameData catalogueAndPicturesBesideLineList(const TFT& tft, HttpClient& http, const GameDataSource& source)
{
    struct Stopped {};
    std::atomic<bool> listFailed{false};
    std::atomic<bool> assetsFailed{false};
    std::future<std::vector<LineSummary>> lines = std::async(std::launch::async, [&] {
        try {
            return tft.get_linelist([&] {
                if (assetsFailed)
                    throw Stopped{};
            });
        } catch (...) {
            listFailed = true;
            throw;
        }
    });
    const auto stopWhenTheListFailed = [&] {
        if (listFailed)
            throw Stopped{};
    };
    Catalogue catalogue;
    try {
        catalogue = tft.get_catalogue(stopWhenTheListFailed);
        refreshPictures(catalogue, http, source, [&](size_t done, size_t total) {
            stopWhenTheListFailed();
            if (source.progress)
                source.progress(done, total);
        });
    } catch (const Stopped&) {
        lines.get(); // throws the list's failure
    } catch (...) {
        assetsFailed = true;
        lines.wait();
        throw;
    }
    return {std::move(catalogue), lines.get()};
}

// The catalogue and the lineup list through the state's client, with the picture cache brought
// up to date between them when the pictures are to be fetched; when more than one request may run
// at once, the list comes beside the catalogue and the pictures. The state changes only at the end.
void readGameData(ShellState& state, HttpClient* pictures, const GameDataSource& source)
{
    const TFT& tft = *state.data.tft;
    GameData data;
    if (pictures && source.parallel > 1) {
        data = catalogueAndPicturesBesideLineList(tft, *pictures, source);
    } else {
        data.catalogue = tft.get_catalogue();
        if (pictures)
            refreshPictures(data.catalogue, *pictures, source, source.progress);
        data.lines = tft.get_linelist();
    }
    state.data.catalogue = std::move(data.catalogue);
    state.data.line_list = std::move(data.lines);
}

} // namespace

void createCacheDirectories()
{
    for (const char* directory : {Path_chess, Path_chess_D, Path_equip, Path_job, Path_race, Path_job2, Path_race2}) {
        try {
            makeOwnDirectory(directory);
        } catch (const std::exception& error) {
            throw CacheFolderError(directory, error.what());
        }
    }
}

void loadGameData(ShellState& state, HttpClient& http, const GameDataSource& source)
{
    state.data.kept = source.keptDirectory.empty() ? nullptr
                                                   : std::make_unique<KeptFeeds>(source.keptDirectory,
                                                         std::uintmax_t(source.largestKeptMegabytes) * 1024 * 1024);
    state.data.tft = std::make_unique<TFT>(
        http, source.assetHost, source.siteHost, source.set, state.data.kept.get(), source.parallel);
    state.guides.strategyS.clear();
    try {
        readGameData(state, &http, source);
        state.data.freshness = {source.set.catalogue, std::int64_t(std::time(nullptr)), false};
    } catch (const TransportError& failure) {
        if (!source.offlineLast || !state.data.kept)
            throw;
        // Everything from the one kept start, even what this start had fetched already, so that
        // the catalogue and the lineups belong together; and no picture.
        state.data.tft->useKeptFeeds();
        KeptFetch kept;
        try {
            kept = state.data.kept->fetch(source.set);
            readGameData(state, nullptr, source);
        } catch (const FeedError& unusable) {
            throw KeptDataUnusable(
                std::string(failure.what()) + "; the kept data cannot be used either: " + unusable.what());
        }
        diag::log("离线 使用保存的数据 " + kept.set.catalogue + " " + localFetchTime(kept.fetchedAt).toStdString() +
                  " 网络错误 " + failure.what());
        state.data.freshness = {kept.set.catalogue, kept.fetchedAt, true};
    }
}

void loadGameData(ShellState& state, HttpClient& http, const std::string& assetHost, const std::string& siteHost)
{
    GameDataSource source;
    source.assetHost = assetHost;
    source.siteHost = siteHost;
    loadGameData(state, http, source);
}

void keepStartupFeeds(ShellState& state, const DataSet& set)
{
    if (!state.data.kept || state.data.freshness.offline)
        return;
    try {
        state.data.kept->keep(set, state.data.freshness.fetchedAt);
    } catch (const FeedError& error) {
        // The last good keep is untouched and stays what a start without network uses.
        diag::log(std::string("数据未保存 ") + error.what() + " 沿用上次保存的数据");
    }
}
