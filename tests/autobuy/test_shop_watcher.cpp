// The shop watcher against the simulated game, in virtual time: every pause is the real length,
// but a run of minutes takes milliseconds and sees the same times on every machine.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/component/simulated/simulated_game.h"
#include "autobuy/saved_list.h"
#include "files.h"
#include "purchases.h"
#include "seam_fakes.h"
#include "tracing_component.h"
#include "virtual_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <sstream>

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

const std::string annie = "安妮";
const std::string garen = "盖伦";
const std::string lux = "拉克丝";
const std::string yasuo = "亚索";
const std::string jinx = "金克斯";

std::optional<ShopCard> card(const std::string& name)
{
    return ShopCard{name, name};
}

std::optional<ShopCard> chosen(const std::string& name)
{
    return ShopCard{name, name, true};
}

std::optional<ShopCard> misread(const std::string& name, const std::string& ocrName)
{
    return ShopCard{name, ocrName};
}

std::optional<ShopCard> unaffordable(const std::string& name)
{
    return ShopCard{name, name, false, false};
}

Shop shop(std::array<std::optional<ShopCard>, 5> slots, Roll roll = Roll::Never, Clock::Duration after = {})
{
    return Shop{slots, roll, after};
}

// One window from `appears` until `goes` (never, when not given), with the shops in order.
Scenario game(std::vector<Shop> shops, Clock::Duration appears = 0s, std::optional<Clock::Duration> goes = std::nullopt)
{
    Scenario scenario;
    scenario.windows.push_back({1001, appears, goes});
    scenario.shops = std::move(shops);
    return scenario;
}

class ShopWatcher : public testing::Test {
protected:
    // Creates the engine on the scenario's game, sets a dictionary of every name OCR can see on
    // the cards (or of the words given) and the wanted list, and starts the worker at time 0.
    void start(Scenario scenario, std::vector<std::string> wanted, std::vector<std::string> skipped = {},
        std::optional<std::vector<std::string>> dictionary = std::nullopt)
    {
        if (!dictionary) {
            dictionary.emplace();
            for (const Shop& s : scenario.shops) {
                for (const std::optional<ShopCard>& c : s.cards) {
                    if (c)
                        dictionary->push_back(c->ocrName);
                }
            }
        }
        std::string words;
        for (const std::string& word : *dictionary)
            words += word + "\n";

        m_game = std::make_unique<SimulatedGame>(std::move(scenario), m_clock, m_log.sink());
        m_host.then([this] { return std::make_unique<TracingComponent>(*m_game, m_trace); });
        m_engine = std::make_unique<AutoOPlayingChess>(m_host, m_clock, m_warnings, m_log.sink());
        ASSERT_EQ(m_engine->SetDict(m_dir.write("1920.txt", words).string()), 1);
        m_engine->setChess(wanted);
        for (const std::string& name : skipped) {
            for (int i = 0; i < m_engine->chessCount(); ++i) {
                if (m_engine->chessAt(i) == name)
                    m_engine->Chess_bn_Add(i);
            }
        }
        m_worker = startClockedThread(m_clock, [this] {
            m_engine->startAuto();
            m_workerReturned = true;
        });
    }

    // Lets virtual time run until t; the test thread is the only one awake when this returns.
    void runUntil(Clock::Duration t) { m_clock.sleep(t - m_clock.elapsed(), {}); }

    void TearDown() override
    {
        if (m_engine)
            m_engine->stop();
        if (m_worker.joinable())
            m_worker.join();
        m_engine.reset();
    }

    // The engine's own lines, without the simulated game's.
    std::vector<std::string> engineLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_log.lines()) {
            if (!line.starts_with("模拟游戏:"))
                lines.push_back(line);
        }
        return lines;
    }

    std::vector<Clock::Duration> callTimes(const std::string& name) const
    {
        std::vector<Clock::Duration> times;
        for (const TracedCall& call : m_trace.calls(name))
            times.push_back(call.at);
        return times;
    }

    // The call names from the first OcrEx on.
    std::vector<std::string> sequenceFromFirstOcr() const
    {
        std::vector<std::string> all = m_trace.sequence();
        all.erase(all.begin(), std::find(all.begin(), all.end(), "OcrEx"));
        return all;
    }

    VirtualClock m_clock;
    VirtualClock::Participant m_testThread{m_clock};
    TempDir m_dir;
    LogLines m_log;
    CallTrace m_trace{m_clock};
    ScriptedHost m_host;
    RecordingWarningBox m_warnings{m_clock};
    std::unique_ptr<SimulatedGame> m_game;
    std::unique_ptr<AutoOPlayingChess> m_engine;
    std::thread m_worker;
    std::atomic<bool> m_workerReturned{false};
};

struct FirstBindCase {
    Clock::Duration appears;
    Clock::Duration firstBind;
};

class FirstBind : public ShopWatcher, public testing::WithParamInterface<FirstBindCase> {};

// The window search pauses 5 s after every look, also after the one that finds the window.
TEST_P(FirstBind, ComesFiveSecondsAfterTheSearchThatFindsTheWindow)
{
    start(game({}, GetParam().appears), {});
    runUntil(GetParam().firstBind + 1s);

    const GameRecord record = m_game->record();
    ASSERT_EQ(record.binds.size(), 1u);
    EXPECT_EQ(record.binds[0].at, GetParam().firstBind);
    EXPECT_TRUE(record.binds[0].bound);
    std::vector<Clock::Duration> expected;
    for (Clock::Duration t = 0s; t < GetParam().firstBind; t += 5s)
        expected.push_back(t);
    expected.push_back(GetParam().firstBind); // the presence watcher's first check
    EXPECT_EQ(callTimes("FindWindowByProcess"), expected);
}

INSTANTIATE_TEST_SUITE_P(WindowAppearing, FirstBind,
    testing::Values(FirstBindCase{0s, 5s}, FirstBindCase{5s, 10s}, FirstBindCase{7s, 15s}, FirstBindCase{12500ms, 20s}),
    [](const testing::TestParamInfo<FirstBindCase>& param) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(param.param.appears);
        return "AppearsAt" + std::to_string(ms.count()) + "ms";
    });

TEST_F(ShopWatcher, BindsWithTheFixedArgumentsAndLogsTheBinding)
{
    start(game({}), {});
    runUntil(6s);

    EXPECT_THAT(m_trace.sequence(), ElementsAre("SetShowErrorMsg", "SetDict", "FindWindowByProcess", "BindWindowEx",
                                        "SetMouseDelay", "GetClientSize", "FindWindowByProcess"));
    EXPECT_EQ(m_trace.calls("FindWindowByProcess")[0].args, "League of Legends.exe RiotWindowClass ");
    EXPECT_EQ(m_trace.calls("BindWindowEx")[0].args,
        "1001 dx2 dx.mouse.position.lock.api|dx.mouse.api normal dx.public.active.api 0");
    EXPECT_EQ(m_trace.calls("SetMouseDelay")[0].args, "dx 60");
    EXPECT_EQ(m_trace.calls("GetClientSize")[0].args, "1001");
    EXPECT_THAT(engineLines(), ElementsAre(HasSubstr("dm.dll路径= "), "正在寻找游戏,等待开始!", "绑定成功! 1001",
                                   "---仅支持1920*1080分辨率,并且游戏要设置无边框模式---"));
}

TEST_F(ShopWatcher, BuysTwoWantedCardsInOneCycleInOcrOrderReadingTheShopAfterEach)
{
    // The wanted list's own order does not matter: the shop is gone through left to right.
    start(game({shop({card(annie), card(garen), card(lux), std::nullopt, std::nullopt})}), {lux, garen});
    runUntil(8s);

    const GameRecord record = m_game->record();
    ASSERT_EQ(record.purchases().size(), 2u);
    EXPECT_EQ(record.purchases()[0].bought, garen);
    EXPECT_EQ(record.purchases()[0].at, 5200ms);
    EXPECT_EQ(record.purchases()[0].x, 750);
    EXPECT_EQ(record.purchases()[0].y, 1015);
    EXPECT_EQ(record.purchases()[1].bought, lux);
    EXPECT_EQ(record.purchases()[1].at, 5400ms);
    EXPECT_EQ(record.purchases()[1].x, 950);

    const std::vector<std::string> calls = sequenceFromFirstOcr();
    ASSERT_GE(calls.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 13),
        (std::vector<std::string>{"OcrEx", "FindPic", "LockInput 1", "MoveTo", "LeftClick", "OcrEx", "LockInput 0",
            "FindPic", "LockInput 1", "MoveTo", "LeftClick", "OcrEx", "LockInput 0"}));
    EXPECT_EQ(m_trace.calls("OcrEx")[0].args, "200 1030 1920 1080 ffffff-060606 0.9");
    EXPECT_EQ(m_trace.calls("OcrEx")[1].at, 5400ms);
    EXPECT_EQ(m_trace.calls("FindPic")[0].args, "680 885 710 985 data\\img\\tx.bmp 050505 0.6 0");
    EXPECT_EQ(m_trace.calls("MoveTo")[0].args, "750 1015");
    EXPECT_THAT(engineLines(), testing::IsSupersetOf({"发现了 盖伦 坐标: 750 1015", "发现了 拉克丝 坐标: 950 1015"}));
}

TEST_F(ShopWatcher, InputLockIsOnDuringEveryClickAndOffAfterIt)
{
    start(game({shop({card(annie), card(garen), std::nullopt, std::nullopt, std::nullopt})}), {annie, garen});
    runUntil(5300ms); // inside the pause after the first click
    EXPECT_TRUE(m_game->inputLocked());
    runUntil(8s);

    const GameRecord record = m_game->record();
    ASSERT_EQ(record.clicks.size(), 2u);
    EXPECT_TRUE(record.clicks[0].inputLocked);
    EXPECT_TRUE(record.clicks[1].inputLocked);
    EXPECT_FALSE(m_game->inputLocked());
}

TEST_F(ShopWatcher, RemembersTheShopAfterAClickAndClicksAgainOnlyWhenTheShopChanges)
{
    // The player cannot afford the card: the click buys nothing and the shop reads the same.
    start(game({shop({unaffordable(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, Roll::After, 10s),
              shop({std::nullopt, card(annie), std::nullopt, std::nullopt, std::nullopt})}),
        {annie});
    runUntil(9900ms);

    EXPECT_EQ(m_game->record().clicks.size(), 1u);
    EXPECT_EQ(m_trace.calls("FindPic").size(), 1u);
    EXPECT_GE(m_trace.calls("OcrEx").size(), 20u); // the shop is still read every cycle

    runUntil(11s);
    ASSERT_EQ(m_game->record().purchases().size(), 1u);
    EXPECT_EQ(m_game->record().purchases()[0].at, 10s);
    EXPECT_EQ(m_game->record().purchases()[0].x, 750);
}

TEST_F(ShopWatcher, SetAsideChampionStopsThePassAtItsCard)
{
    start(
        game({shop({card(annie), card(garen), card(lux), std::nullopt, std::nullopt})}), {annie, garen, lux}, {garen});
    runUntil(20s);

    EXPECT_THAT(boughtNames(m_game->record()), ElementsAre(annie));
    ASSERT_EQ(m_trace.calls("FindPic").size(), 1u); // only for the card before it
    EXPECT_EQ(m_trace.calls("FindPic")[0].args.substr(0, 12), "480 885 510 ");
}

// A name set aside and then no longer wanted is passed over like any unwanted card: the pass goes
// on to the cards after it.
TEST_F(ShopWatcher, SetAsideNameThatIsNoLongerWantedHasNoEffect)
{
    start(game({shop({card(annie), card(garen), std::nullopt, std::nullopt, std::nullopt})}), {annie, garen}, {annie});
    m_engine->removeChess(annie); // still on the skip list, as after the strip's double-click
    ASSERT_TRUE(m_engine->inChess_bn(annie));
    runUntil(20s);

    EXPECT_THAT(boughtNames(m_game->record()), ElementsAre(garen));
}

TEST_F(ShopWatcher, ShopStoppedAtASetAsideChampionIsNotRememberedSoTickingItBuysAtTheNextCycle)
{
    start(game({shop({card(garen), card(lux), std::nullopt, std::nullopt, std::nullopt})}), {garen, lux}, {garen});
    runUntil(10100ms); // between the cycles at 10.0 s and 10.2 s
    EXPECT_THAT(m_game->record().clicks, IsEmpty());

    ASSERT_TRUE(m_engine->delChess_bn(0)); // the user ticks it again, between two cycles
    runUntil(12s);

    const GameRecord record = m_game->record();
    EXPECT_THAT(boughtNames(record), ElementsAre(garen, lux));
    EXPECT_EQ(record.purchases()[0].at, 10200ms);
}

TEST_F(ShopWatcher, ChosenChampionIsLeftToThePlayerAndItsShopRemembered)
{
    start(game({shop({chosen(garen), card(lux), std::nullopt, std::nullopt, std::nullopt}, Roll::After, 10s),
              shop({card(lux), std::nullopt, std::nullopt, std::nullopt, std::nullopt})}),
        {garen, lux});
    runUntil(9900ms);

    EXPECT_THAT(m_game->record().clicks, IsEmpty());
    EXPECT_EQ(m_trace.calls("FindPic").size(), 1u);
    EXPECT_EQ(m_trace.calls("FindPic")[0].result.substr(0, 2), "0 ");
    EXPECT_THAT(m_log.starting("发现天选英雄:"), ElementsAre("发现天选英雄: 盖伦 坐标: 550 1015 处理方式:用户自拿"));

    runUntil(11s); // the shop rolled at 10 s
    EXPECT_THAT(boughtNames(m_game->record()), ElementsAre(lux));
}

TEST_F(ShopWatcher, CardsBeforeAChosenChampionAreBoughtAndThoseAfterItAreNot)
{
    start(game({shop({card(annie), chosen(garen), card(lux), std::nullopt, std::nullopt})}), {annie, garen, lux});
    runUntil(20s);

    EXPECT_THAT(boughtNames(m_game->record()), ElementsAre(annie));
}

TEST_F(ShopWatcher, ReadsNothingWhileTheWantedListIsEmptyAndTakesAChangeAtTheNextCycle)
{
    start(game({shop({card(annie), card(garen), std::nullopt, std::nullopt, std::nullopt}, Roll::After, 20s),
              shop({card(annie), std::nullopt, card(garen), std::nullopt, std::nullopt})}),
        {});
    runUntil(10100ms); // between the cycles at 10.0 s and 10.2 s
    EXPECT_TRUE(m_game->record().binds.at(0).bound);
    EXPECT_THAT(m_trace.calls("OcrEx"), IsEmpty());

    m_engine->chessAdd(annie); // from the test thread, while the worker pauses between cycles
    runUntil(15100ms);
    EXPECT_EQ(callTimes("OcrEx").front(), 10200ms);
    EXPECT_THAT(boughtNames(m_game->record()), ElementsAre(annie));

    m_engine->setChess({});
    const size_t readings = m_trace.calls("OcrEx").size();
    runUntil(30s);
    EXPECT_EQ(m_trace.calls("OcrEx").size(), readings);
    EXPECT_THAT(boughtNames(m_game->record()), ElementsAre(annie)); // the new shop's cards stay
}

TEST_F(ShopWatcher, NeverBuysAMisreadName)
{
    start(game({shop({misread(annie, "安尼"), std::nullopt, std::nullopt, std::nullopt, std::nullopt})}), {annie});
    runUntil(20s);

    EXPECT_EQ(m_trace.calls("OcrEx").at(0).result, "安尼$510$1045");
    EXPECT_THAT(m_game->record().clicks, IsEmpty());
    EXPECT_THAT(m_trace.calls("FindPic"), IsEmpty());
}

TEST_F(ShopWatcher, ReleasesTheGameWithinOnePresenceIntervalAndSearchesAgain)
{
    Scenario scenario = game({shop({card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt})}, 0s, 30s);
    scenario.windows.push_back({1002, 60s, std::nullopt});
    start(std::move(scenario), {annie});
    runUntil(80s);

    const GameRecord record = m_game->record();
    ASSERT_EQ(record.unbinds.size(), 1u);
    const Clock::Duration released = record.unbinds[0];
    EXPECT_GT(released, 30s);
    EXPECT_LE(released, 30s + 20s + 200ms);

    const std::vector<std::string> lines = engineLines();
    const auto gameOver = std::find(lines.begin(), lines.end(), "游戏结束或者退出了!");
    ASSERT_NE(gameOver, lines.end());
    ASSERT_NE(gameOver + 1, lines.end());
    EXPECT_EQ(*(gameOver + 1), "正在寻找游戏,等待开始!");

    // Input lock off, then the binding released.
    const std::vector<std::string> calls = m_trace.sequence();
    const auto unbind = std::find(calls.begin(), calls.end(), "UnBindWindow");
    ASSERT_NE(unbind, calls.end());
    EXPECT_EQ(*(unbind - 1), "LockInput 0");

    // Searching again every 5 s, and the next game is bound.
    std::vector<Clock::Duration> searchesAfter;
    const std::vector<TracedCall> traced = m_trace.calls();
    const auto releaseCall =
        std::find_if(traced.begin(), traced.end(), [](const TracedCall& call) { return call.name == "UnBindWindow"; });
    for (auto call = releaseCall; call != traced.end(); ++call) {
        if (call->name == "FindWindowByProcess" && call->at < 60s)
            searchesAfter.push_back(call->at);
    }
    ASSERT_GE(searchesAfter.size(), 3u);
    EXPECT_EQ(searchesAfter[0], released);
    EXPECT_EQ(searchesAfter[1] - searchesAfter[0], 5s);
    EXPECT_EQ(searchesAfter[2] - searchesAfter[1], 5s);
    ASSERT_EQ(record.binds.size(), 2u);
    EXPECT_EQ(record.binds[1].hwnd, 1002);
    EXPECT_TRUE(record.binds[1].bound);
    EXPECT_GT(record.binds[1].at, 60s);
    EXPECT_LE(record.binds[1].at, 70s);
    EXPECT_THAT(boughtNames(record), ElementsAre(annie, annie)); // one in each game
}

// While the window stays, the presence check looks for it when the game is bound and then every
// 20 s, and nothing else searches.
TEST_F(ShopWatcher, PresenceIsCheckedEveryTwentySecondsFromTheBinding)
{
    start(game({}), {});
    runUntil(106s);

    EXPECT_EQ(callTimes("FindWindowByProcess"), (std::vector<Clock::Duration>{0s, 5s, 25s, 45s, 65s, 85s, 105s}));
}

// The watcher of a game that ended stops after the check that found the window gone, even when a
// new game is bound before its pause is over: only the new game's watcher goes on checking.
TEST_F(ShopWatcher, WatcherOfAnEndedGameStopsAndOnlyTheNewGamesWatcherChecks)
{
    Scenario scenario = game({}, 0s, 30s); // the check at 45 s finds it gone, and sleeps until 65 s
    scenario.windows.push_back({1002, 46s, std::nullopt});
    start(std::move(scenario), {});
    runUntil(140s);

    const GameRecord record = m_game->record();
    ASSERT_EQ(record.binds.size(), 2u);
    const Clock::Duration secondBind = record.binds[1].at;
    ASSERT_LT(secondBind, 65s);
    std::vector<Clock::Duration> after, expected;
    for (const Clock::Duration t : callTimes("FindWindowByProcess")) {
        if (t >= secondBind)
            after.push_back(t);
    }
    for (Clock::Duration t = secondBind; t <= 140s; t += 20s)
        expected.push_back(t);
    EXPECT_EQ(after, expected);
}

TEST_F(ShopWatcher, FiveFailedBindsShowOneWarningAndStopTheWatcherForGood)
{
    Scenario scenario = game({}, 0s, 40s);
    scenario.failingBinds = 5;
    scenario.windows.push_back({1002, 60s, std::nullopt});
    start(std::move(scenario), {annie});
    runUntil(200s);

    const std::vector<ShownWarning> warnings = m_warnings.shown();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].at, 30s);
    EXPECT_EQ(warnings[0].text, "绑定失败!请重新运行");
    EXPECT_EQ(warnings[0].caption, "警告!");
    EXPECT_TRUE(m_workerReturned);

    const GameRecord record = m_game->record();
    ASSERT_EQ(record.binds.size(), 5u);
    for (size_t i = 0; i < record.binds.size(); ++i) {
        EXPECT_EQ(record.binds[i].at, 5s * static_cast<int>(i + 1));
        EXPECT_FALSE(record.binds[i].bound);
    }
    EXPECT_EQ(m_trace.calls("SetMouseDelay").size(), 5u);
    EXPECT_EQ(m_trace.calls("FindWindowByProcess").size(), 1u); // no presence watcher, no later search
    EXPECT_THAT(m_log.starting("第"),
        ElementsAre("第1次绑定失败正在尝试! 1001", "第2次绑定失败正在尝试! 1001", "第3次绑定失败正在尝试! 1001",
            "第4次绑定失败正在尝试! 1001", "第5次绑定失败正在尝试! 1001"));
}

TEST_F(ShopWatcher, BindSucceedingAfterFailuresStartsScanning)
{
    Scenario scenario = game({shop({card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt})});
    scenario.failingBinds = 4;
    start(std::move(scenario), {annie});
    runUntil(30s);

    EXPECT_THAT(m_warnings.shown(), IsEmpty());
    ASSERT_EQ(m_game->record().binds.size(), 5u);
    EXPECT_TRUE(m_game->record().binds[4].bound);
    ASSERT_EQ(m_game->record().purchases().size(), 1u);
    EXPECT_EQ(m_game->record().purchases()[0].at, 25200ms);
}

TEST_F(ShopWatcher, FailedComponentCallEndsTheWorkerWithTheInputLockOff)
{
    testing::internal::CaptureStderr();
    m_trace.failNext("LeftClick");
    start(game({shop({card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt})}), {annie});
    runUntil(30s);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(m_workerReturned);
    EXPECT_THAT(errors, HasSubstr("LeftClick failed"));
    const std::vector<std::string> calls = sequenceFromFirstOcr();
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 6),
        ElementsAre("OcrEx", "FindPic", "LockInput 1", "MoveTo", "LeftClick", "LockInput 0"));
    EXPECT_FALSE(m_game->inputLocked());
    EXPECT_EQ(m_trace.calls("OcrEx").size(), 1u);
    // The presence watcher goes on by itself.
    EXPECT_EQ(callTimes("FindWindowByProcess").back(), 25s);
}

struct MalformedCase {
    const char* name;
    const char* ocr;
};

class MalformedOcr : public ShopWatcher, public testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedOcr, WantedNameWithoutTwoDecimalCoordinatesEndsTheWorker)
{
    const std::string ocr = GetParam().ocr;
    m_trace.answerOcr(ocr);
    testing::internal::CaptureStderr();
    start(game({shop({card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt})}), {annie});
    runUntil(10s);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(m_workerReturned);
    EXPECT_THAT(errors, HasSubstr("OCR entry without two decimal coordinates: " + ocr));
    EXPECT_THAT(m_game->record().clicks, IsEmpty());
    EXPECT_THAT(m_trace.calls("FindPic"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Entries, MalformedOcr,
    testing::Values(MalformedCase{"OnlyX", "安妮$510"}, MalformedCase{"NameAlone", "安妮"},
        MalformedCase{"LetterForX", "安妮$x$1045"}, MalformedCase{"EmptyY", "安妮$510$"},
        MalformedCase{"SpaceInY", "安妮$510$10 45"}, MalformedCase{"EmptyX", "安妮$$1045"},
        // No screen position, and the click point's sum would overflow.
        MalformedCase{"XAtTheEndOfLong", "安妮$9223372036854775807$1045"},
        MalformedCase{"YAtTheStartOfLong", "安妮$510$-9223372036854775808"},
        MalformedCase{"XBeyondAnyScreen", "安妮$1000001$1045"}),
    [](const testing::TestParamInfo<MalformedCase>& param) { return param.param.name; });

TEST_F(ShopWatcher, MalformedEntryOfAnUnwantedNameIsPassedOver)
{
    m_trace.answerOcr("盖伦$oops|安妮$510$1045");
    start(game({shop({card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt})}), {annie});
    runUntil(10s);

    EXPECT_FALSE(m_workerReturned);
    EXPECT_THAT(boughtNames(m_game->record()), ElementsAre(annie));
}

TEST_F(ShopWatcher, StopInTheMiddleOfAClickSwitchesTheInputLockOff)
{
    start(game({shop({card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt})}), {annie});
    runUntil(5300ms);
    ASSERT_TRUE(m_game->inputLocked());

    m_engine->stop();
    m_worker.join();
    EXPECT_TRUE(m_workerReturned);
    EXPECT_FALSE(m_game->inputLocked());
    EXPECT_EQ(m_trace.sequence().back(), "LockInput 0");
}

TEST_F(ShopWatcher, DestroyingTheEngineEndsItsThreadsAndReleasesTheBinding)
{
    start(game({}), {annie});
    runUntil(30s); // bound, presence watcher asleep, worker between cycles
    ASSERT_EQ(m_clock.threads(), 3u);

    m_engine.reset();
    m_worker.join();
    EXPECT_EQ(m_clock.threads(), 1u); // the test thread alone
    EXPECT_EQ(m_trace.sequence().back(), "UnBindWindow");
}

// The lists are changed from a thread of their own that does not wait for the clock, as the GUI
// thread does, while the worker buys from a shop that refills itself.
TEST_F(ShopWatcher, ListsChangedConcurrentlyWhileTheWorkerBuys)
{
    std::vector<Shop> shops;
    for (int i = 0; i < 50; ++i)
        shops.push_back(shop({card(annie), card(garen), card(lux), card(yasuo), card(jinx)}, Roll::After, 1s));
    start(game(shops), {annie});

    std::atomic<bool> done{false};
    std::thread gui([&] {
        // 安妮 stays wanted throughout; the others come and go, and are set aside for a moment.
        const std::vector<std::string> others = {garen, lux, yasuo};
        for (unsigned i = 0; !done; ++i) {
            const std::string& name = others[i % others.size()];
            m_engine->chessAdd(name);
            const int index = static_cast<int>(i % 3);
            m_engine->Chess_bn_Add(index);
            m_engine->delChess_bn(index);
            if (i % 5 == 0)
                m_engine->removeChess(name);
            if (i % 7 == 0)
                m_engine->setChess({annie, lux});
            (void)m_engine->chessSnapshot();
        }
    });
    runUntil(60s);
    done = true;
    gui.join();

    const std::set<std::string> wantable = {annie, garen, lux, yasuo};
    const std::vector<std::string> bought = boughtNames(m_game->record());
    EXPECT_TRUE(std::find(bought.begin(), bought.end(), annie) != bought.end());
    for (const std::string& name : bought)
        EXPECT_TRUE(wantable.contains(name)) << name;
    EXPECT_FALSE(m_workerReturned);
}

// The demo's scenario with the demo's saved list and the shipped dictionary plays as its README
// tells.
TEST_F(ShopWatcher, SampleGameBuysWhatTheSampleListNames)
{
    const std::filesystem::path source = ZANDREL_SOURCE_DIR;
    std::vector<std::string> dictionary;
    std::istringstream words(readFile(source / "assets" / "1920.txt"));
    for (std::string word; words >> word;)
        dictionary.push_back(word);
    const auto isWord = [&dictionary](const std::string& name) {
        return std::find(dictionary.begin(), dictionary.end(), name) != dictionary.end();
    };
    LocaleScope utf8("C.UTF-8");
    const std::optional<std::vector<std::string>> saved =
        loadSavedList(isWord, source / "sample" / "game" / "zdlist.ini");
    ASSERT_TRUE(saved);

    start(loadScenario(source / "sample" / "game" / "scenario.json"), *saved, {}, dictionary);
    runUntil(60s);

    const GameRecord record = m_game->record();
    EXPECT_THAT(boughtNames(record), ElementsAre("岩铠", "诺瓦", "星弩", "梦璃", "岩铠", "星弩", "诺瓦", "梦璃"));
    ASSERT_EQ(record.binds.size(), 2u);
    EXPECT_FALSE(record.binds[0].bound);
    EXPECT_TRUE(record.binds[1].bound);
    EXPECT_EQ(record.binds[1].at, 15s);
    EXPECT_THAT(m_log.starting("发现天选英雄:"), testing::Each(testing::AnyOf(HasSubstr("赫刃"), HasSubstr("雪姬"))));
    EXPECT_THAT(m_log.starting("发现天选英雄: 赫刃"), testing::SizeIs(2));
    EXPECT_THAT(m_log.starting("发现天选英雄: 雪姬"), testing::SizeIs(2));
    ASSERT_EQ(record.unbinds.size(), 1u);
    EXPECT_GE(record.unbinds[0], 55s); // the presence check after the window went, and at most one cycle
    EXPECT_LE(record.unbinds[0], 55200ms);
    EXPECT_EQ(engineLines().back(), "正在寻找游戏,等待开始!");
}

} // namespace
