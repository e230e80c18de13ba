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
    struct Leave {
        AutoOPlayingChess& engine;
        ~Leave()
        {
            std::lock_guard<std::mutex> hold(engine.m_threadsLock);
            --engine.m_runningWorkers;
            engine.m_threadsChanged.notify_all();
        }
    } leave{*this};

    auto releaseInputLock = [this] {
        if (!m_inputLocked)
            return;
        m_inputLocked = false;
        try {
            dm.LockInput(0);
        } catch (const std::exception&) {
            // The watcher is ending either way; the error that ends it is the one to report.
        }
    };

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
        releaseInputLock();
    } catch (const std::exception& error) {
        releaseInputLock();
        writeError(std::string("auto-buy stopped: ") + error.what());
    }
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
            m_inputLocked = true;
            dm.LockInput(1);
            dm.MoveTo(x, y);
            dm.LeftClick();
            m_log("发现了 " + name + " 坐标: " + std::to_string(x) + " " + std::to_string(y));
            pause(afterClickPause);
            remembered = readShop();
            dm.LockInput(0);
            m_inputLocked = false;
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
