#pragma once
// The auto-buy engine: the auto list (the wanted list and the skip list under one lock), the
// screen-automation component, and the shop watcher that buys wanted champions from the game's
// shop. Plain C++: it reaches the platform only through the seams given to its constructor.

#include "autobuy/clock.h"
#include "autobuy/component/component_host.h"
#include "autobuy/component/serialized_component.h"
#include "autobuy/log_sink.h"
#include "autobuy/player_notices.h"
#include "autobuy/shop_geometry.h"
#include "autobuy/warning_box.h"
#include "common/diag.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// Copies of both lists, taken together under one hold of the list lock.
struct ChessSnapshot {
    std::vector<std::string> chess;
    std::vector<std::string> chess_bn;
};

// The one engine of the program. The list operations are for the GUI thread (any thread is safe);
// startAuto runs on a background thread of the caller's, and each binding starts a presence
// watcher thread of the engine's own; both touch only the engine, its component and the seams.
// How they start and end, and what stop() does, is told at the top of shop_watcher.cpp. The
// destructor calls stop() before it releases the binding, so no thread of the engine outlives the
// engine or its component.
class AutoOPlayingChess {
public:
    // Creates the component (regDM); throws when it cannot be created even after registration.
    // The seams must outlive the engine.
    AutoOPlayingChess(ComponentHost& host, Clock& clock, WarningBox& warningBox, LogSink log = diag::log);
    ~AutoOPlayingChess();

    AutoOPlayingChess(const AutoOPlayingChess&) = delete;
    AutoOPlayingChess& operator=(const AutoOPlayingChess&) = delete;

    // Turns the component's own error dialogs on or off and sets OCR dictionary 0; gives the
    // component's result (1 success, 0 failure). The dictionaries of other client widths are
    // looked for in the same folder as this one.
    long SetDict(const std::string& path, long errorMsg = 0);

    // The player's corrections of the shop's places and of the dictionary; set before startAuto.
    void setShopTuning(ShopTuning tuning);

    // Says a notice for each file auto-buy needs that is not there: the dictionary (the tuning's,
    // or the one SetDict was given) and the chosen-champion marker picture. The component's
    // results say nothing about a missing file, so the engine looks for them itself.
    void checkShopFiles();

    // Where the engine's notices to the player go, besides the log.
    PlayerNotices& notices() { return m_notices; }

    // The auto list. Indexes are positions in the wanted list; bad indexes and missing names are
    // ignored, except that delChess_bn reports them.
    void chessAdd(const std::string& name);
    void delChess(int index);
    void removeChess(const std::string& name);
    bool delChess_bn(int index);
    void Chess_bn_Add(int index);
    void setChess(std::vector<std::string> names);
    void removeChess_bn(const std::string& name);
    ChessSnapshot chessSnapshot() const;

    // Reads of the auto list for the windows.
    int chessCount() const;
    std::optional<std::string> chessAt(int index) const;
    bool inChess(const std::string& name) const;
    bool inChess_bn(const std::string& name) const;
    std::vector<std::string> chessCopy() const;
    std::vector<std::string> chess_bnCopy() const;

    // The game window the shop watcher knows of (its handle), 0 while there is none; any thread.
    long gameWindow() const { return hwnd.load(); }

    // The shop watcher: waits for the game window, binds it, buys wanted champions until the window
    // goes, and starts over. Returns only after five failed binds of one window (the warning box
    // has been shown), after a failed component call or malformed OCR entry (written to standard
    // error), or after stop().
    void startAuto(
        int starX = 200, int starY = 50, const std::string& color_format = "ffffff-060606", double sim = 0.9);

    // Ends startAuto and every presence watcher at their next pause and waits for them; from then on
    // startAuto returns at once.
    void stop();

private:
    std::unique_ptr<DmComponent> regDM();

    // The shop watcher's steps (shop_watcher.cpp).
    // What one binding reads the shop with at the client's present size.
    struct ShopReading {
        ShopGeometry geometry;
        std::string markerPicture;
        bool dictionaryThere = true; // without it no shop is read
    };

    void checkHwnd();
    void hwnd_is_True(long bound);
    bool bindGameWindow();
    void startPresenceWatcher(long bound);
    void watchShop(int starX, int starY, const std::string& color_format, double sim);
    ShopReading prepareShop(const ClientSize& client, int starX, int starY);
    std::optional<ClientSize> takeSizeSeen();
    void pause(Clock::Duration d);
    void say(const std::string& notice);

    ComponentHost& m_host;
    Clock& m_clock;
    WarningBox& m_warningBox;
    LogSink m_log;

    SerializedComponent dm;
    std::atomic<long> hwnd{0};
    PlayerNotices m_notices;

    // Set before the shop watcher starts, then read by it alone.
    ShopTuning m_tuning;
    std::string m_startDictionary; // the one SetDict was given
    std::string m_currentDictionary; // the one dictionary 0 holds now

    // The client size the presence watcher read last, until the worker takes it.
    std::mutex m_sizeLock;
    std::optional<ClientSize> m_sizeSeen;

    mutable std::mutex m_listLock;
    std::vector<std::string> chess;
    std::vector<std::string> chess_bn;

    // The threads' life cycle (shop_watcher.cpp): the one stop request every pause wakes for, and
    // under m_threadsLock the number of startAuto calls running and the presence watchers started
    // so far (a finished one is joined when the next binding starts one, or by stop()).
    struct PresenceWatcher {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    std::stop_source m_stop;
    std::mutex m_threadsLock;
    std::condition_variable m_threadsChanged;
    int m_runningWorkers = 0;
    std::list<PresenceWatcher> m_presenceWatchers;
};
