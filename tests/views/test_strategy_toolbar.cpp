// The strategy toolbar and the placement of the guide panels on a 1920x1080 screen: the toggle
// test, the hide matrix, both positions, and confirm-auto with a real engine and strip.

#include "shell/build_windows.h"
#include "shell/overlay_toggle.h"
#include "views/panels/guide_panel.h"
#include "views/strategy_toolbar.h"

#include "autobuy/steady_clock.h"
#include "views/auto_list_strip.h"
#include "views/lineup_list.h"
#include "views/looks.h"
#include "shell/shell_state.h"

#include "catalogue_builder.h"
#include "log_capture.h"
#include "named_child.h"
#include "seam_fakes.h"
#include "simulated_engine.h"
#include "toolbar_drag_driver.h"
#include "working_directory.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QScrollBar>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace {

using json = nlohmann::ordered_json;
// The four panel kinds, by their slots among the open guide panels.
enum Slot { Early, Rhythm, Items, Board };
constexpr Slot AllSlots[] = {Early, Rhythm, Items, Board};
constexpr std::unique_ptr<QDialog> GuidePanels::*SlotMembers[] = {
    &GuidePanels::zqgdFrom, &GuidePanels::spjzFrom, &GuidePanels::zbfxFrom, &GuidePanels::zrzwFrom};

json member(const std::string& heroId, const std::string& location, const std::string& equipment = "")
{
    return {{"hero_id", heroId}, {"location", location}, {"equipment_id", equipment}};
}

// A guide as the data client delivers it: the given fields, every other optional field "".
Strategy guide(const json& given)
{
    json fields = json::object();
    for (const Strategy::Field& field : Strategy::fieldKeys) {
        const std::string key(field.key);
        fields[key] = given.contains(key) ? given[key] : json("");
    }
    return Strategy(std::move(fields));
}

// Every row of the early-transition panel, a long row of early champions and a full board.
Strategy fullGuide()
{
    json members = json::array(
        {member("1", "1,1", "1"), member("2", "2,3"), member("3", "3,5"), member("4", "4,7"), member("5", "1,4")});
    members[0]["isChosenHero"] = {{"job", "1"}};
    return guide({{"lineup_name", "满"}, {"hero_location", members}, {"early_heros", "1,2,3,4,5,6,7,8,9,10,11,12"},
        {"metaphase_heros", "3,4"}, {"hero_replace", json::array({{{"hero_id", "1"}, {"replace_heros", "5"}}})},
        {"replace_chosen_heros", "5"}, {"early_info", "前期过渡的说明文字"}, {"d_time", "六级搜牌"},
        {"equipment_info", "装备说明"}, {"location_info", "站位说明"}, {"enemy_info", "克制说明"}});
}

// Only the required fields: the early-transition panel leaves its optional rows out.
Strategy sparseGuide()
{
    return guide({{"lineup_name", "简"}, {"hero_location", json::array({member("2", "1,1")})}, {"early_info", "短"},
        {"d_time", "快"}});
}

class StrategyToolbar : public ::testing::Test {
public:
    void SetUp() override
    {
        for (int id = 1; id <= 12; ++id)
            state.data.catalogue.chess.push_back(
                numberedChampion(id, "英雄" + std::to_string(id), std::to_string(id % 5 + 1), "1", "1"));
        state.data.catalogue.job.emplace_back(json{{"jobId", "1"}, {"name", "职业"}, {"introduce", ""},
            {"alias", "j.png"}, {"level", {{"2", "效果"}}}, {"imagePath", ""}});
        state.data.catalogue.race.emplace_back(json{{"raceId", "1"}, {"name", "羁绊"}, {"introduce", ""},
            {"alias", "r.png"}, {"level", {{"2", "效果"}}}, {"imagePath", ""}});
        state.guides.strategyS.emplace_back(fullGuide());
        state.guides.strategyS.emplace_back(sparseGuide());

        buildToolbarStandIn(state, {500, 40});
        buildStrategyToolbar(state);
        state.windows.straForm->show();

        state.atpc = m_engine.get();

        // The strip reads the saved list from the working directory: an empty one here.
        m_workingDir.emplace(m_dir.path());
        buildAutoListStrip(state);
        state.windows.zdlistForm->show();
    }
    void TearDown() override { m_workingDir.reset(); }

    QPushButton* button(const char* objectName)
    {
        return &namedChild<QPushButton>(*state.windows.straForm, objectName);
    }
    void press(const char* objectName) { QTest::mouseClick(button(objectName), Qt::LeftButton); }

    QDialog* panel(Slot slot) { return (state.panels.*SlotMembers[slot]).get(); }
    bool visible(Slot slot) { return panel(slot) && panel(slot)->isVisible(); }

    std::set<Slot> visibleSlots()
    {
        std::set<Slot> shown;
        for (Slot slot : AllSlots)
            if (visible(slot))
                shown.insert(slot);
        return shown;
    }

    // Every kind built once and all four shown at once.
    void openAllFour()
    {
        tablistClick(state.guides, *state.windows.straForm, 0);
        press("bt_spjz");
        press("bt_zrzw");
        for (Slot slot : AllSlots)
            panel(slot)->show();
    }

    static int screenWidth() { return QGuiApplication::primaryScreen()->geometry().width(); }
    QPoint topPosition(Slot slot) { return {screenWidth() - panel(slot)->width(), state.windows.straForm->height()}; }
    QPoint stackedPosition()
    {
        return {screenWidth() - panel(Items)->width(), state.windows.straForm->height() + panel(Early)->height()};
    }

    std::vector<std::string> wanted() const { return m_engine->chessCopy(); }

    QTableWidget& strip() { return namedChild<QTableWidget>(*state.windows.zdlistForm, "tabZDlist"); }

    ShellState state;
    SteadyClock m_clock;
    LogLines m_log;
    SimulatedGameEngine m_engine{m_clock, m_log.sink()};
    TempDir m_dir;
    std::optional<WorkingDirectory> m_workingDir;
};

TEST_F(StrategyToolbar, SitsInTheTopRightCornerWithFiveGoldButtons)
{
    QDialog& toolbar = *state.windows.straForm;
    EXPECT_EQ(toolbar.objectName(), QStringLiteral("strategyForm"));
    // 40 px tall, unless the font at hand needs taller buttons.
    EXPECT_EQ(toolbar.size(), QSize(504, std::max(40, button("bt_zqgd")->sizeHint().height())));
    EXPECT_EQ(toolbar.pos(), QPoint(1920 - 504, 0));
    EXPECT_EQ(toolbar.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(toolbar.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(toolbar.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(toolbar.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(toolbar.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(toolbar.styleSheet(), look::goldButton());

    const char* names[] = {"bt_zqgd", "bt_spjz", "bt_zbfx", "bt_zrzw", "bt_qrzd"};
    const QString texts[] = {QStringLiteral("早期过渡"), QStringLiteral("搜牌节奏"), QStringLiteral("装备分析"),
        QStringLiteral("阵容站位"), QStringLiteral("确认自动")};
    int previousRight = -1;
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = button(names[i]);
        ASSERT_NE(b, nullptr) << names[i];
        EXPECT_EQ(b->text(), texts[i]);
        EXPECT_GT(b->x(), previousRight) << "buttons run left to right";
        previousRight = b->x() + b->width() - 1;
    }
}

TEST_F(StrategyToolbar, ButtonsDoNothingBeforeAGuideIsSelected)
{
    m_engine->setChess({"英雄5"});
    for (const char* name : {"bt_zqgd", "bt_spjz", "bt_zbfx", "bt_zrzw", "bt_qrzd"})
        press(name);
    for (Slot slot : AllSlots)
        EXPECT_EQ(panel(slot), nullptr);
    EXPECT_EQ(wanted(), (std::vector<std::string>{"英雄5"}));
}

struct MatrixRow {
    const char* trigger;
    std::function<void(StrategyToolbar&)> run;
    Slot builds;
    bool toggles; // a button: its own panel is hidden beforehand, or it would only close
    std::set<Slot> shownAfter;
    bool stacked; // placed below the early-transition panel instead of at the top
};

TEST_F(StrategyToolbar, EachOpeningHidesWhatTheMatrixSays)
{
    const MatrixRow rows[] = {
        {"早期过渡", [](StrategyToolbar& t) { t.press("bt_zqgd"); }, Early, true, {Early}, false},
        {"搜牌节奏", [](StrategyToolbar& t) { t.press("bt_spjz"); }, Rhythm, true, {Rhythm}, false},
        {"装备分析", [](StrategyToolbar& t) { t.press("bt_zbfx"); }, Items, true, {Items}, false},
        {"阵容站位", [](StrategyToolbar& t) { t.press("bt_zrzw"); }, Board, true, {Board}, false},
        {"row click, first call", [](StrategyToolbar& t) { showZaoQiGD(*t.state.windows.straForm, true); }, Early,
            false, {Early, Items}, false},
        {"row click, second call", [](StrategyToolbar& t) { showZhuangBeiFX(*t.state.windows.straForm, true); }, Items,
            false, {Early, Items}, true},
    };
    for (const MatrixRow& row : rows) {
        SCOPED_TRACE(row.trigger);
        openAllFour();
        if (row.toggles)
            panel(row.builds)->hide();
        std::map<Slot, QPointer<QDialog>> before;
        for (Slot slot : AllSlots)
            before[slot] = panel(slot);

        row.run(*this);

        EXPECT_EQ(visibleSlots(), row.shownAfter);
        EXPECT_TRUE(before[row.builds].isNull()) << "the replaced panel is destroyed";
        for (Slot slot : AllSlots) {
            if (slot != row.builds) {
                EXPECT_EQ(before[slot].data(), panel(slot)) << "only the opened kind is rebuilt";
            }
        }
        EXPECT_EQ(panel(row.builds)->pos(), row.stacked ? stackedPosition() : topPosition(row.builds));
    }
}

struct ToggleCase {
    const char* button;
    Slot slot;
};

TEST_F(StrategyToolbar, AButtonWhosePanelIsVisibleHidesOnlyThatPanel)
{
    const ToggleCase cases[] = {{"bt_zqgd", Early}, {"bt_spjz", Rhythm}, {"bt_zbfx", Items}, {"bt_zrzw", Board}};
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.button);
        openAllFour();
        const QPointer<QDialog> open = panel(c.slot);

        press(c.button);
        EXPECT_FALSE(open.isNull()) << "hiding keeps the panel in its slot";
        EXPECT_EQ(panel(c.slot), open.data());
        std::set<Slot> others(std::begin(AllSlots), std::end(AllSlots));
        others.erase(c.slot);
        EXPECT_EQ(visibleSlots(), others);

        // The third press opens it again, built anew.
        press(c.button);
        EXPECT_TRUE(open.isNull());
        EXPECT_EQ(visibleSlots(), std::set<Slot>{c.slot});
    }
}

TEST_F(StrategyToolbar, RowClickStacksItemAnalysisUnderTheEarlyPanelsActualHeight)
{
    std::vector<int> earlyHeights;
    for (int row : {0, 1, 0}) {
        SCOPED_TRACE(row);
        tablistClick(state.guides, *state.windows.straForm, row);
        ASSERT_EQ(visibleSlots(), (std::set<Slot>{Early, Items}));
        EXPECT_EQ(panel(Early)->pos(), topPosition(Early));
        EXPECT_EQ(panel(Items)->pos(),
            QPoint(1920 - panel(Items)->width(), state.windows.straForm->height() + panel(Early)->height()));
        earlyHeights.push_back(panel(Early)->height());
    }
    // The two guides give early-transition panels of different heights, or the test proves little.
    EXPECT_NE(earlyHeights[0], earlyHeights[1]);
    EXPECT_EQ(earlyHeights[0], earlyHeights[2]);
}

TEST_F(StrategyToolbar, EarlyTransitionButtonMovesItemAnalysisUp)
{
    tablistClick(state.guides, *state.windows.straForm, 0);
    ASSERT_GT(panel(Items)->y(), state.windows.straForm->height());

    press("bt_zqgd");
    EXPECT_EQ(visibleSlots(), std::set<Slot>{Items});
    EXPECT_EQ(panel(Items)->pos(), topPosition(Items));

    // Also a hidden item-analysis panel goes up.
    tablistClick(state.guides, *state.windows.straForm, 1);
    press("bt_zbfx");
    ASSERT_EQ(visibleSlots(), std::set<Slot>{Early});
    press("bt_zqgd");
    EXPECT_TRUE(visibleSlots().empty());
    EXPECT_EQ(panel(Items)->pos(), topPosition(Items));
}

TEST_F(StrategyToolbar, EarlyTransitionToggleWithoutAnItemPanelOnlyHides)
{
    state.guides.dangqianData = &*state.guides.strategyS[1];
    press("bt_zqgd");
    ASSERT_EQ(visibleSlots(), std::set<Slot>{Early});
    press("bt_zqgd");
    EXPECT_TRUE(visibleSlots().empty());
    EXPECT_EQ(panel(Items), nullptr);
}

TEST_F(StrategyToolbar, PanelsOfEveryWidthEndAtTheRightScreenEdge)
{
    std::set<int> widths;
    for (const char* name : {"bt_zqgd", "bt_spjz", "bt_zbfx", "bt_zrzw"}) {
        for (int row : {0, 1}) {
            state.guides.dangqianData = &*state.guides.strategyS[row];
            press(name);
            for (Slot slot : visibleSlots()) {
                EXPECT_EQ(panel(slot)->frameGeometry().right(), 1919) << name << " " << row;
                EXPECT_EQ(panel(slot)->y(), state.windows.straForm->height()) << name << " " << row;
                widths.insert(panel(slot)->width());
            }
            press(name); // closes it again
        }
    }
    tablistClick(state.guides, *state.windows.straForm, 0);
    EXPECT_EQ(panel(Early)->frameGeometry().right(), 1919);
    EXPECT_EQ(panel(Items)->frameGeometry().right(), 1919);
    EXPECT_GE(widths.size(), 2u) << "the panels should not all have one width";
}

TEST_F(StrategyToolbar, ConfirmAutoTakesTheMembersAndKeepsTheSkipList)
{
    Strategy withUnknown = guide({{"lineup_name", "混"},
        {"hero_location",
            json::array({member("3", "1,1"), member("999", "1,2"), member("1", "1,3"), member("3", "1,4")})},
        {"early_info", "e"}, {"d_time", "d"}});
    state.guides.strategyS.emplace_back(std::move(withUnknown));
    m_engine->setChess({"英雄1", "英雄5"});
    m_engine->Chess_bn_Add(0); // 英雄1 is set aside
    state.guides.dangqianData = &*state.guides.strategyS[2];

    LogCapture log;
    press("bt_qrzd");
    const std::string printed = log.text();

    const std::vector<std::string> expected{"英雄3", "英雄1", "英雄3"};
    EXPECT_EQ(wanted(), expected);
    EXPECT_EQ(m_engine->chess_bnCopy(), std::vector<std::string>{"英雄1"});
    EXPECT_NE(printed.find("目前的自动列表: ['英雄3', '英雄1', '英雄3']\n"), std::string::npos) << printed;

    // The strip shows the new list; the set-aside champion's bulb is off.
    ASSERT_EQ(strip().columnCount(), 3);
    for (int column = 0; column < 3; ++column) {
        QWidget* cell = strip().cellWidget(0, column);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(namedChild<QLabel>(*cell, "tp_qlb")
                        .toolTip()
                        .contains(QString::fromStdString(expected[size_t(column)]) + QStringLiteral("</h2>")));
        EXPECT_EQ(namedChild<QCheckBox>(*cell, "qkBts").isChecked(), expected[size_t(column)] != "英雄1");
    }
}

TEST_F(StrategyToolbar, ConfirmAutoWithNoMembersEmptiesListAndStrip)
{
    state.guides.strategyS.emplace_back(
        guide({{"lineup_name", "空"}, {"hero_location", json::array()}, {"early_info", "e"}, {"d_time", "d"}}));
    m_engine->setChess({"英雄1", "英雄2"});
    zdlistLoading(*state.windows.zdlistForm, wanted());
    ASSERT_EQ(strip().columnCount(), 2);
    state.guides.dangqianData = &*state.guides.strategyS[2];

    press("bt_qrzd");

    EXPECT_TRUE(wanted().empty());
    EXPECT_EQ(strip().columnCount(), 0);
}

TEST_F(StrategyToolbar, ConfirmAutoLeavesTheListAloneWithoutACatalogue)
{
    m_engine->setChess({"英雄1"});
    state.guides.dangqianData = &*state.guides.strategyS[0];
    state.data.catalogue.chess.clear();

    press("bt_qrzd");

    EXPECT_EQ(wanted(), std::vector<std::string>{"英雄1"});
}

// The toolbar dragged away from the corner: open panels go along, and every later opening hangs
// flush with the toolbar's right edge and under it, wherever it stands.
class MovedStrategyToolbar : public StrategyToolbar {
public:
    void drag(QPoint distance)
    {
        const std::optional<QPoint> gap = gapBetweenButtons(*state.windows.straForm);
        ASSERT_TRUE(gap) << "the buttons leave no gap to drag the toolbar by";
        dragToolbar(*state.windows.straForm, *gap, distance);
    }

    int rightEdge() const { return state.windows.straForm->x() + state.windows.straForm->width(); }
    int bottom() const { return state.windows.straForm->y() + state.windows.straForm->height(); }
    QRect frame(Slot slot) { return panel(slot)->geometry(); }
};

TEST_F(MovedStrategyToolbar, ARowClickPlacesBothPanelsFromTheMovedToolbar)
{
    drag({-700, 300});
    EXPECT_EQ(state.windows.straForm->pos(), QPoint(1920 - state.windows.straForm->width() - 700, 300));
    tablistClick(state.guides, *state.windows.straForm, 0);
    EXPECT_EQ(frame(Early).right() + 1, rightEdge());
    EXPECT_EQ(frame(Early).top(), bottom());
    EXPECT_EQ(frame(Items).right() + 1, rightEdge());
    EXPECT_EQ(frame(Items).top(), frame(Early).bottom() + 1);

    // Hiding the early-transition panel moves the item analysis up under the moved toolbar.
    press("bt_zqgd");
    EXPECT_EQ(frame(Items).topRight(), QPoint(rightEdge() - 1, bottom()));
}

TEST_F(MovedStrategyToolbar, OpenPanelsFollowADrag)
{
    tablistClick(state.guides, *state.windows.straForm, 0);
    const QPoint early = panel(Early)->pos();
    const QPoint items = panel(Items)->pos();
    drag({-250, 120});
    drag({-50, 30});
    EXPECT_EQ(panel(Early)->pos(), early + QPoint(-300, 150));
    EXPECT_EQ(panel(Items)->pos(), items + QPoint(-300, 150));
    EXPECT_EQ(frame(Early).right() + 1, rightEdge());
    EXPECT_EQ(frame(Early).top(), bottom());
}

TEST_F(MovedStrategyToolbar, PanelsOfEveryWidthEndFlushWithTheMovedToolbar)
{
    drag({-900, 500});
    tablistClick(state.guides, *state.windows.straForm, 0);
    for (const char* name : {"bt_spjz", "bt_zrzw", "bt_zbfx", "bt_zqgd"}) {
        press(name);
        const std::set<Slot> shown = visibleSlots();
        ASSERT_EQ(shown.size(), 1u) << name;
        const QRect placed = frame(*shown.begin());
        EXPECT_EQ(placed.right() + 1, rightEdge()) << name;
        EXPECT_EQ(placed.top(), bottom()) << name;
    }
}

// Far past every edge and corner: the drag stops where the toolbar touches the screen's edges.
const QPoint farDrags[] = {
    {-3000, 0}, {3000, 0}, {0, 3000}, {0, -3000}, {-3000, -3000}, {3000, -3000}, {3000, 3000}, {-3000, 3000}};

std::vector<QRect> shownPanels(const GuidePanels& panels)
{
    std::vector<QRect> shown;
    for (const QDialog* panel :
        {panels.zqgdFrom.get(), panels.zbfxFrom.get(), panels.spjzFrom.get(), panels.zrzwFrom.get()})
        if (panel && panel->isVisible())
            shown.push_back(panel->frameGeometry());
    return shown;
}

// Every shown panel wholly on the screen, and none over another.
void expectPanelsOnScreenApart(const GuidePanels& panels, const std::string& step)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const std::vector<QRect> shown = shownPanels(panels);
    EXPECT_FALSE(shown.empty()) << step;
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(screen.contains(shown[i])) << step << ": panel " << i;
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].intersects(shown[j])) << step << ": panels " << i << " and " << j;
    }
}

TEST_F(MovedStrategyToolbar, DragsStopAtTheScreensEdgesAndThePanelsOpenWhollyOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const QPoint distance : farDrags) {
        const std::string step = "dragged by " + std::to_string(distance.x()) + "," + std::to_string(distance.y());
        drag(distance);
        const QRect toolbar = state.windows.straForm->frameGeometry();
        EXPECT_TRUE(screen.contains(toolbar)) << step;
        if (distance.x() != 0) {
            EXPECT_EQ(
                distance.x() < 0 ? toolbar.left() : toolbar.right(), distance.x() < 0 ? screen.left() : screen.right())
                << step;
        }
        if (distance.y() != 0) {
            EXPECT_EQ(
                distance.y() < 0 ? toolbar.top() : toolbar.bottom(), distance.y() < 0 ? screen.top() : screen.bottom())
                << step;
        }

        tablistClick(state.guides, *state.windows.straForm, 0);
        expectPanelsOnScreenApart(state.panels, step + ", row click");
        for (const char* name : {"bt_spjz", "bt_zrzw", "bt_zbfx"}) {
            press(name);
            expectPanelsOnScreenApart(state.panels, step + ", " + name);
        }
        press("bt_zbfx"); // closed again before the next drag
    }
}

// At the screen's foot the column opens above the toolbar, the item analysis above the early
// transition.
TEST_F(MovedStrategyToolbar, AtTheScreensFootThePanelsStackUpwards)
{
    drag({0, 3000});
    tablistClick(state.guides, *state.windows.straForm, 0);
    EXPECT_EQ(frame(Early).bottom() + 1, state.windows.straForm->y());
    EXPECT_EQ(frame(Items).bottom() + 1, frame(Early).top());
    EXPECT_EQ(frame(Early).right() + 1, rightEdge());
}

// A panel taller than the room beside the toolbar is capped there, and its column scrolls with
// the dark scroll bar.
TEST_F(MovedStrategyToolbar, APanelTallerThanTheRoomIsCappedAndScrolls)
{
    // An item analysis with a long text, its toolbar in the middle of the screen: the room below
    // is the larger one, and too small.
    std::string longText;
    for (int line = 0; line < 60; ++line)
        longText += "第" + std::to_string(line) + "行<br>";
    state.guides.strategyS.emplace_back(guide({{"lineup_name", "长"},
        {"hero_location", json::array({member("2", "1,1")})}, {"early_info", "短"}, {"equipment_info", longText}}));
    drag({0, 500});
    tablistClick(state.guides, *state.windows.straForm, 2);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int room = screen.bottom() + 1 - bottom();
    ASSERT_GE(room, state.windows.straForm->y()) << "the room below is the larger";
    auto& items = static_cast<GuidePanel&>(*panel(Items));
    ASSERT_GT(frame(Early).height() + items.contentHeight(), room) << "the fixture's guide fits below the toolbar";
    EXPECT_EQ(frame(Items).bottom(), screen.bottom());
    EXPECT_LT(items.height(), items.contentHeight());
    // Windows asks at every move and resize which size the window accepts: the capped one.
    EXPECT_EQ(QLayout::closestAcceptableSize(&items, items.size()), items.size());
    auto* scroll = items.findChild<QScrollArea*>(QStringLiteral("panelScroll"));
    ASSERT_NE(scroll, nullptr);
    QTest::qWait(20);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

// Shown again by the toggle key, the panels still go where the rules put them at every drag, never
// at the drag's distance from the screen's corner.
TEST_F(MovedStrategyToolbar, AfterTheToggleKeyEveryDragPlacesThePanelsByTheRules)
{
    tablistClick(state.guides, *state.windows.straForm, 0);
    OverlayToggle toggle;
    toggle.toggle();
    toggle.toggle();
    for (int i = 0; i < 20; ++i) {
        const std::string step = "drag " + std::to_string(i);
        drag({i % 2 ? -90 : 60, i % 3 ? 25 : -20});
        EXPECT_EQ(frame(Early).right() + 1, rightEdge()) << step;
        EXPECT_EQ(frame(Early).top(), bottom()) << step;
        EXPECT_EQ(frame(Items).right() + 1, rightEdge()) << step;
        EXPECT_EQ(frame(Items).top(), frame(Early).bottom() + 1) << step;
        if (i == 9) {
            toggle.toggle();
            toggle.toggle();
        }
    }
}

} // namespace
