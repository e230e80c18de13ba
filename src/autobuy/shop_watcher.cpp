// The engine's threads, from start to stop.
//
// startAuto is the worker, on a thread of the caller's (the program starts it once): it searches
// for the game window, binds it, watches the shop while the window is there and starts over when
// it goes. Each binding starts a presence watcher (hwnd_is_True) on a thread of the engine's own,
// which stores 0 in hwnd once the bound window has gone, or another game's window has taken its
// place, or its check fails, and then ends; the worker sees the 0 at the top of its next scan
// cycle and releases the binding. The presence watcher also reads the client size at each later
// check, and the worker reads the shop anew when the player has changed the game's resolution.
//
// The worker ends in one of three ways, and in no other:
// - five failed binds of one window: it shows the warning and returns;
// - a component call that fails, or an OCR entry of a wanted name without its coordinates: it
//   says "自动购买已停止:" and the error (standard error, the log and the player's notices) and
//   returns;
// - stop(): every pause of the worker (the 5 s after a window search and after a failed bind, the
//   0.2 s of a scan cycle and the one after a click) wakes at once and throws StopRequested, which
//   leaves the loops from any depth; the presence watchers' 20 s pause ends them the same way.
// On the way out the input lock is switched off if a click had switched it on. stop() then waits
// until every running startAuto has returned and joins every presence watcher; a startAuto called
// after stop() returns at once. The program itself never calls stop(): it ends with std::_Exit,
// which ends every thread at once, whatever pause or component call it is in.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/marker_picture.h"
#include "autobuy/path_text.h"
#include "autobuy/shop_scan.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

const std::string gameProcess = "League of Legends.exe";
const std::string gameWindowClass = "RiotWindowClass";
const std::string markerPicture = "data\\img\\tx.bmp";

constexpr int bindAttempts = 5;
constexpr auto searchPause = 5s;
constexpr auto failedBindPause = 5s;
constexpr auto cyclePause = 200ms;
constexpr auto afterClickPause = 200ms;
constexpr auto presenceInterval = 20s;

// Between two readings of one shop a card's name stays within this many pixels of its place.
constexpr long stalePlaceTolerance = 4;

// Thrown by a pause once stop() has been called, to leave the watcher's loops from any depth.
struct StopRequested {};

void writeError(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// The input lock of one click: on from on() until off(). When the click is left by an exception
// instead (a failed call, or a stop in the pause after the click), it is switched off on the way
// out, and a failure of that is passed over: the error that ends the worker is the one to report.
class ClickInputLock {
public:
    explicit ClickInputLock(SerializedComponent& dm) : m_dm(dm) {}
    ~ClickInputLock()
    {
        if (!m_on)
            return;
        try {
            m_dm.LockInput(0);
        } catch (const std::exception&) {
        }
    }
    ClickInputLock(const ClickInputLock&) = delete;
    ClickInputLock& operator=(const ClickInputLock&) = delete;

    void on()
    {
        m_on = true;
        m_dm.LockInput(1);
    }
    void off()
    {
        m_dm.LockInput(0);
        m_on = false;
    }

private:
    SerializedComponent& m_dm;
    bool m_on = false;
};

} // namespace

void AutoOPlayingChess::pause(Clock::Duration d)
{
    m_clock.sleep(d, m_stop.get_token());
    if (m_stop.stop_requested())
        throw StopRequested{};
}

void AutoOPlayingChess::startAuto(int starX, int starY, const std::string& color_format, double sim)
{
    {
        std::lock_guard<std::mutex> hold(m_threadsLock);
        if (m_stop.stop_requested())
            return;
        ++m_runningWorkers;
    }
    // However the worker ends, stop() goes on once every worker has.
    struct Leave {
        AutoOPlayingChess& engine;
        ~Leave()
        {
            std::lock_guard<std::mutex> hold(engine.m_threadsLock);
            --engine.m_runningWorkers;
            engine.m_threadsChanged.notify_all();
        }
    } leave{*this};

    try {
        for (;;) {
            m_log("正在寻找游戏,等待开始!");
            checkHwnd();
            if (!bindGameWindow()) {
                m_warningBox.warn("绑定失败!请重新运行", "警告!");
                return;
            }
            watchShop(starX, starY, color_format, sim);
            dm.LockInput(0);
            dm.UnBindWindow();
            m_log("游戏结束或者退出了!");
        }
    } catch (const StopRequested&) {
    } catch (const std::exception& error) {
        const std::string line = std::string("自动购买已停止:") + error.what();
        writeError(line);
        say(line);
    }
}

void AutoOPlayingChess::stop()
{
    m_stop.request_stop();
    std::list<PresenceWatcher> watchers;
    {
        std::unique_lock<std::mutex> hold(m_threadsLock);
        m_threadsChanged.wait(hold, [this] { return m_runningWorkers == 0; });
        // Only the workers start presence watchers, so once they have returned the list is complete.
        watchers.splice(watchers.end(), m_presenceWatchers);
    }
    for (PresenceWatcher& watcher : watchers)
        watcher.thread.join();
}

void AutoOPlayingChess::checkHwnd()
{
    while (hwnd.load() == 0) {
        hwnd.store(dm.FindWindowByProcess(gameProcess, gameWindowClass, ""));
        pause(searchPause);
    }
}

bool AutoOPlayingChess::bindGameWindow()
{
    for (int attempt = 1; attempt <= bindAttempts; ++attempt) {
        const long window = hwnd.load();
        const long bound = dm.BindWindowEx(
            window, "dx2", "dx.mouse.position.lock.api|dx.mouse.api", "normal", "dx.public.active.api", 0);
        dm.SetMouseDelay("dx", 60);
        if (bound == 1) {
            m_log("绑定成功! " + std::to_string(window));
            return true;
        }
        m_log("第" + std::to_string(attempt) + "次绑定失败正在尝试! " + std::to_string(window));
        pause(failedBindPause);
        checkHwnd();
    }
    return false;
}

AutoOPlayingChess::ShopReading AutoOPlayingChess::prepareShop(const ClientSize& client, int starX, int starY)
{
    ShopReading reading;
    reading.geometry = ShopGeometry::forClient(client.width, client.height, starX, starY, m_tuning);
    const ShopGeometry& geometry = reading.geometry;

    // The dictionary is made for one width: the one start-up set serves 1920, the others lie
    // beside it, named after their width.
    const std::filesystem::path startDictionary = std::filesystem::u8path(m_startDictionary);
    const std::filesystem::path wanted =
        !m_tuning.dictionary.empty() ? std::filesystem::u8path(m_tuning.dictionary)
        : geometry.width == 1920     ? startDictionary
                                     : startDictionary.parent_path() / (std::to_string(geometry.width) + ".txt");
    const std::string wantedName = pathText(wanted.filename());
    const std::string size = std::to_string(geometry.width) + "x" + std::to_string(geometry.height);
    std::error_code error;
    reading.dictionaryThere = std::filesystem::is_regular_file(wanted, error);

    if (geometry.is1080p()) {
        m_log("---仅支持1920*1080分辨率,并且游戏要设置无边框模式---");
    } else {
        char scale[32];
        std::snprintf(scale, sizeof scale, "%.3f", geometry.scale);
        m_log("分辨率 " + size + " 缩放 " + scale + " 字库 " + wantedName);
    }
    if (!reading.dictionaryThere) {
        say("没有 " + size + " 的字库 " + wantedName + " 自动购买暂停");
    } else if (pathText(wanted) != m_currentDictionary) {
        dm.SetDict(0, pathText(wanted));
        m_currentDictionary = pathText(wanted);
    }

    if (geometry.is1080p() && !m_tuning.scale) {
        reading.markerPicture = markerPicture;
    } else {
        const MarkerChoice marker = markerPictureFor(geometry.width, geometry.scale);
        reading.markerPicture = marker.picture;
        if (!marker.problem.empty())
            say(marker.problem + ",天选英雄可能认不出");
    }
    return reading;
}

std::optional<ClientSize> AutoOPlayingChess::takeSizeSeen()
{
    std::lock_guard<std::mutex> hold(m_sizeLock);
    std::optional<ClientSize> seen = m_sizeSeen;
    m_sizeSeen.reset();
    return seen;
}

void AutoOPlayingChess::watchShop(int starX, int starY, const std::string& color_format, double sim)
{
    const long window = hwnd.load();
    ShopReading shop = prepareShop(dm.GetClientSize(window), starX, starY);
    auto readShop = [&] {
        const ShopRect& band = shop.geometry.band;
        return splitScan(dm.OcrEx(band.x1, band.y1, band.x2, band.y2, color_format, sim));
    };
    takeSizeSeen(); // a size of the binding before is no change of this one
    startPresenceWatcher(window);

    std::vector<std::string> remembered;
    while (hwnd.load() != 0) {
        pause(cyclePause);
        // The player may switch the game's resolution in the middle of a game.
        if (const std::optional<ClientSize> seen = takeSizeSeen();
            seen && (seen->width != shop.geometry.width || seen->height != shop.geometry.height)) {
            shop = prepareShop(*seen, starX, starY);
            remembered.clear();
        }
        const ChessSnapshot lists = chessSnapshot();
        if (lists.chess.empty() || !shop.dictionaryThere)
            continue;
        const std::vector<std::string> scan = readShop();
        if (scan == remembered)
            continue;
        bool clicked = false;
        for (const std::string& entry : scan) {
            const EntryDecision decision = decideEntry(entry, lists, shop.geometry.clickDx, shop.geometry.clickDy);
            if (decision.kind == EntryDecision::Pass)
                continue;
            if (decision.kind == EntryDecision::EndPass)
                break;
            // The clicks of one reading go out 0.2 s apart, and the shop may have rolled in
            // between: a card is clicked only where the reading after the last click still shows
            // it. Otherwise the next cycle reads the new shop afresh.
            if (clicked && !scanShows(remembered, decision.name, decision.ocrX, decision.ocrY, stalePlaceTolerance)) {
                remembered.clear();
                break;
            }
            const std::string& name = decision.name;
            const long x = decision.x;
            const long y = decision.y;
            const ShopRect around = shop.geometry.markerAround(x, y);
            const PicMatch marker =
                dm.FindPic(around.x1, around.y1, around.x2, around.y2, shop.markerPicture, "050505", 0.6, 0);
            if (marker.index != -1) {
                m_log("发现天选英雄: " + name + " 坐标: " + std::to_string(x) + " " + std::to_string(y) +
                      " 处理方式:用户自拿");
                remembered = scan;
                break;
            }
            ClickInputLock inputLock(dm);
            inputLock.on();
            dm.MoveTo(x, y);
            dm.LeftClick();
            m_log("发现了 " + name + " 坐标: " + std::to_string(x) + " " + std::to_string(y));
            pause(afterClickPause);
            remembered = readShop();
            inputLock.off();
            clicked = true;
        }
    }
}

void AutoOPlayingChess::startPresenceWatcher(long bound)
{
    std::lock_guard<std::mutex> hold(m_threadsLock);
    m_presenceWatchers.remove_if([](PresenceWatcher& watcher) {
        if (!watcher.done.load())
            return false;
        watcher.thread.join();
        return true;
    });
    PresenceWatcher& watcher = m_presenceWatchers.emplace_back();
    watcher.thread = startClockedThread(m_clock, [this, &watcher, bound] {
        hwnd_is_True(bound);
        watcher.done.store(true);
    });
}

void AutoOPlayingChess::hwnd_is_True(long bound)
{
    try {
        for (bool first = true;; first = false) {
            const long found = dm.FindWindowByProcess(gameProcess, gameWindowClass, "");
            if (found != bound) {
                // Gone, or a new game's window already: either way this binding is over, and the
                // worker searches again and binds whatever window is there.
                hwnd.store(0);
                pause(presenceInterval);
                return;
            }
            // The worker read the size when it bound the window; from then on it is read here.
            if (!first) {
                const ClientSize client = dm.GetClientSize(bound);
                if (client.width > 0 && client.height > 0) {
                    std::lock_guard<std::mutex> hold(m_sizeLock);
                    m_sizeSeen = client;
                }
            }
            pause(presenceInterval);
        }
    } catch (const StopRequested&) {
    } catch (const std::exception& error) {
        // Nobody watches the window any more, so the shop watcher must not keep clicking into it.
        hwnd.store(0);
        writeError(std::string("presence check failed: ") + error.what());
    }
}
