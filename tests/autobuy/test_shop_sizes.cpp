// Auto-buy at the client sizes players use, against the simulated game laid out at each size, in
// virtual time: the dictionary of the width, the scaled places, a resolution changed in the middle
// of a game, a shop that rolls between two clicks, and a new game found by the presence check.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/component/simulated/simulated_game.h"
#include "autobuy/marker_picture.h"
#include "files.h"
#include "purchases.h"
#include "seam_fakes.h"
#include "tracing_component.h"
#include "virtual_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const std::string annie = "安妮";
const std::string garen = "盖伦";
const std::string lux = "拉克丝";
const std::string yasuo = "亚索";
const std::string jinx = "金克斯";
const std::vector<std::string> everyName = {annie, garen, lux, yasuo, jinx};

std::optional<ShopCard> card(const std::string& name, bool chosen = false)
{
    return ShopCard{name, name, chosen};
}

// A 12x12 marker, as the component's own is small.
std::string markerBmp()
{
    BgrPicture picture{12, 12, std::vector<std::uint8_t>(12 * 12 * 3, 0x10)};
    for (size_t i = 0; i < picture.pixels.size(); i += 7)
        picture.pixels[i] = 0xE0;
    return bmpBytes(picture);
}

// The "发现了 NAME 坐标: X Y" lines as names, in order.
std::vector<std::string> foundNames(const std::vector<std::string>& lines)
{
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (line.starts_with("发现了 "))
            names.push_back(
                line.substr(std::string("发现了 ").size(), line.find(" 坐标:") - std::string("发现了 ").size()));
    }
    return names;
}

// The engine on the simulated game, in a folder of its own as the program's: the dictionaries
// named are there with every name, and data/img/tx.bmp.
class ShopAtAnySize : public testing::Test {
protected:
    void start(Scenario scenario, std::vector<std::string> wanted, std::vector<std::string> dictionaries,
        ShopTuning tuning = {})
    {
        std::string words;
        for (const std::string& name : everyName)
            words += name + "\n";
        for (const std::string& dictionary : dictionaries)
            writeFile(m_dir.path() / dictionary, words);
        writeFile(m_dir.path() / "data" / "img" / "tx.bmp", markerBmp());

        m_game = std::make_unique<SimulatedGame>(std::move(scenario), m_clock, m_log.sink());
        m_host.then([this] { return std::make_unique<TracingComponent>(*m_game, m_trace); });
        m_engine = std::make_unique<AutoOPlayingChess>(m_host, m_clock, m_warnings, m_log.sink());
        m_engine->notices().subscribe([this](const std::string& text) {
            std::lock_guard<std::mutex> hold(m_noticesLock);
            m_notices.push_back(text);
        });
        m_engine->setShopTuning(std::move(tuning));
        m_engine->SetDict("1920.txt");
        m_engine->setChess(std::move(wanted));
        m_worker = startClockedThread(m_clock, [this] { m_engine->startAuto(); });
    }

    void runUntil(Clock::Duration t) { m_clock.sleep(t - m_clock.elapsed(), {}); }

    void TearDown() override
    {
        if (m_engine)
            m_engine->stop();
        if (m_worker.joinable())
            m_worker.join();
        m_engine.reset();
    }

    std::vector<std::string> lines() const { return m_log.lines(); }
    std::vector<std::string> notices()
    {
        std::lock_guard<std::mutex> hold(m_noticesLock);
        return m_notices;
    }
    std::vector<std::string> args(const std::string& call) const
    {
        std::vector<std::string> all;
        for (const TracedCall& traced : m_trace.calls(call))
            all.push_back(traced.args);
        return all;
    }

    VirtualClock m_clock;
    VirtualClock::Participant m_testThread{m_clock};
    TempDir m_dir;
    WorkingDirectory m_inDir{m_dir.path()};
    LogLines m_log;
    CallTrace m_trace{m_clock};
    ScriptedHost m_host;
    RecordingWarningBox m_warnings{m_clock};
    std::unique_ptr<SimulatedGame> m_game;
    std::unique_ptr<AutoOPlayingChess> m_engine;
    std::thread m_worker;
    std::mutex m_noticesLock;
    std::vector<std::string> m_notices;
};

struct SizeCase {
    long width;
    long height;
    long jitter;
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.width << "x" << c.height << " jitter " << c.jitter;
}

class ClientSizes : public ShopAtAnySize, public testing::WithParamInterface<SizeCase> {};

// Wanted, unwanted and chosen cards: the wanted ones bought once each, the chosen one left, every
// click on its card and every marker rectangle within the card it looks at.
TEST_P(ClientSizes, BuysExactlyTheWantedCardsAndLeavesTheChosenOne)
{
    const SizeCase size = GetParam();
    Scenario scenario;
    scenario.clientWidth = size.width;
    scenario.clientHeight = size.height;
    scenario.jitter = size.jitter;
    scenario.windows.push_back({1001, 0s});
    scenario.shops.push_back({{card(annie), card(garen), card(lux), card(yasuo, true), card(jinx)}});
    const std::string ownDictionary = std::to_string(size.width) + ".txt";
    start(scenario, {annie, lux, yasuo}, {"1920.txt", ownDictionary});

    // The places of the shop's cards while it is whole.
    runUntil(5s);
    std::array<PixelRect, 5> cards;
    for (int slot = 0; slot < 5; ++slot)
        cards[size_t(slot)] = m_game->cardPlace(slot);
    runUntil(20s);

    const GameRecord record = m_game->record();
    EXPECT_THAT(boughtNames(record), ElementsAre(annie, lux));
    EXPECT_EQ(record.clicks.size(), 2u); // each on the card it bought
    // Seen in the whole shop, and again in what was left of it after the purchases.
    EXPECT_THAT(m_log.starting("发现天选英雄: " + yasuo), testing::SizeIs(2));

    const std::vector<TracedCall> finds = m_trace.calls("FindPic");
    ASSERT_EQ(finds.size(), 4u);
    const std::array<int, 4> lookedAt = {0, 2, 3, 3};
    for (size_t i = 0; i < finds.size(); ++i) {
        long x1, y1, x2, y2;
        ASSERT_EQ(std::sscanf(finds[i].args.c_str(), "%ld %ld %ld %ld", &x1, &y1, &x2, &y2), 4);
        const PixelRect& c = cards[size_t(lookedAt[i])];
        EXPECT_TRUE(x1 >= c.left && y1 >= c.top && x2 < c.right && y2 < c.bottom)
            << finds[i].args << " not inside " << c.left << "," << c.top << " " << c.right << "," << c.bottom;
    }

    // The dictionary goes with the width, the marker picture with the scale.
    if (size.width == 1920)
        EXPECT_THAT(args("SetDict"), ElementsAre("0 1920.txt"));
    else
        EXPECT_THAT(args("SetDict"), ElementsAre("0 1920.txt", "0 " + ownDictionary));
    const bool unscaled = size.width == 1920; // 1920x1080 and 1920x1200
    const std::string picture = finds[0].args.substr(finds[0].args.find("data"));
    if (unscaled)
        EXPECT_EQ(picture, "data\\img\\tx.bmp 050505 0.6 0");
    else
        EXPECT_TRUE(picture.starts_with("data\\img\\tx_scaled_")) << picture;
    EXPECT_THAT(m_log.starting("分辨率 "), testing::SizeIs(size.height == 1080 && unscaled ? 0 : 1));
    EXPECT_THAT(notices(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(PlayersSizes, ClientSizes,
    testing::Values(SizeCase{1280, 720, 0}, SizeCase{1366, 768, 0}, SizeCase{1600, 900, 0}, SizeCase{1920, 1080, 0},
        SizeCase{2560, 1440, 0}, SizeCase{3840, 2160, 0}, SizeCase{1920, 1200, 0}, SizeCase{2560, 1600, 0},
        SizeCase{3440, 1440, 0}, SizeCase{1280, 720, 3}, SizeCase{1366, 768, 3}, SizeCase{1600, 900, 3},
        SizeCase{1920, 1080, 3}, SizeCase{2560, 1440, 3}, SizeCase{3840, 2160, 3}, SizeCase{1920, 1200, 3},
        SizeCase{2560, 1600, 3}, SizeCase{3440, 1440, 3}),
    [](const testing::TestParamInfo<SizeCase>& param) {
        return std::to_string(param.param.width) + "x" + std::to_string(param.param.height) +
               (param.param.jitter ? "Jittered" : "");
    });

TEST_F(ShopAtAnySize, LogsTheSizeScaleAndDictionaryAfterBindingAtAnotherSize)
{
    Scenario scenario;
    scenario.clientWidth = 2560;
    scenario.clientHeight = 1440;
    scenario.windows.push_back({1001, 0s});
    start(scenario, {annie}, {"1920.txt", "2560.txt"});
    runUntil(6s);

    const std::vector<std::string> all = lines();
    const auto bound = std::find(all.begin(), all.end(), "绑定成功! 1001");
    ASSERT_NE(bound, all.end());
    ASSERT_NE(bound + 1, all.end());
    EXPECT_EQ(*(bound + 1), "分辨率 2560x1440 缩放 1.333 字库 2560.txt");
    EXPECT_THAT(m_log.starting("---仅支持"), IsEmpty());
    EXPECT_THAT(args("OcrEx"), testing::Contains("267 1373 2560 1440 ffffff-060606 0.9"));
}

// Without the width's dictionary nothing is read for the whole game, and it is said once; the next
// game at 1920 goes back to the first dictionary and buys.
TEST_F(ShopAtAnySize, WithoutTheWidthsDictionaryReadsNoShopAndTheNextGameAt1920Buys)
{
    Scenario scenario;
    GameWindow first{1001, 0s, 40s};
    first.clientWidth = 2560;
    first.clientHeight = 1440;
    scenario.windows.push_back(first);
    scenario.windows.push_back({1002, 60s});
    scenario.shops.push_back({{card(annie), card(garen), std::nullopt, std::nullopt, std::nullopt}});
    start(scenario, {annie}, {"1920.txt"});

    runUntil(59s);
    EXPECT_THAT(m_trace.calls("OcrEx"), IsEmpty());
    EXPECT_THAT(m_game->record().clicks, IsEmpty());
    const std::string missing = "没有 2560x1440 的字库 2560.txt 自动购买暂停";
    EXPECT_THAT(m_log.starting("没有 "), ElementsAre(missing));
    EXPECT_THAT(notices(), ElementsAre(missing));
    EXPECT_EQ(m_game->record().unbinds.size(), 1u); // the game's end is seen as ever

    runUntil(80s);
    EXPECT_THAT(boughtNames(m_game->record()), ElementsAre(annie));
    EXPECT_THAT(args("SetDict"), ElementsAre("0 1920.txt")); // dictionary 0 never changed
    EXPECT_THAT(m_log.starting("---仅支持1920*1080分辨率"), testing::SizeIs(1));
}

TEST_F(ShopAtAnySize, EachGameSetsTheDictionaryOfItsWidth)
{
    Scenario scenario;
    GameWindow first{1001, 0s, 30s};
    first.clientWidth = 2560;
    first.clientHeight = 1440;
    scenario.windows.push_back(first);
    scenario.windows.push_back({1002, 60s, 90s});
    GameWindow third{1003, 120s};
    third.clientWidth = 1600;
    third.clientHeight = 900;
    scenario.windows.push_back(third);
    scenario.shops.push_back({{card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
    start(scenario, {annie}, {"1920.txt", "2560.txt", "1600.txt"});
    runUntil(150s);

    EXPECT_THAT(args("SetDict"), ElementsAre("0 1920.txt", "0 2560.txt", "0 1920.txt", "0 1600.txt"));
    EXPECT_THAT(boughtNames(m_game->record()), ElementsAre(annie, annie, annie));
}

TEST_F(ShopAtAnySize, OneDictionaryFromTheSettingsServesEverySize)
{
    Scenario scenario;
    scenario.clientWidth = 2560;
    scenario.clientHeight = 1440;
    scenario.windows.push_back({1001, 0s});
    scenario.shops.push_back({{card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
    ShopTuning tuning;
    tuning.dictionary = "mine.txt";
    start(scenario, {annie}, {"1920.txt", "mine.txt"}, tuning);
    runUntil(10s);

    EXPECT_THAT(args("SetDict"), ElementsAre("0 1920.txt", "0 mine.txt"));
    EXPECT_THAT(m_log.starting("分辨率 "), ElementsAre("分辨率 2560x1440 缩放 1.333 字库 mine.txt"));
    EXPECT_THAT(boughtNames(m_game->record()), ElementsAre(annie));
}

// The player switches from 1080p to 1440p in the middle of a game: the presence check after the
// switch reads the new size, and the next shop is bought at the new places.
TEST_F(ShopAtAnySize, ResolutionChangedInTheMiddleOfAGame)
{
    Scenario scenario;
    GameWindow window{1001, 0s};
    window.resized.push_back({30s, 2560, 1440});
    scenario.windows.push_back(window);
    scenario.shops.push_back({{card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, Roll::After, 35s});
    scenario.shops.push_back({{std::nullopt, std::nullopt, card(garen), card(lux), std::nullopt}});
    start(scenario, {annie, garen}, {"1920.txt", "2560.txt"});
    runUntil(50s);

    const GameRecord record = m_game->record();
    EXPECT_THAT(boughtNames(record), ElementsAre(annie, garen));
    EXPECT_EQ(record.clicks.size(), 2u);
    ASSERT_EQ(record.purchases().size(), 2u);
    // The check at 45 s saw the new size. A scan cycle of the worker ends at 45 s too, and the two
    // threads wake together: the worker may read the size at once or one cycle later.
    EXPECT_GE(record.purchases()[1].at, 45s);
    EXPECT_LE(record.purchases()[1].at, 45400ms);
    EXPECT_THAT(args("SetDict"), ElementsAre("0 1920.txt", "0 2560.txt"));
    EXPECT_THAT(m_log.starting("分辨率 "), ElementsAre("分辨率 2560x1440 缩放 1.333 字库 2560.txt"));
    EXPECT_EQ(m_trace.calls("OcrEx").back().args, "267 1373 2560 1440 ffffff-060606 0.9");
    EXPECT_EQ(record.binds.size(), 1u); // the same binding throughout
}

// The worker reads the size when it binds; each later presence check reads it again, of the bound
// window, and a size that has not changed changes nothing.
TEST_F(ShopAtAnySize, EveryLaterPresenceCheckReadsTheSizeOfTheBoundWindow)
{
    Scenario scenario;
    scenario.windows.push_back({1001, 0s});
    scenario.shops.push_back({{card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
    start(scenario, {annie}, {"1920.txt"});
    runUntil(50s);

    std::vector<Clock::Duration> times;
    for (const TracedCall& call : m_trace.calls("GetClientSize")) {
        times.push_back(call.at);
        EXPECT_EQ(call.args, "1001");
    }
    EXPECT_EQ(times, (std::vector<Clock::Duration>{5s, 25s, 45s}));
    EXPECT_THAT(m_log.starting("---仅支持1920*1080分辨率"), testing::SizeIs(1));
    EXPECT_THAT(args("SetDict"), ElementsAre("0 1920.txt"));
    EXPECT_THAT(boughtNames(m_game->record()), ElementsAre(annie));
}

// The shop rolls between the first and the second click of one reading: the second card's place
// now shows another champion, so it is not clicked, and the next cycle buys from the new shop.
TEST_F(ShopAtAnySize, NoClickAtAPlaceTheShopHasLeft)
{
    Scenario scenario;
    scenario.windows.push_back({1001, 0s});
    scenario.shops.push_back(
        {{card(annie), card(garen), std::nullopt, std::nullopt, std::nullopt}, Roll::After, 5300ms});
    scenario.shops.push_back({{card(yasuo), card(jinx), card(garen), std::nullopt, std::nullopt}});
    start(scenario, {annie, garen, jinx}, {"1920.txt"});
    runUntil(10s);

    const GameRecord record = m_game->record();
    EXPECT_THAT(boughtNames(record), ElementsAre(annie, jinx, garen));
    EXPECT_EQ(record.clicks.size(), 3u);
    EXPECT_THAT(foundNames(lines()), ElementsAre(annie, jinx, garen));
    ASSERT_EQ(record.clicks.size(), 3u);
    EXPECT_EQ(record.clicks[0].at, 5200ms);
    EXPECT_EQ(record.clicks[1].at, 5600ms); // no click at 5.4 s, the next cycle's reading instead
}

// The last game's window went, and the next game's appeared, between two presence checks: the
// check that finds another window ends the binding, and the new game is bound and bought for.
TEST_F(ShopAtAnySize, NewGameFoundByThePresenceCheckIsBound)
{
    Scenario scenario;
    scenario.windows.push_back({1001, 0s, 40s});
    scenario.windows.push_back({1002, 42s});
    scenario.shops.push_back({{card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
    start(scenario, {annie}, {"1920.txt"});
    runUntil(70s);

    const GameRecord record = m_game->record();
    ASSERT_EQ(record.binds.size(), 2u);
    EXPECT_EQ(record.binds[1].hwnd, 1002);
    EXPECT_TRUE(record.binds[1].bound);
    ASSERT_EQ(record.unbinds.size(), 1u);
    EXPECT_GE(record.unbinds[0], 45s); // the check at 45 s found 1002
    EXPECT_LT(record.unbinds[0], record.binds[1].at);
    EXPECT_THAT(boughtNames(record), ElementsAre(annie, annie));
    EXPECT_THAT(m_log.starting("游戏结束或者退出了!"), testing::SizeIs(1));
}

// Six games close after one another, each with shops that roll faster than a reading's clicks go
// out: every click buys the card its line names, and every game is bound.
TEST_F(ShopAtAnySize, LongRunWithQuickRollsBuysWhatEachLineNames)
{
    Scenario scenario;
    scenario.jitter = 2;
    for (int game = 0; game < 6; ++game) {
        const auto appears = std::chrono::seconds(48 * game + 1);
        scenario.windows.push_back({1001 + game, appears, appears + 40s});
    }
    unsigned seed = 7;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < 120; ++i) {
        Shop shop;
        for (auto& slot : shop.cards) {
            if (next() % 6 != 0)
                slot = card(everyName[next() % everyName.size()], next() % 9 == 0);
        }
        shop.roll = Roll::After;
        shop.rollAfter = std::chrono::milliseconds(250 + 50 * (next() % 4));
        scenario.shops.push_back(shop);
    }
    start(scenario, {annie, garen, lux}, {"1920.txt"});
    runUntil(300s);

    const GameRecord record = m_game->record();
    std::set<long> bound;
    for (const BindAttempt& attempt : record.binds) {
        if (attempt.bound)
            bound.insert(attempt.hwnd);
    }
    EXPECT_EQ(bound, (std::set<long>{1001, 1002, 1003, 1004, 1005, 1006}));
    std::vector<std::string> clicked;
    for (const Click& click : record.clicks)
        clicked.push_back(click.bought);
    EXPECT_GT(clicked.size(), 100u);
    EXPECT_EQ(clicked, foundNames(lines())); // in order: no empty slot, no other card
}

TEST_F(ShopAtAnySize, MissingDictionaryAndMarkerAreSaidAtStartWithTheirFolder)
{
    m_host.then([this] {
        m_game = std::make_unique<SimulatedGame>(Scenario{}, m_clock);
        return std::make_unique<TracingComponent>(*m_game, m_trace);
    });
    m_engine = std::make_unique<AutoOPlayingChess>(m_host, m_clock, m_warnings, m_log.sink());
    m_engine->notices().subscribe([this](const std::string& text) { m_notices.push_back(text); });
    m_engine->SetDict("1920.txt");
    m_engine->checkShopFiles();

    const std::string folder = std::filesystem::current_path().lexically_normal().make_preferred().string();
    EXPECT_THAT(
        m_notices, ElementsAre("缺少字库 1920.txt:自动购买无法识别商店,请把屏幕自动化组件的字库放在 " + folder,
                       "缺少标记图片 tx.bmp:自动购买认不出天选英雄,会把它们也买下,请把屏幕自动化组件的标记图片放在 " +
                           (std::filesystem::current_path() / "data" / "img").make_preferred().string()));
    EXPECT_THAT(m_log.starting("缺少"), testing::SizeIs(2));

    m_notices.clear();
    writeFile("1920.txt", "安妮\n");
    writeFile("data/img/tx.bmp", markerBmp());
    m_engine->checkShopFiles();
    EXPECT_THAT(m_notices, IsEmpty());
}

TEST_F(ShopAtAnySize, ComponentCallEndingAutoBuyIsSaidToThePlayer)
{
    testing::internal::CaptureStderr();
    m_trace.failNext("FindPic");
    Scenario scenario;
    scenario.windows.push_back({1001, 0s});
    scenario.shops.push_back({{card(annie), std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
    start(scenario, {annie}, {"1920.txt"});
    runUntil(10s);
    const std::string errors = testing::internal::GetCapturedStderr();

    ASSERT_EQ(notices().size(), 1u);
    EXPECT_TRUE(notices()[0].starts_with("自动购买已停止:")) << notices()[0];
    EXPECT_THAT(notices()[0], testing::HasSubstr("FindPic"));
    EXPECT_THAT(m_log.starting("自动购买已停止:"), ElementsAre(notices()[0]));
    EXPECT_THAT(errors, testing::HasSubstr(notices()[0]));
}

} // namespace
