#pragma once
// The start-up steps that run before any window exists: the cache directories, the catalogue,
// the picture cache and the lineup list. Any failure throws; start-up then stops with status 1.

#include "gamedata/data_set.h"
#include "gamedata/feed_error.h"
#include "gamedata/http_client.h"
#include "gamedata/picture_refresh.h"
#include "shell/shell_state.h"

#include <chrono>
#include <filesystem>
#include <string>

// A start without network whose kept feeds cannot stand in: missing, of another set, unreadable.
class KeptDataUnusable : public FeedError {
public:
    using FeedError::FeedError;
};

// A picture cache directory that cannot be made: a file or a link stands in its place, or the
// system refuses.
class CacheFolderError : public FeedError {
public:
    CacheFolderError(std::string made, const std::string& why) : FeedError(why), folder(std::move(made)) {}
    std::string folder;
};

// The seven picture cache directories, in the order they are made; never through a link. Throws
// CacheFolderError naming the one that cannot be made.
void createCacheDirectories();

// Where start-up takes the game data from.
struct GameDataSource {
    std::string assetHost;
    std::string siteHost;
    DataSet set; // the catalogue's patch-and-set and the lineups' set
    // Where the feeds are kept; empty: nothing is kept and every start needs the network.
    std::filesystem::path keptDirectory;
    // A start whose fetch gets no answer at all uses the kept feeds instead of ending.
    bool offlineLast = false;
    // How many pictures, and later guides, are fetched at once.
    size_t parallel = 1;
    // Hears how far the picture downloads are (nothing when none is needed).
    PictureProgress progress;
    // How long to wait for another program that is bringing the picture cache up to date.
    std::chrono::seconds cacheLockPatience{300};
    // The largest kept document read back, as the largest answer taken.
    long largestKeptMegabytes = DefaultMaxResponseMegabytes;
};

// Fetches the catalogue (champions, items, classes, origins), brings the picture cache up to
// date and fetches the lineup list into the state's game data, whose tft, kept feeds and freshness
// are set here; no guide is fetched yet. With offlineLast, a transport failure on the way reads all of it from the kept
// feeds instead, downloads no picture, says so in one log line and leaves the lineup list's guides to the kept copies;
// kept feeds that are missing, for another set or unreadable fail as the network did.
void loadGameData(ShellState& state, HttpClient& http, const GameDataSource& source);
// The same for the built-in set, keeping nothing.
void loadGameData(ShellState& state, HttpClient& http, const std::string& assetHost, const std::string& siteHost);

// After every fetch and download of a start on the network has succeeded: writes this start's feeds to the kept
// directory with the time of the fetch. A failure is logged and the program goes on.
void keepStartupFeeds(ShellState& state, const DataSet& set);
