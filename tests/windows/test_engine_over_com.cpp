// The real engine with the real Windows platform, against the test server through COM, in real
// time: the watcher finds the game window, binds it, reads the shop and buys, leaves set-aside and
// chosen cards alone, gives up with the warning box after five failed binds, notices through the
// presence watcher's thread that the game has gone, and ends on a failed call. The window appears
// at once in every scenario, so the first bind comes after the watcher's 5 s search pause.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/platform.h"
#include "game_setting.h"
#include "message_boxes.h"
#include "test_server_contract.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr std::chrono::seconds eventLimit(90);

class EngineOverCom : public testing::Test {
protected:
    ~EngineOverCom() override { finish(); }

    // Creates the engine in a new game setting as start-up does, gives it its lists and starts the
    // shop watcher on a thread of its own.
    void start(const std::string& scenario, const std::vector<std::string>& wanted,
        const std::vector<std::string>& setAside = {})
    {
        finish();
        m_game.emplace(scenario);
        m_log = std::make_unique<LogLines>();
        m_engine = std::make_unique<AutoOPlayingChess>(
            *m_platform.host, *m_platform.clock, *m_platform.warningBox, m_log->sink());
        m_engine->SetDict("1920.txt");
        m_engine->setChess(wanted);
        for (const std::string& name : setAside)
            m_engine->Chess_bn_Add(static_cast<int>(std::find(wanted.begin(), wanted.end(), name) - wanted.begin()));
        m_workerEnded = false;
        m_worker = std::thread([this] {
            m_workerThread = GetCurrentThreadId();
            m_engine->startAuto();
            m_workerEnded = true;
        });
    }

    // Stops the watcher and the engine, before the game setting goes.
    void finish()
    {
        if (m_engine)
            m_engine->stop();
        if (m_worker.joinable())
            m_worker.join();
        m_engine.reset();
    }

    bool logged(const std::string& line) const
    {
        const std::vector<std::string> lines = m_log->lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    bool waitForLog(const std::string& line) const
    {
        return waitUntil([&] { return logged(line); }, eventLimit);
    }

    // The shops that came up ("商店 2") and the purchases ("买下 岩铠 输入已锁定"), in order.
    std::vector<std::string> shopsAndPurchases() const
    {
        std::vector<std::string> kept;
        for (const std::string& event : m_game->events()) {
            if (event.starts_with("买下 "))
                kept.push_back(event);
            else if (event.starts_with("商店 "))
                kept.push_back(event.substr(0, event.find(' ', std::string("商店 ").size())));
        }
        return kept;
    }

    Platform m_platform = createPlatform({});
    std::optional<GameSetting> m_game;
    std::unique_ptr<LogLines> m_log; // the engine's lines, new with each engine
    std::unique_ptr<AutoOPlayingChess> m_engine;
    std::thread m_worker;
    std::atomic<DWORD> m_workerThread{0};
    std::atomic<bool> m_workerEnded{false};
};

TEST_F(EngineOverCom, BuysAWantedCardAtItsClickPoint)
{
    start(R"({"windows": [{"handle": 1001, "appears": 0}],
              "shops": [{"cards": ["墨瞳", "岩铠", "阿琳", null, null]}]})",
        {"岩铠", "诺瓦"});

    ASSERT_TRUE(waitForLog("发现了 岩铠 坐标: 750 1015"));
    EXPECT_TRUE(logged("绑定成功! 1001"));
    EXPECT_TRUE(logged("---仅支持1920*1080分辨率,并且游戏要设置无边框模式---"));
    EXPECT_THAT(shopsAndPurchases(), ElementsAre("商店 1", "买下 岩铠 输入已锁定"));
}

// A component that answers what the engine ignores with values no integer can be read from: the
// watcher binds, reads and buys all the same, and its thread goes on.
TEST_F(EngineOverCom, IgnoredResultsOfAnyTypeNeverEndTheWorker)
{
    const EnvironmentVariable unreadable(unreadableIgnoredResultsVariable, "1");
    start(R"({"windows": [{"handle": 1001, "appears": 0}],
              "shops": [{"cards": ["墨瞳", "岩铠", "阿琳", null, null]}]})",
        {"岩铠"});

    ASSERT_TRUE(waitForLog("发现了 岩铠 坐标: 750 1015"));
    EXPECT_THAT(shopsAndPurchases(), ElementsAre("商店 1", "买下 岩铠 输入已锁定"));
    EXPECT_FALSE(m_workerEnded);
}

// A wanted card that is set aside, or that carries the chosen-champion marker, is never clicked,
// and the wanted card after it waits for the next shop; the one before it is bought.
TEST_F(EngineOverCom, ASetAsideOrChosenCardIsLeftAndTheCardAfterItWaitsForTheNextShop)
{
    const struct {
        const char* what;
        const char* secondCard;
        std::vector<std::string> setAside;
        const char* line; // logged for the card left alone
    } cases[] = {
        {"set aside", R"("岩铠")", {"岩铠"}, nullptr},
        {"chosen", R"({"name": "赫刃", "chosen": true})", {}, "发现天选英雄: 赫刃 坐标: 750 1015 处理方式:用户自拿"},
    };
    for (const auto& left : cases) {
        SCOPED_TRACE(left.what);
        start(std::string(R"({"windows": [{"handle": 1001, "appears": 0}],
                              "shops": [{"cards": ["阿琳", )") +
                  left.secondCard + R"(, "诺瓦", null, null], "roll": 10},
                                        {"cards": [null, null, "诺瓦", null, null]}]})",
            {"阿琳", "岩铠", "赫刃", "诺瓦"}, left.setAside);

        ASSERT_TRUE(waitForLog("发现了 诺瓦 坐标: 950 1015"));
        EXPECT_THAT(
            shopsAndPurchases(), ElementsAre("商店 1", "买下 阿琳 输入已锁定", "商店 2", "买下 诺瓦 输入已锁定"));
        if (left.line) {
            EXPECT_TRUE(logged(left.line));
        }
    }
}

TEST_F(EngineOverCom, AfterFiveFailedBindsTheWorkerWarnsAndEndsWhenTheBoxIsClosed)
{
    start(R"({"windows": [{"handle": 1001, "appears": 0}], "failingBinds": 5})", {"岩铠"});

    const std::optional<HWND> box = waitForDialog(L"警告!", eventLimit);
    ASSERT_TRUE(box.has_value()) << "no warning box appeared";
    const MessageBoxView view = describe(*box);
    EXPECT_EQ(view.text, L"绑定失败!请重新运行");
    EXPECT_EQ(view.thread, m_workerThread.load());
    for (int attempt = 1; attempt <= 5; ++attempt)
        EXPECT_TRUE(logged("第" + std::to_string(attempt) + "次绑定失败正在尝试! 1001"));
    EXPECT_FALSE(m_workerEnded) << "the worker went on while the box was open";

    pressOk(*box);
    EXPECT_TRUE(waitUntil([&] { return m_workerEnded.load(); }, eventLimit));
    const std::vector<std::string> events = m_game->events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "绑定失败 1001"), 5);
}

TEST_F(EngineOverCom, WhenTheGameGoesThePresenceWatcherNoticesAndTheBindingIsReleased)
{
    start(R"({"windows": [{"handle": 1001, "appears": 0, "goes": 8}],
              "shops": [{"cards": ["岩铠", null, null, null, null]}]})",
        {"岩铠"});

    ASSERT_TRUE(waitForLog("游戏结束或者退出了!"));
    ASSERT_TRUE(waitUntil([&] { return m_log->lines().back() == "正在寻找游戏,等待开始!"; }, eventLimit));
    EXPECT_TRUE(logged("发现了 岩铠 坐标: 550 1015"));
    const std::vector<std::string> events = m_game->events();
    const auto gone = std::find(events.begin(), events.end(), "窗口关闭 1001");
    EXPECT_NE(std::find(gone, events.end(), "解除绑定"), events.end())
        << "the binding was not released after the window went";
}

TEST_F(EngineOverCom, AFailedCallEndsTheWorkerWithTheErrorOnStandardError)
{
    const EnvironmentVariable failing(failingCallVariable, "OcrEx");
    start(R"({"windows": [{"handle": 1001, "appears": 0}],
              "shops": [{"cards": ["岩铠", null, null, null, null]}]})",
        {"岩铠"});
    testing::internal::CaptureStderr(); // the first OcrEx comes after the watcher's 5 s search pause

    const bool ended = waitUntil([&] { return m_workerEnded.load(); }, eventLimit);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);
    EXPECT_THAT(errors, HasSubstr("自动购买已停止:dm.dmsoft OcrEx failed: 0x80020009"));
    // Said in the log as well, for a player without a console.
    EXPECT_THAT(
        m_log->lines(), testing::Contains(testing::StartsWith("自动购买已停止:dm.dmsoft OcrEx failed: 0x80020009")));
    EXPECT_TRUE(logged("绑定成功! 1001"));
    EXPECT_THAT(shopsAndPurchases(), Not(Contains("买下 岩铠 输入已锁定")));
}

} // namespace
