// The simulated game answers the component's operations as the engine relies on them, plays its
// scenario on the clock, and keeps its record.

#include "autobuy/component/simulated/simulated_game.h"
#include "files.h"
#include "seam_fakes.h"
#include "virtual_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const std::string process = "League of Legends.exe";
const std::string windowClass = "RiotWindowClass";

Scenario oneShop(std::array<std::optional<ShopCard>, 5> slots)
{
    Scenario scenario;
    scenario.windows.push_back({1001, 0s, std::nullopt});
    scenario.shops.push_back({slots, Roll::Never, {}});
    return scenario;
}

class Game : public testing::Test {
protected:
    void play(Scenario scenario, const std::string& words = "安妮\n盖伦\n拉克丝\n拉克斯\n")
    {
        m_game = std::make_unique<SimulatedGame>(std::move(scenario), m_clock, m_log.sink());
        m_game->SetDict(0, m_dir.write("1920.txt", words).string());
    }

    void bind(long hwnd = 1001) { ASSERT_EQ(m_game->BindWindowEx(hwnd, "dx2", "m", "normal", "p", 0), 1); }
    void at(Clock::Duration t) { m_clock.sleep(t - m_clock.elapsed(), {}); }
    std::string readShop() { return m_game->OcrEx(200, 1030, 1920, 1080, "ffffff-060606", 0.9); }
    void clickAt(long x, long y)
    {
        m_game->MoveTo(x, y);
        m_game->LeftClick();
    }

    VirtualClock m_clock;
    VirtualClock::Participant m_self{m_clock};
    TempDir m_dir;
    LogLines m_log;
    std::unique_ptr<SimulatedGame> m_game;
};

TEST_F(Game, WindowIsFoundOnlyWhileItExistsAndOnlyByTheGamesProcessAndClass)
{
    Scenario scenario;
    scenario.windows = {{1001, 2s, 10s}, {1002, 20s, std::nullopt}};
    play(scenario);

    const std::pair<Clock::Duration, long> expected[] = {{0s, 0}, {2s, 1001}, {9900ms, 1001}, {10s, 0}, {20s, 1002}};
    for (const auto& [t, handle] : expected) {
        at(t);
        EXPECT_EQ(m_game->FindWindowByProcess(process, windowClass, ""), handle) << t.count();
    }
    EXPECT_EQ(m_game->FindWindowByProcess("other.exe", windowClass, ""), 0);
    EXPECT_EQ(m_game->FindWindowByProcess(process, "OtherClass", ""), 0);
    EXPECT_EQ(m_game->FindWindowByProcess(process, windowClass, "League of Legends"), 1002);
    EXPECT_EQ(m_game->FindWindowByProcess(process, windowClass, "Notepad"), 0);
}

TEST_F(Game, NoScenarioMeansNoWindowEver)
{
    play(Scenario{});
    at(1000s);
    EXPECT_EQ(m_game->FindWindowByProcess(process, windowClass, ""), 0);
}

TEST_F(Game, FirstBindsFailAsTheScenarioSaysAndOnlyTheLiveWindowBinds)
{
    Scenario scenario = oneShop({});
    scenario.failingBinds = 2;
    play(scenario);

    EXPECT_EQ(m_game->BindWindowEx(1001, "dx2", "m", "normal", "p", 0), 0);
    EXPECT_EQ(m_game->BindWindowEx(1001, "dx2", "m", "normal", "p", 0), 0);
    EXPECT_EQ(m_game->BindWindowEx(999, "dx2", "m", "normal", "p", 0), 0);
    at(1s);
    EXPECT_EQ(m_game->BindWindowEx(1001, "dx2", "m", "normal", "p", 0), 1);

    const GameRecord record = m_game->record();
    ASSERT_EQ(record.binds.size(), 4u);
    EXPECT_FALSE(record.binds[0].bound);
    EXPECT_EQ(record.binds[2].hwnd, 999);
    EXPECT_TRUE(record.binds[3].bound);
    EXPECT_EQ(record.binds[3].at, 1s);
}

TEST_F(Game, ClientSizeIsTheScenariosForTheGameWindowOnly)
{
    Scenario scenario = oneShop({});
    play(scenario);
    const ClientSize size = m_game->GetClientSize(1001);
    EXPECT_EQ(size.status, 1);
    EXPECT_EQ(size.width, 1920);
    EXPECT_EQ(size.height, 1080);
    EXPECT_EQ(m_game->GetClientSize(5).status, 0);
}

TEST_F(Game, OcrReadsDictionaryWordsInTheRectangleLeftToRight)
{
    play(oneShop({ShopCard{"安妮", "安妮"}, std::nullopt, ShopCard{"拉克丝", "拉克斯"}, ShopCard{"提莫", "提莫"},
        ShopCard{"盖伦", "盖伦"}}));
    EXPECT_EQ(readShop(), ""); // not bound yet
    bind();

    EXPECT_EQ(readShop(), "安妮$510$1045|拉克斯$910$1045|盖伦$1310$1045"); // 提莫 is no word of the dictionary
    EXPECT_EQ(m_game->OcrEx(600, 1030, 1920, 1080, "", 0.9), "拉克斯$910$1045|盖伦$1310$1045");
    EXPECT_EQ(m_game->OcrEx(200, 1050, 1920, 1080, "", 0.9), ""); // cuts through the names
    EXPECT_EQ(m_game->OcrEx(200, 1030, 1400, 1080, "", 0.9), "安妮$510$1045|拉克斯$910$1045");
}

TEST_F(Game, OcrWithoutADictionaryReadsNothing)
{
    play(oneShop({ShopCard{"安妮", "安妮"}}));
    EXPECT_EQ(m_game->SetDict(0, (m_dir.path() / "missing.txt").string()), 0);
    bind();
    EXPECT_EQ(readShop(), "");
}

// The engine clicks at the name's OCR position plus (40, -30) and looks for the marker from the
// click point plus (-70, -130) to plus (-40, -30): in every slot these reach that card and its
// marker, and no other card's marker.
TEST_F(Game, EnginesOffsetsReachTheCardAndItsMarkerInEverySlot)
{
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        std::array<std::optional<ShopCard>, 5> slots;
        slots.fill(ShopCard{"安妮", "安妮"});
        slots[static_cast<size_t>(slot)] = ShopCard{"盖伦", "盖伦", true};
        play(oneShop(slots));
        bind();

        for (int other = 0; other < 5; ++other) {
            const PixelRect name = ShopLayout(1920, 1080).name(other);
            EXPECT_GE(name.top, 1080 - 50);
            const long x = name.left + 40, y = name.top - 30;
            const PicMatch marker =
                m_game->FindPic(x - 70, y - 130, x - 40, y - 30, "data\\img\\tx.bmp", "050505", 0.6, 0);
            EXPECT_EQ(marker.index, other == slot ? 0 : -1) << other;
        }

        const PixelRect name = ShopLayout(1920, 1080).name(slot);
        clickAt(name.left + 40, name.top - 30);
        ASSERT_EQ(m_game->record().purchases().size(), 1u);
        EXPECT_EQ(m_game->record().purchases()[0].bought, "盖伦");
    }
}

TEST_F(Game, MarkerIsFoundOnlyOnAChosenCard)
{
    play(oneShop({ShopCard{"安妮", "安妮"}, ShopCard{"盖伦", "盖伦", true}}));
    bind();
    const auto markerFor = [this](int slot) {
        const PixelRect name = ShopLayout(1920, 1080).name(slot);
        const long x = name.left + 40, y = name.top - 30;
        return m_game->FindPic(x - 70, y - 130, x - 40, y - 30, "data\\img\\tx.bmp", "050505", 0.6, 0);
    };
    EXPECT_EQ(markerFor(0).index, -1);
    const PicMatch found = markerFor(1);
    EXPECT_EQ(found.index, 0);
    EXPECT_EQ(found.x, ShopLayout(1920, 1080).marker(1).left);
    EXPECT_EQ(found.y, ShopLayout(1920, 1080).marker(1).top);
    EXPECT_EQ(m_game->FindPic(0, 0, 1920, 1080, "", "", 0.6, 0).index, 0);
    EXPECT_EQ(m_game->FindPic(0, 0, 600, 1080, "", "", 0.6, 0).index, -1);
}

TEST_F(Game, ClickBuysTheCardUnderTheMouseAndNotesTheInputLock)
{
    play(oneShop({ShopCard{"安妮", "安妮"}, ShopCard{"盖伦", "盖伦", false, false}, ShopCard{"拉克丝", "拉克斯"}}));
    bind();
    const auto clickSlot = [this](int slot) {
        const PixelRect card = ShopLayout(1920, 1080).card(slot);
        clickAt(card.left + 50, card.top + 50);
    };

    m_game->LockInput(1);
    clickSlot(0);
    m_game->LockInput(0);
    clickSlot(1); // cannot afford it
    clickSlot(2); // the display name is bought, whatever OCR reads
    clickAt(100, 100); // no card there
    clickSlot(0); // already bought

    const GameRecord record = m_game->record();
    ASSERT_EQ(record.clicks.size(), 5u);
    EXPECT_EQ(record.clicks[0].bought, "安妮");
    EXPECT_TRUE(record.clicks[0].inputLocked);
    EXPECT_EQ(record.clicks[1].bought, "");
    EXPECT_FALSE(record.clicks[1].inputLocked);
    EXPECT_EQ(record.clicks[2].bought, "拉克丝");
    EXPECT_EQ(record.clicks[3].bought, "");
    EXPECT_EQ(record.clicks[4].bought, "");
    EXPECT_EQ(readShop(), "盖伦$710$1045");
}

TEST_F(Game, ShopsRollAfterTheirTimeOrWhenEmptiedAndEveryGameStartsAtTheFirst)
{
    Scenario scenario;
    scenario.windows = {{1001, 0s, 100s}, {1002, 200s, std::nullopt}};
    scenario.shops = {
        {{ShopCard{"安妮", "安妮"}}, Roll::After, 10s},
        {{ShopCard{"盖伦", "盖伦"}}, Roll::WhenEmptied, {}},
        {{std::nullopt, ShopCard{"拉克丝", "拉克丝"}}, Roll::After, 5s},
    };
    play(scenario);
    bind();

    EXPECT_EQ(readShop(), "安妮$510$1045");
    at(10s);
    EXPECT_EQ(readShop(), "盖伦$510$1045");
    at(30s);
    EXPECT_EQ(readShop(), "盖伦$510$1045"); // waits to be emptied
    clickAt(550, 1015);
    EXPECT_EQ(readShop(), "拉克丝$710$1045");
    at(36s);
    EXPECT_EQ(readShop(), ""); // past the last shop

    at(200s);
    bind(1002);
    EXPECT_EQ(readShop(), "安妮$510$1045");
}

TEST_F(Game, NothingWorksOnAWindowThatHasGone)
{
    Scenario scenario = oneShop({ShopCard{"安妮", "安妮", true}});
    scenario.windows[0].goes = 10s;
    play(scenario);
    bind();
    at(10s);

    EXPECT_EQ(readShop(), "");
    EXPECT_EQ(m_game->FindPic(0, 0, 1920, 1080, "", "", 0.6, 0).index, -1);
    clickAt(550, 1015);
    EXPECT_THAT(m_game->record().purchases(), IsEmpty());
}

TEST_F(Game, WritesEachEventAsALogLine)
{
    Scenario scenario = oneShop({ShopCard{"安妮", "安妮"}, std::nullopt, ShopCard{"盖伦", "盖伦", true}});
    scenario.windows[0] = {1001, 2s, 30s};
    scenario.failingBinds = 1;
    play(scenario);

    at(3s);
    m_game->FindWindowByProcess(process, windowClass, "");
    m_game->BindWindowEx(1001, "dx2", "m", "normal", "p", 0);
    m_game->BindWindowEx(1001, "dx2", "m", "normal", "p", 0);
    m_game->LockInput(1);
    clickAt(550, 1015);
    m_game->LockInput(0);
    clickAt(100, 100);
    at(31s);
    m_game->UnBindWindow();
    m_game->UnBindWindow(); // nothing left to release
    m_game->FindWindowByProcess(process, windowClass, "");

    EXPECT_THAT(m_log.lines(),
        ElementsAre("模拟游戏: 窗口出现 1001 2.0s", "模拟游戏: 商店 1 ['安妮', '空', '盖伦(天选)', '空', '空'] 2.0s",
            "模拟游戏: 绑定失败 1001 3.0s", "模拟游戏: 绑定成功 1001 3.0s", "模拟游戏: 买下 安妮 输入已锁定 3.0s",
            "模拟游戏: 点击 100 100 没有买到 输入未锁定 3.0s", "模拟游戏: 窗口关闭 1001 30.0s",
            "模拟游戏: 解除绑定 31.0s"));
}

} // namespace

namespace {

// The shop drawn at 1440p is the 1080p shop times 4/3: a click at a card's 1080p place buys only
// where that place still lies on the larger card, and the size follows the window's resolution.
TEST_F(Game, ShopIsLaidOutAtTheWindowsOwnSizeAndFollowsAResize)
{
    Scenario scenario = oneShop(
        {ShopCard{"安妮", "安妮"}, ShopCard{"盖伦", "盖伦"}, std::nullopt, std::nullopt, ShopCard{"拉克丝", "拉克丝"}});
    scenario.windows[0].clientWidth = 2560;
    scenario.windows[0].clientHeight = 1440;
    scenario.windows[0].resized.push_back({10s, 1280, 720});
    play(scenario);
    bind();

    const ClientSize size = m_game->GetClientSize(1001);
    EXPECT_EQ(size.width, 2560);
    EXPECT_EQ(size.height, 1440);
    const ShopLayout at1440p(2560, 1440);
    const PixelRect name = at1440p.name(1);
    EXPECT_EQ(name.left, std::lround((475 + 200 + 35) * 4.0 / 3));
    EXPECT_EQ(name.top, 1440 - std::lround(35 * 4.0 / 3));
    EXPECT_EQ(m_game->OcrEx(0, 1373, 2560, 1440, "", 0.9),
        "安妮$" + std::to_string(at1440p.name(0).left) + "$" + std::to_string(at1440p.name(0).top) + "|盖伦$" +
            std::to_string(name.left) + "$" + std::to_string(name.top) + "|拉克丝$" +
            std::to_string(at1440p.name(4).left) + "$" + std::to_string(at1440p.name(4).top));

    const PixelRect lux1080p = ShopLayout(1920, 1080).card(4);
    clickAt(lux1080p.right - 5, lux1080p.bottom - 5); // on the 1080p card: at 1440p the empty fourth slot
    EXPECT_THAT(m_game->record().purchases(), IsEmpty());
    const PixelRect lux = at1440p.card(4);
    clickAt(lux.right - 5, lux.top + 5);
    ASSERT_EQ(m_game->record().purchases().size(), 1u);
    EXPECT_EQ(m_game->record().purchases()[0].bought, "拉克丝");

    at(10s);
    EXPECT_EQ(m_game->GetClientSize(1001).width, 1280);
    EXPECT_EQ(m_game->GetClientSize(1001).height, 720);
    EXPECT_EQ(m_game->cardPlace(0).left, ShopLayout(1280, 720).card(0).left);
}

// A 21:9 client keeps the HUD's 16:9 middle: the shop is the 1440p shop moved right by the pillar.
TEST_F(Game, WideClientCentresTheShop)
{
    const ShopLayout wide(3440, 1440), sixteenByNine(2560, 1440);
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(wide.card(slot).left, sixteenByNine.card(slot).left + 440);
        EXPECT_EQ(wide.card(slot).top, sixteenByNine.card(slot).top);
    }
    // 16:10 scales by the width and keeps to the bottom edge.
    const ShopLayout tall(1920, 1200);
    EXPECT_EQ(tall.card(0).left, ShopLayout(1920, 1080).card(0).left);
    EXPECT_EQ(tall.card(0).bottom, 1200);
}

// Every card drifts on its own, but its name and marker drift with it.
TEST_F(Game, JitterMovesEachCardWithItsNameAndMarker)
{
    Scenario scenario = oneShop({ShopCard{"安妮", "安妮"}, ShopCard{"盖伦", "盖伦", true}, ShopCard{"安妮", "安妮"},
        ShopCard{"安妮", "安妮"}, ShopCard{"安妮", "安妮"}});
    scenario.jitter = 5;
    play(scenario);
    bind();
    const ShopLayout layout(1920, 1080);
    bool drifted = false;
    for (int slot = 0; slot < 5; ++slot) {
        const PixelRect placed = m_game->cardPlace(slot), plain = layout.card(slot);
        const long dx = placed.left - plain.left, dy = placed.top - plain.top;
        EXPECT_LE(std::labs(dx), 5);
        EXPECT_LE(std::labs(dy), 5);
        drifted = drifted || dx != 0 || dy != 0;
        EXPECT_EQ(m_game->cardPlace(slot).left, placed.left); // the same at every look
    }
    EXPECT_TRUE(drifted);
    const PixelRect chosen = m_game->cardPlace(1);
    const PicMatch found = m_game->FindPic(chosen.left, chosen.top, chosen.right, chosen.bottom, "", "", 0.6, 0);
    EXPECT_EQ(found.index, 0);
    EXPECT_EQ(found.x - chosen.left, layout.marker(1).left - layout.card(1).left);
}

} // namespace
