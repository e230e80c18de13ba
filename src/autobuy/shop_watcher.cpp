// The engine's threads, from start to stop.
//
// startAuto is the worker, on a thread of the caller's (the program starts it once): it searches
// for the game window, binds it, watches the shop while the window is there and starts over when
// it goes. Each binding starts a presence watcher (hwnd_is_True) on a thread of the engine's own,
// which stores 0 in hwnd once the window has gone, or when its check fails, and then ends; the
// worker sees the 0 at the top of its next scan cycle and releases the binding.
//
// The worker ends in one of three ways, and in no other:
// - five failed binds of one window: it shows the warning and returns;
// - a component call that fails, or an OCR entry of a wanted name without its coordinates: it
//   writes the error to standard error and returns;
// - stop(): every pause of the worker (the 5 s after a window search and after a failed bind, the
//   0.2 s of a scan cycle and the one after a click) wakes at once and throws StopRequested, which
//   leaves the loops from any depth; the presence watchers' 20 s pause ends them the same way.
// On the way out the input lock is switched off if a click had switched it on. stop() then waits
// until every running startAuto has returned and joins every presence watcher; a startAuto called
// after stop() returns at once. The program itself never calls stop(): it ends with std::_Exit,
// which ends every thread at once, whatever pause or component call it is in.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/shop_scan.h"

#include <cstdio>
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

// The chosen-champion marker is looked for in a rectangle given relative to the click point.
constexpr long markerLeft = -70, markerTop = -130, markerRight = -40, markerBottom = -30;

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
        writeError(std::string("自动购买已停止:") + error.what());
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
        const long bound = dm.BindWindowEx(window, "dx2", "dx.mouse.position.lock.api|dx.mouse.api", "normal",
                                           "dx.public.active.api", 0);
        dm.SetMouseDelay("dx", 60);
        if (bound == 1) {
            m_log("绑定成功! " + std::to_string(window));
            m_log("---仅支持1920*1080分辨率,并且游戏要设置无边框模式---");
            return true;
        }
        m_log("第" + std::to_string(attempt) + "次绑定失败正在尝试! " + std::to_string(window));
        pause(failedBindPause);
        checkHwnd();
    }
    return false;
}

void AutoOPlayingChess::watchShop(int starX, int starY, const std::string& color_format, double sim)
{
    const ClientSize client = dm.GetClientSize(hwnd.load());
    const long bandTop = client.height - starY;
    auto readShop = [&] {
        return splitScan(dm.OcrEx(starX, bandTop, client.width, client.height, color_format, sim));
    };
    startPresenceWatcher();

    std::vector<std::string> remembered;
    while (hwnd.load() != 0) {
        pause(cyclePause);
        const ChessSnapshot lists = chessSnapshot();
        if (lists.chess.empty())
            continue;
        const std::vector<std::string> scan = readShop();
        if (scan == remembered)
            continue;
        for (const std::string& entry : scan) {
            const EntryDecision decision = decideEntry(entry, lists);
            if (decision.kind == EntryDecision::Pass)
                continue;
            if (decision.kind == EntryDecision::EndPass)
                break;
            const std::string& name = decision.name;
            const long x = decision.x;
            const long y = decision.y;
            const PicMatch marker = dm.FindPic(x + markerLeft, y + markerTop, x + markerRight, y + markerBottom,
                                               markerPicture, "050505", 0.6, 0);
            if (marker.index != -1) {
                m_log("发现天选英雄: " + name + " 坐标: " + std::to_string(x) + " " + std::to_string(y)
                      + " 处理方式:用户自拿");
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
        }
    }
}

void AutoOPlayingChess::startPresenceWatcher()
{
    std::lock_guard<std::mutex> hold(m_threadsLock);
    m_presenceWatchers.remove_if([](PresenceWatcher& watcher) {
        if (!watcher.done.load())
            return false;
        watcher.thread.join();
        return true;
    });
    PresenceWatcher& watcher = m_presenceWatchers.emplace_back();
    watcher.thread = startClockedThread(m_clock, [this, &watcher] {
        hwnd_is_True();
        watcher.done.store(true);
    });
}

void AutoOPlayingChess::hwnd_is_True()
{
    try {
        while (hwnd.load() != 0) {
            const long found = dm.FindWindowByProcess(gameProcess, gameWindowClass, "");
            hwnd.store(found);
            pause(presenceInterval);
            if (found == 0)
                return;
        }
    } catch (const StopRequested&) {
    } catch (const std::exception& error) {
        // Nobody watches the window any more, so the shop watcher must not keep clicking into it.
        hwnd.store(0);
        writeError(std::string("presence check failed: ") + error.what());
    }
}
