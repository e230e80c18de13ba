// The windows of start-up, built as the program builds them (their order, the engine's place in it,
// the dictionary), and the main toolbar over them: the windows after start-up, the placements under the toolbar and under the strip, the mutual hiding of the
// three lower windows, the strip's own button, the refill of an empty browser, the first fill of
// the lineup list from a loopback site, and the close button's save and quit.

// Before any Qt header, which defines `slots` as a macro.
#include "autobuy/component/simulated/simulated_game.h"

#include "shell/build_windows.h"
#include "shell/download_progress.h"
#include "shell/main_toolbar.h"
#include "shell/overlay_toggle.h"

#include "autobuy/auto_o_playing_chess.h"
#include "gamedata/http_client.h"
#include "gamedata/tft.h"
#include "views/looks.h"
#include "views/strategy_toolbar.h"

#include "catalogue_builder.h"
#include "log_capture.h"
#include "mirror_server.h"
#include "seam_fakes.h"
#include "toolbar_drag_driver.h"
#include "tracing_component.h"
#include "virtual_clock.h"
#include "working_directory.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <functional>
#include <ctime>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using Names = std::vector<std::string>;

LineSummary lineup(const std::string& lineId)
{
    return LineSummary(json{{"season", "s4"}, {"edition", "10.19"}, {"quality", "S"}, {"pub_time", ""},
                            {"sortID", lineId}, {"line_id", lineId}, {"extend", ""}, {"line_name", "阵容" + lineId}});
}

// Every window of start-up over a small catalogue, in a temporary working directory, with an engine
// on a simulated game that never shows a window (its calls traced) and a lineup list whose guides
// come from a loopback site that has none of them. The shop watcher does not run.
class StartUpTest : public testing::Test {
protected:
    StartUpTest() : m_cwd(m_dir.path()), m_mirror(m_dir.path() / "site")
    {
        // The saved list is in the locale's code page; the names are Chinese.
        std::setlocale(LC_ALL, "C.UTF-8");
        m_mirror.start();
        m_http = createCurlHttpClient();
        m_host.then([this] { return std::make_unique<TracingComponent>(m_game, m_trace); });

        state.app = qApp;
        // Five champions of costs 1 to 4, so that the "5金币" filter matches nothing.
        state.data.catalogue = oneTraitCatalogue({"阿狸", "亚索", "劫", "盖伦", "薇恩"}, {"1", "2", "3", "4", "1"});
        state.data.tft = std::make_unique<TFT>(*m_http, m_mirror.baseUrl(), m_mirror.baseUrl());
        state.data.line_list = {lineup("101"), lineup("102")};
    }

    void build(const EngineFactory& createEngine) { buildWindows(state, createEngine, ShopWatcher::Off); }

    AutoOPlayingChess& createEngine()
    {
        m_engine = std::make_unique<AutoOPlayingChess>(m_host, m_clock, m_warnings);
        return *m_engine;
    }

    TempDir m_dir;
    WorkingDirectory m_cwd;
    MirrorServer m_mirror;
    std::unique_ptr<HttpClient> m_http;
    VirtualClock m_clock;
    SimulatedGame m_game{Scenario{}, m_clock};
    CallTrace m_trace{m_clock};
    ScriptedHost m_host;
    RecordingWarningBox m_warnings{m_clock};
    std::unique_ptr<AutoOPlayingChess> m_engine; // outlives the windows of the state
    ShellState state;
};

TEST_F(StartUpTest, TheEngineComesAfterTheLineupListAndBeforeTheStripThenTheDictionary)
{
    build([this]() -> AutoOPlayingChess& {
        EXPECT_NE(state.windows.squadList, nullptr);
        EXPECT_EQ(state.windows.zdlistForm, nullptr);
        EXPECT_TRUE(state.windows.mainWindow->isVisible());
        EXPECT_TRUE(state.windows.straForm->isVisible());
        return createEngine();
    });
    EXPECT_EQ(state.atpc, m_engine.get());
    const std::vector<TracedCall> calls = m_trace.calls();
    ASSERT_EQ(calls.size(), 2u); // and no shop watcher looking for the game
    EXPECT_EQ(calls[0].name, "SetShowErrorMsg");
    EXPECT_EQ(calls[1].name, "SetDict");
    EXPECT_EQ(calls[1].args, "0 1920.txt");
}

// How fresh the data is shows over every button that has no tooltip of its own, so a player who
// hovers over the toolbar finds it; the auto list button keeps its own tip.
TEST_F(StartUpTest, TheToolbarsTooltipSaysWhichSetTheDataIsForAndWhenItWasFetched)
{
    qputenv("TZ", "CST-8");
    tzset();
    state.data.freshness = {"10.19-2020.S4", 1798157640, false}; // 2026-12-25 00:14 UTC
    build([this]() -> AutoOPlayingChess& { return createEngine(); });
    const QString fresh = QStringLiteral("数据: 10.19-2020.S4, 2026-12-25 08:14");
    EXPECT_EQ(state.windows.mainWindow->toolTip(), fresh);

    const auto tipOver = [this](const char* objectName) {
        auto* button = state.windows.mainWindow->findChild<QPushButton*>(QString::fromLatin1(objectName));
        const QPoint centre = button->rect().center();
        QHelpEvent hover(QEvent::ToolTip, centre, button->mapToGlobal(centre));
        QApplication::sendEvent(button, &hover);
        return QToolTip::text();
    };
    for (const char* name : {"bt_gfzr", "bt_yx", "bt_zb", "bt_ds", "bt_gb"})
        EXPECT_EQ(tipOver(name), fresh) << name;
    EXPECT_NE(tipOver("bt_zdlb"), fresh);
    QToolTip::hideText();
}

TEST_F(StartUpTest, AnEngineThatCannotBeCreatedStopsStartUpWithTheFirstWindowsShown)
{
    EXPECT_THROW(build([]() -> AutoOPlayingChess& { throw ComponentError("no dm.dmsoft"); }), ComponentError);
    EXPECT_TRUE(state.windows.mainWindow->isVisible());
    EXPECT_NE(state.windows.squadList, nullptr);
    EXPECT_EQ(state.atpc, nullptr);
    EXPECT_EQ(state.windows.zdlistForm, nullptr);
}

// Start-up done; the tests click the toolbar's buttons.
class MainToolbarTest : public StartUpTest {
protected:
    MainToolbarTest()
    {
        build([this]() -> AutoOPlayingChess& { return createEngine(); });
    }

    QPushButton& button(const char* objectName)
    {
        auto* found = state.windows.mainWindow->findChild<QPushButton*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return *found;
    }

    // A click, and the wait until its button is enabled again (the lineup list's first opening
    // keeps it disabled until its guides are in).
    void click(const char* objectName)
    {
        press(objectName);
        EXPECT_TRUE(QTest::qWaitFor([&] { return button(objectName).isEnabled(); }, 10000)) << objectName;
    }
    // Only the click.
    void press(const char* objectName) { QTest::mouseClick(&button(objectName), Qt::LeftButton); }

    QTableWidget& table(QWidget& window, const char* objectName)
    {
        auto* found = window.findChild<QTableWidget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return *found;
    }

    QRadioButton& radio(const QString& text)
    {
        for (QRadioButton* found : state.windows.heroForm->findChildren<QRadioButton*>())
            if (found->text() == text)
                return *found;
        ADD_FAILURE() << "no radio " << text.toStdString();
        return *state.windows.heroForm->findChild<QRadioButton*>();
    }

    int underToolbar() const { return state.windows.mainWindow->height(); }
    int underStrip() const { return underToolbar() + state.windows.zdlistForm->height() - 18; }

    QDialog& lineupList() { return *state.windows.squadList; }
    QDialog& browser() { return *state.windows.heroForm; }
    QDialog& itemGrid() { return *state.windows.equipForm; }
    QDialog& strip() { return *state.windows.zdlistForm; }

    std::vector<QDialog*> lowerWindows() { return {&lineupList(), &browser(), &itemGrid()}; }

    // The one lower window that is open, at the left edge at height y; the other two are hidden.
    void expectOnlyOpen(QDialog& open, int y)
    {
        for (QDialog* window : lowerWindows())
            EXPECT_EQ(window->isVisible(), window == &open) << window->objectName().toStdString();
        EXPECT_EQ(open.pos(), QPoint(0, y)) << open.objectName().toStdString();
    }
};

TEST_F(MainToolbarTest, StartUpShowsTheToolbarTheStrategyToolbarAndTheStripOnly)
{
    QMainWindow& toolbar = *state.windows.mainWindow;
    EXPECT_TRUE(toolbar.isVisible());
    EXPECT_EQ(toolbar.objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(toolbar.windowTitle(), QStringLiteral("Zandrel"));
    EXPECT_EQ(toolbar.pos(), QPoint(0, 0));
    // 40 px, unless the font at hand needs taller buttons.
    EXPECT_EQ(toolbar.height(), std::max(40, button("bt_zdlb").sizeHint().height()));
    EXPECT_FALSE(toolbar.windowFlags().testFlag(Qt::Tool));
    for (Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowMaximizeButtonHint})
        EXPECT_TRUE(toolbar.windowFlags().testFlag(flag)) << flag;
    EXPECT_TRUE(toolbar.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(toolbar.styleSheet(), look::goldButton() + look::tooltipFrame());

    EXPECT_TRUE(state.windows.straForm->isVisible());
    EXPECT_TRUE(strip().isVisible());
    EXPECT_EQ(strip().pos(), QPoint(0, toolbar.height()));
    for (QDialog* window : lowerWindows())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();

    // The browser shows every champion once opened but has built no card yet; the lineup list is
    // empty and has fetched nothing.
    EXPECT_EQ(state.browser.heroItems.size(), state.data.catalogue.chess.size());
    EXPECT_EQ(table(browser(), "tabHero").rowCount(), 0);
    EXPECT_EQ(table(lineupList(), "tabZhengR").rowCount(), 0);
    EXPECT_TRUE(m_mirror.requests().empty());
}

TEST_F(MainToolbarTest, ButtonsInOrderWithTheirTexts)
{
    auto* layout = state.windows.mainWindow->findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->spacing(), 10);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 1, 0));
    EXPECT_EQ(layout->parentWidget()->objectName(), QStringLiteral("centralwidget"));

    const std::vector<std::pair<const char*, QString>> expected = {
        {"bt_zdlb", QStringLiteral("自动列表")}, {"bt_gfzr", QStringLiteral("官方阵容")},
        {"bt_yx", QStringLiteral("英雄")},       {"bt_zb", QStringLiteral("装备")},
        {"bt_ds", QStringLiteral("打赏")},       {"bt_gb", QStringLiteral("关闭")}};
    ASSERT_EQ(layout->count(), int(expected.size()));
    for (int i = 0; i < layout->count(); ++i) {
        auto* shown = qobject_cast<QPushButton*>(layout->itemAt(i)->widget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->objectName(), QString::fromLatin1(expected[size_t(i)].first));
        EXPECT_EQ(shown->text(), expected[size_t(i)].second);
        EXPECT_FALSE(shown->isDefault());
        EXPECT_FALSE(shown->autoDefault());
        EXPECT_FALSE(shown->isFlat());
        EXPECT_EQ(shown->toolTip().isEmpty(), i != 0);
    }
    EXPECT_EQ(button("bt_zdlb").toolTip(),
              QStringLiteral("<b>提示:</b><br>1.支持多选和Ctrl+A全选,选中多个后可以按Del键删除<br>2.双击删除指定英雄<br>"
                             "3.点击英雄左上方的灯泡可以暂时不点它"));
}

// Each lower window opens at the left edge: under the strip when it is shown, else under the
// toolbar; the browser always goes under the strip and shows it.
QDialog& lineupList(ShellWindows& windows) { return *windows.squadList; }
QDialog& championBrowser(ShellWindows& windows) { return *windows.heroForm; }
QDialog& itemGrid(ShellWindows& windows) { return *windows.equipForm; }

struct Placement {
    const char* button;
    QDialog& (*window)(ShellWindows&);
    bool stripShown;
    bool underStripAnyway;
};

void PrintTo(const Placement& p, std::ostream* out)
{
    *out << p.button << (p.stripShown ? " with the strip" : " without the strip");
}

class PlacementTest : public MainToolbarTest, public testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, OpensAtItsPlaceAndHidesTheOtherTwo)
{
    const Placement& p = GetParam();
    if (!p.stripShown)
        click("bt_zdlb");
    ASSERT_EQ(strip().isVisible(), p.stripShown);
    // Another lower window is open first, so that the opening has something to hide.
    click(p.button == std::string("bt_zb") ? "bt_gfzr" : "bt_zb");

    click(p.button);
    QDialog& window = p.window(state.windows);
    const bool underTheStrip = p.stripShown || p.underStripAnyway;
    expectOnlyOpen(window, underTheStrip ? underStrip() : underToolbar());
    EXPECT_EQ(strip().isVisible(), underTheStrip);

    click(p.button);
    for (QDialog* lower : lowerWindows())
        EXPECT_FALSE(lower->isVisible());
    EXPECT_EQ(strip().isVisible(), underTheStrip);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PlacementTest,
    testing::Values(Placement{"bt_gfzr", lineupList, true, false},
                    Placement{"bt_gfzr", lineupList, false, false},
                    Placement{"bt_yx", championBrowser, true, true},
                    Placement{"bt_yx", championBrowser, false, true},
                    Placement{"bt_zb", itemGrid, true, false},
                    Placement{"bt_zb", itemGrid, false, false}),
    [](const testing::TestParamInfo<Placement>& param) {
        return std::string(param.param.button) + (param.param.stripShown ? "_withStrip" : "_withoutStrip");
    });

TEST_F(MainToolbarTest, OpeningOneLowerWindowHidesTheOthers)
{
    // Round the three windows one way, then the other way.
    const std::pair<const char*, QDialog*> openings[] = {
        {"bt_gfzr", &lineupList()}, {"bt_yx", &browser()}, {"bt_zb", &itemGrid()},
        {"bt_gfzr", &lineupList()}, {"bt_zb", &itemGrid()}, {"bt_yx", &browser()}};
    for (const auto& [name, window] : openings) {
        click(name);
        expectOnlyOpen(*window, underStrip());
    }
}

TEST_F(MainToolbarTest, HidingTheStripMovesOnlyTheOpenWindowUpAndShowingItMovesAllThreeDown)
{
    click("bt_yx");
    lineupList().move(0, 300);
    itemGrid().move(0, 400);

    click("bt_zdlb");
    EXPECT_FALSE(strip().isVisible());
    EXPECT_EQ(browser().pos(), QPoint(0, underToolbar()));
    EXPECT_EQ(lineupList().pos(), QPoint(0, 300));
    EXPECT_EQ(itemGrid().pos(), QPoint(0, 400));

    click("bt_zdlb");
    EXPECT_TRUE(strip().isVisible());
    for (QDialog* lower : lowerWindows())
        EXPECT_EQ(lower->pos(), QPoint(0, underStrip())) << lower->objectName().toStdString();
    EXPECT_TRUE(browser().isVisible());
    EXPECT_FALSE(lineupList().isVisible());
    EXPECT_FALSE(itemGrid().isVisible());
}

TEST_F(MainToolbarTest, TheBrowserEmptiedByAFilterShowsEveryChampionWhenOpenedAgain)
{
    click("bt_yx");
    QRadioButton& fiveCoins = radio(QStringLiteral("5金币"));
    QTest::mouseClick(&fiveCoins, Qt::LeftButton);
    ASSERT_EQ(table(browser(), "tabHero").rowCount(), 0);

    click("bt_yx");
    click("bt_yx");
    EXPECT_EQ(table(browser(), "tabHero").rowCount(), 2);
    EXPECT_EQ(state.browser.heroItems.size(), state.data.catalogue.chess.size());
    EXPECT_TRUE(fiveCoins.isChecked());
}

TEST_F(MainToolbarTest, TheBrowserIsNotRefilledWhenItHasRows)
{
    click("bt_yx");
    QTest::mouseClick(&radio(QStringLiteral("2金币")), Qt::LeftButton);
    ASSERT_EQ(state.browser.heroItems.size(), 1u);

    click("bt_yx");
    click("bt_yx");
    EXPECT_EQ(state.browser.heroItems.size(), 1u);
    EXPECT_EQ(table(browser(), "tabHero").rowCount(), 1);
}

TEST_F(MainToolbarTest, TheLineupListFetchesItsGuidesAtTheFirstOpeningOnly)
{
    std::atomic<int> fetchesWhileDisabled{0};
    QPushButton* lineupButton = &button("bt_gfzr");
    // The guides come in the background; the button stays disabled until all are in.
    m_mirror.setRequestObserver([&](const MirrorRequest&) {
        if (!lineupButton->isEnabled())
            ++fetchesWhileDisabled;
    });

    press("bt_gfzr");
    EXPECT_EQ(table(lineupList(), "tabZhengR").rowCount(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lineupButton->isEnabled(); }, 10000));
    EXPECT_EQ(m_mirror.requests().size(), 2u);
    EXPECT_EQ(fetchesWhileDisabled.load(), 2);

    m_mirror.clearRequests();
    click("bt_gfzr");
    click("bt_gfzr");
    EXPECT_TRUE(lineupList().isVisible());
    EXPECT_TRUE(lineupButton->isEnabled());
    EXPECT_EQ(table(lineupList(), "tabZhengR").rowCount(), 2);
    EXPECT_TRUE(m_mirror.requests().empty());
    m_mirror.setRequestObserver({});
}

TEST_F(MainToolbarTest, ItsButtonsAreBoldItTakesNoFocusAndEscapeLeavesItShown)
{
    QMainWindow& toolbar = *state.windows.mainWindow;
    QPushButton& first = button("bt_zdlb");
    first.ensurePolished();
    EXPECT_EQ(first.font().weight(), QFont::Bold);
    EXPECT_TRUE(toolbar.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(toolbar.windowType(), Qt::Window); // not a tool window: it has the task-bar entry
    EXPECT_TRUE(toolbar.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(toolbar.testAttribute(Qt::WA_AlwaysShowToolTips)); // the tooltip of bt_zdlb
    QTest::keyClick(&toolbar, Qt::Key_Escape);
    QTest::keyClick(&first, Qt::Key_Escape);
    EXPECT_TRUE(toolbar.isVisible());
}

TEST_F(MainToolbarTest, TheOverlayAnswersClicksWhileTheGuidesLoad)
{
    MirrorFault held;
    held.held = true;
    for (const char* id : {"101", "102"})
        m_mirror.setFault(std::string("/act/a2016Activity/data/ProdDetail_66_") + id + ".js", held);
    QPushButton* lineupButton = &button("bt_gfzr");

    press("bt_gfzr");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_mirror.heldCount() == 1; }, 10000));
    EXPECT_FALSE(lineupButton->isEnabled());
    EXPECT_TRUE(lineupList().isVisible());

    // Meanwhile the other buttons work, each at once.
    click("bt_zb");
    EXPECT_TRUE(itemGrid().isVisible());
    EXPECT_FALSE(lineupList().isVisible());
    EXPECT_TRUE(button("bt_zb").isEnabled());
    click("bt_zdlb");
    EXPECT_FALSE(state.windows.zdlistForm->isVisible());
    EXPECT_FALSE(lineupButton->isEnabled());
    // A click on the disabled button does nothing.
    press("bt_gfzr");
    EXPECT_FALSE(lineupList().isVisible());

    m_mirror.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lineupButton->isEnabled(); }, 10000));
    EXPECT_EQ(m_mirror.requests().size(), 2u);
    EXPECT_EQ(state.guides.strategyS.size(), 2u);
    click("bt_gfzr");
    EXPECT_TRUE(lineupList().isVisible());
    EXPECT_EQ(m_mirror.requests().size(), 2u);
}

TEST_F(MainToolbarTest, EveryClickWritesItsLineAndLeavesTheButtonEnabled)
{
    const std::vector<std::pair<const char*, std::string>> buttons = {
        {"bt_ds", "单击了 打赏"}, {"bt_yx", "单击了 英雄"}, {"bt_zb", "单击了 装备"}, {"bt_zdlb", "单击了 自动列表"}};
    for (const auto& [name, line] : buttons) {
        LogCapture log;
        click(name);
        EXPECT_EQ(log.lines(), Names{line});
        EXPECT_TRUE(button(name).isEnabled());
    }
}

TEST_F(MainToolbarTest, TheDonateButtonChangesNothing)
{
    click("bt_zb");
    const QPoint gridAt = itemGrid().pos();
    click("bt_ds");
    expectOnlyOpen(itemGrid(), gridAt.y());
    EXPECT_TRUE(strip().isVisible());
}

TEST_F(MainToolbarTest, ADoubleClickInTheOpenBrowserPutsTheChampionOnTheStrip)
{
    click("bt_yx");
    QTableWidget& cards = table(browser(), "tabHero");
    QWidget* card = cards.cellWidget(0, 2)->findChild<QLabel*>();
    ASSERT_NE(card, nullptr);
    // What the window system delivers for a double-click: a click, then the double-click.
    QTest::mouseClick(card, Qt::LeftButton);
    QTest::mouseDClick(card, Qt::LeftButton);

    EXPECT_EQ(m_engine->chessCopy(), Names{"劫"});
    QTableWidget& stripTable = table(strip(), "tabZDlist");
    ASSERT_EQ(stripTable.columnCount(), 1);
    EXPECT_TRUE(stripTable.cellWidget(0, 0)->findChild<QCheckBox*>(QStringLiteral("qkBts"))->isChecked());
}

// The close button: the wanted list replaces the saved one unless it is empty, in the locale's
// code page when every name fits it, else in UTF-8 after a byte-order mark with a log line; a list
// that cannot be written is said in the log. The event loop ends with 0 either way and the click's
// line comes after the quit was asked for.
struct CloseCase {
    const char* what;
    const char* locale;
    Names wanted;
    std::optional<std::string> savedBefore; // nothing: a folder stands in the file's place
    std::optional<std::string> savedAfter;
    Names logLines;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << c.what;
}

class CloseTest : public MainToolbarTest, public testing::WithParamInterface<CloseCase> {
protected:
    ~CloseTest() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

TEST_P(CloseTest, SavesTheWantedListAndEndsTheEventLoopWithZero)
{
    const CloseCase& c = GetParam();
    const std::filesystem::path saved = m_dir.path() / "data/zdlist.ini";
    if (c.savedBefore)
        m_dir.write("data/zdlist.ini", *c.savedBefore);
    else
        m_dir.write("data/zdlist.ini/kept", "");
    m_engine->setChess(c.wanted);
    ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr);

    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    QTimer::singleShot(0, &button("bt_gb"), [this] { click("bt_gb"); });
    LogCapture log;
    const int status = QApplication::exec();
    EXPECT_EQ(log.lines(), c.logLines);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(quitting.count(), 1);
    if (c.savedAfter)
        EXPECT_EQ(readFile(saved), *c.savedAfter);
    else
        EXPECT_TRUE(std::filesystem::exists(saved / "kept"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "data/zdlist.ini.tmp"));
    EXPECT_TRUE(button("bt_gb").isEnabled());
}

const std::string clicked = "单击了 关闭";

INSTANTIATE_TEST_SUITE_P(
    WantedLists, CloseTest,
    testing::Values(
        CloseCase{"nonEmpty", "C.UTF-8", {"阿狸", "劫"}, "亚索 ", "阿狸 劫 ", {clicked}},
        CloseCase{"empty", "C.UTF-8", {}, "亚索 ", "亚索 ", {clicked}},
        // ASCII is the code page of the C locale: Chinese names have no place in it.
        CloseCase{"namesOutsideTheCodePage", "C", {"阿狸", "劫"}, "亚索 ", "\xEF\xBB\xBF阿狸 劫 ",
                  {"自动列表以UTF-8保存 系统代码页写不下其中的名字 data/zdlist.ini", clicked}},
        CloseCase{"namesInsideTheCodePage", "C", {"Ahri", "Zed"}, "亚索 ", "Ahri Zed ", {clicked}},
        CloseCase{"notWritable", "C.UTF-8", {"阿狸"}, std::nullopt, std::nullopt,
                  {"自动列表没有保存 无法写入 data/zdlist.ini", clicked}}),
    [](const testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.what); });

// The overlay moved, remembered, locked, faded and hidden: the toolbar dragged by a gap between
// its buttons takes the strip and the lower windows along, and the stacking rules hold from its
// new place.
class MovedToolbarTest : public MainToolbarTest {
protected:
    QPoint gap()
    {
        const std::optional<QPoint> found = gapBetweenButtons(*state.windows.mainWindow);
        EXPECT_TRUE(found) << "the toolbar's buttons leave no gap to drag it by";
        return found.value_or(QPoint(0, 0));
    }

    void drag(QPoint distance) { dragToolbar(*state.windows.mainWindow, gap(), distance); }

    QPoint corner() const { return state.windows.mainWindow->pos(); }
    QPoint underToolbarAt() const { return corner() + QPoint(0, underToolbar()); }
    QPoint underStripAt() const { return corner() + QPoint(0, underStrip()); }
};

TEST_F(MovedToolbarTest, TheStripFollowsADragAndTheLowerWindowsOpenByTheRulesFromTheNewPlace)
{
    drag({300, 200});
    EXPECT_EQ(corner(), QPoint(300, 200));
    EXPECT_EQ(strip().pos(), underToolbarAt());

    click("bt_yx");
    EXPECT_EQ(browser().pos(), underStripAt());
    click("bt_zb");
    EXPECT_EQ(itemGrid().pos(), underStripAt());
    EXPECT_FALSE(browser().isVisible());
    click("bt_gfzr");
    EXPECT_EQ(lineupList().pos(), underStripAt());
    EXPECT_FALSE(itemGrid().isVisible());

    // With the strip hidden the open window moves up under the toolbar, and the next opening
    // goes there too.
    click("bt_zdlb");
    EXPECT_EQ(lineupList().pos(), underToolbarAt());
    click("bt_zb");
    EXPECT_EQ(itemGrid().pos(), underToolbarAt());
}

// Dragged far past each edge and corner, the toolbar stops at the screen's edges with every button
// in sight, and every window opened from there is wholly on the screen: moved in at the right edge,
// above the toolbar at the foot of the screen.
TEST_F(MovedToolbarTest, DragsStopAtTheScreensEdgesAndEveryWindowOpensWhollyOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint farDrags[] = {{-3000, 0}, {3000, 0}, {0, 3000}, {0, -3000},
                               {-3000, -3000}, {3000, -3000}, {3000, 3000}, {-3000, 3000}};
    for (const QPoint distance : farDrags) {
        const std::string step = "dragged by " + std::to_string(distance.x()) + "," + std::to_string(distance.y());
        drag(distance);
        const QRect toolbar = state.windows.mainWindow->frameGeometry();
        EXPECT_TRUE(screen.contains(toolbar)) << step;
        if (distance.x() > 0)
            EXPECT_EQ(toolbar.right(), screen.right()) << step;
        if (distance.y() > 0)
            EXPECT_EQ(toolbar.bottom(), screen.bottom()) << step;
        for (const char* name : {"bt_yx", "bt_zb", "bt_gfzr", "bt_zdlb", "bt_zb", "bt_zdlb"}) {
            click(name);
            for (QDialog* window : {&strip(), &lineupList(), &browser(), &itemGrid()})
                if (window->isVisible())
                    EXPECT_TRUE(screen.contains(window->frameGeometry()))
                        << step << ", " << name << ": " << window->objectName().toStdString();
        }
        click("bt_zb"); // closed before the next drag
    }
}

TEST_F(MovedToolbarTest, AtTheScreensFootTheStripAndTheWindowsOpenAboveTheToolbar)
{
    drag({0, 3000});
    EXPECT_EQ(strip().frameGeometry().bottom() + 1, corner().y());
    click("bt_gfzr");
    // Over the strip's 18 pixels that face away from the toolbar.
    EXPECT_EQ(lineupList().frameGeometry().bottom() + 1, strip().y() + 18);
}

// Shown again by the toggle key, the strip and the open window still go where the rules put them
// at every drag, never at the drag's distance from the screen's corner.
TEST_F(MovedToolbarTest, AfterTheToggleKeyEveryDragPlacesTheWindowsByTheRules)
{
    click("bt_yx");
    OverlayToggle toggle;
    toggle.toggle();
    toggle.toggle();
    for (int i = 0; i < 20; ++i) {
        const std::string step = "drag " + std::to_string(i);
        drag({i % 2 ? -70 : 90, i % 3 ? 30 : -20});
        EXPECT_EQ(strip().pos(), underToolbarAt()) << step;
        EXPECT_EQ(browser().pos(), underStripAt()) << step;
        if (i == 9) {
            toggle.toggle();
            toggle.toggle();
        }
    }
}

TEST_F(MovedToolbarTest, OpenWindowsMoveAlongAndKeepTheirPlaceUnderTheToolbar)
{
    click("bt_yx");
    ASSERT_TRUE(browser().isVisible());
    drag({150, 60});
    drag({-50, 300});
    EXPECT_EQ(corner(), QPoint(100, 360));
    EXPECT_EQ(strip().pos(), underToolbarAt());
    EXPECT_EQ(browser().pos(), underStripAt());
}

TEST_F(MovedToolbarTest, APressOnAButtonDoesNotDrag)
{
    QPushButton& donate = button("bt_ds");
    dragToolbar(*state.windows.mainWindow, donate.geometry().center(), {200, 200});
    EXPECT_EQ(corner(), QPoint(0, 0));
    EXPECT_EQ(strip().pos(), underToolbarAt());
}

TEST_F(MovedToolbarTest, TheStrategyToolbarIsDraggedOnItsOwn)
{
    QDialog& strategy = *state.windows.straForm;
    const QPoint before = strategy.pos();
    const std::optional<QPoint> at = gapBetweenButtons(strategy);
    ASSERT_TRUE(at) << "the strategy toolbar's buttons leave no gap to drag it by";
    dragToolbar(strategy, *at, {-400, 100});
    EXPECT_EQ(strategy.pos(), before + QPoint(-400, 100));
    EXPECT_EQ(corner(), QPoint(0, 0));
    EXPECT_EQ(strip().pos(), underToolbarAt());
}

// Start-up with the layout the settings give.
class LaidOutStartUpTest : public StartUpTest {
protected:
    static Names layoutLines(LogCapture& log)
    {
        Names found;
        for (const std::string& line : log.lines())
            if (line.starts_with("布局"))
                found.push_back(line);
        return found;
    }

    // Start-up with a layout that differs from the built-in one as the call sets it.
    void buildWith(const std::function<void(OverlayLayout&)>& set)
    {
        set(state.layout);
        build([this]() -> AutoOPlayingChess& { return createEngine(); });
    }
};

TEST_F(LaidOutStartUpTest, SavedPositionsPlaceBothToolbarsAndTheStripFollows)
{
    LogCapture log;
    buildWith([](OverlayLayout& l) { l.toolbarAt = QPoint(200, 600); l.strategyAt = QPoint(700, 30); });
    EXPECT_EQ(state.windows.mainWindow->pos(), QPoint(200, 600));
    EXPECT_EQ(state.windows.zdlistForm->pos(), QPoint(200, 600 + state.windows.mainWindow->height()));
    EXPECT_EQ(state.windows.straForm->pos(), QPoint(700, 30));
    EXPECT_EQ(layoutLines(log), Names{});
}

TEST_F(LaidOutStartUpTest, APositionOffTheScreenIsBroughtWhollyOntoItWithOneLogLineEach)
{
    LogCapture log;
    // The screen is 1920x1080: the toolbar would start right of it, the strategy toolbar above it.
    buildWith([](OverlayLayout& l) { l.toolbarAt = QPoint(1920, 0); l.strategyAt = QPoint(0, -100); });
    const int right = 1920 - state.windows.mainWindow->width();
    EXPECT_EQ(state.windows.mainWindow->pos(), QPoint(right, 0));
    EXPECT_EQ(state.windows.straForm->pos(), QPoint(0, 0));
    EXPECT_EQ(layoutLines(log), (Names{"布局位置不完全在屏幕上 [layout] toolbar=1920,0 改用 " + std::to_string(right) + ",0",
                                  "布局位置不完全在屏幕上 [layout] strategy=0,-100 改用 0,0"}));
}

TEST_F(LaidOutStartUpTest, APositionPartlyOnTheScreenComesWhollyOntoIt)
{
    LogCapture log;
    buildWith([](OverlayLayout& l) { l.toolbarAt = QPoint(1900, 1070); });
    const QSize size = state.windows.mainWindow->size();
    EXPECT_EQ(state.windows.mainWindow->pos(), QPoint(1920 - size.width(), 1080 - size.height()));
    EXPECT_EQ(layoutLines(log).size(), 1u);
}

TEST_F(LaidOutStartUpTest, LockedToolbarsStayPut)
{
    buildWith([](OverlayLayout& l) { l.locked = true; });
    const std::optional<QPoint> at = gapBetweenButtons(*state.windows.mainWindow);
    ASSERT_TRUE(at);
    dragToolbar(*state.windows.mainWindow, *at, {300, 300});
    EXPECT_EQ(state.windows.mainWindow->pos(), QPoint(0, 0));
    const std::optional<QPoint> strategyAt = gapBetweenButtons(*state.windows.straForm);
    ASSERT_TRUE(strategyAt);
    dragToolbar(*state.windows.straForm, *strategyAt, {-300, 300});
    EXPECT_EQ(state.windows.straForm->pos(), QPoint(1920 - state.windows.straForm->width(), 0));
}

TEST_F(LaidOutStartUpTest, EveryWindowTakesTheOpacityTheLaterOnesToo)
{
    buildWith([](OverlayLayout& l) { l.opacity = 0.5; });
    QPushButton* browserButton = state.windows.mainWindow->findChild<QPushButton*>(QStringLiteral("bt_yx"));
    QTest::mouseClick(browserButton, Qt::LeftButton);
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        ++shown;
        // Kept as an 8-bit alpha.
        EXPECT_NEAR(window->windowOpacity(), 0.5, 1.0 / 255) << window->objectName().toStdString();
    }
    EXPECT_EQ(shown, 4); // both toolbars, the strip and the browser
}

TEST_F(MovedToolbarTest, CloseWritesBothPositionsIntoTheSettingsKeepingTheRest)
{
    m_dir.write("zandrel.ini", "; hand-written, keep me\n[hosts]\nsite=http://127.0.0.1:1 ; mirror\n");
    drag({40, 500});
    QTimer::singleShot(0, &button("bt_gb"), [this] { click("bt_gb"); });
    LogCapture log;
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(readFile(m_dir.path() / "zandrel.ini"), "; hand-written, keep me\n[hosts]\nsite=http://127.0.0.1:1 ; mirror\n"
                                                      "\n[layout]\ntoolbar=40,500\nstrategy=" +
                                                          std::to_string(1920 - state.windows.straForm->width()) + ",0\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "zandrel.ini.tmp"));
}

// The toggle key's work: every visible window goes, and exactly those come back.
TEST_F(MainToolbarTest, TheToggleHidesWhatIsShownAndBringsBackExactlyThat)
{
    click("bt_zb");
    const std::vector<QWidget*> shown{state.windows.mainWindow.get(), state.windows.straForm.get(), &strip(), &itemGrid()};
    for (QWidget* window : shown)
        ASSERT_TRUE(window->isVisible());

    OverlayToggle toggle;
    toggle.toggle();
    EXPECT_TRUE(toggle.hidden());
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();

    toggle.toggle();
    EXPECT_FALSE(toggle.hidden());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const bool wasShown = std::find(shown.begin(), shown.end(), window) != shown.end();
        EXPECT_EQ(window->isVisible(), wasShown) << window->objectName().toStdString();
    }
    EXPECT_EQ(itemGrid().pos(), QPoint(0, underStrip()));
}

} // namespace

namespace {

QWidget* downloadProgressWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("downloadProgress") && !window->isHidden())
            return window;
    return nullptr;
}

// The offscreen platform activates every window it shows, so the focus itself is left to a test
// under a window manager; here the window asks never to be activated.
TEST(DownloadProgressWindow, ShowsTheCountOnTopAndAsksNeverToTakeTheFocus)
{
    {
        DownloadProgress progress;
        EXPECT_EQ(downloadProgressWindow(), nullptr); // nothing before the first count
        progress.show(0, 186);
        progress.show(3, 186);
        QWidget* window = downloadProgressWindow();
        ASSERT_NE(window, nullptr);
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        for (const Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus})
            EXPECT_TRUE(flags.testFlag(flag)) << flag;
        EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
        auto* text = window->findChild<QLabel*>(QStringLiteral("progressText"));
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("progressBar"));
        ASSERT_TRUE(text && bar);
        EXPECT_EQ(text->text(), QStringLiteral("正在更新图片 3/186"));
        EXPECT_EQ(bar->maximum(), 186);
        EXPECT_EQ(bar->value(), 3);
        progress.show(186, 186);
        EXPECT_EQ(text->text(), QStringLiteral("正在更新图片 186/186"));
    }
    EXPECT_EQ(downloadProgressWindow(), nullptr);
}

// A first start shows the window from its first request, naming the program, before the count of
// pictures is known; at every text the window stands centred at the size that text gives it.
TEST(DownloadProgressWindow, SaysTheProgramIsUpdatingUntilTheCountIsKnownCentred)
{
    DownloadProgress progress;
    progress.showStarting();
    QWidget* window = downloadProgressWindow();
    ASSERT_NE(window, nullptr);
    auto* text = window->findChild<QLabel*>(QStringLiteral("progressText"));
    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    ASSERT_TRUE(text && bar);
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    const auto expectCentred = [&](const char* when) {
        const QRect placed = window->frameGeometry();
        EXPECT_LE(std::abs(placed.center().x() - centre.x()), 1) << when;
        EXPECT_LE(std::abs(placed.center().y() - centre.y()), 1) << when;
        EXPECT_GE(placed.width(), text->sizeHint().width()) << when;
    };
    EXPECT_EQ(text->text(), QStringLiteral("Zandrel 正在更新数据"));
    EXPECT_EQ(bar->maximum(), 0); // busy: no count yet
    expectCentred("before the count");
    progress.show(12345, 67890);
    EXPECT_EQ(text->text(), QStringLiteral("正在更新图片 12345/67890"));
    expectCentred("with the count");
}

} // namespace
