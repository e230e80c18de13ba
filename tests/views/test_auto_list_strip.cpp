// The auto list strip with a real engine: its one-row invariant through adds from the browser,
// double-click removal, Delete with a selection and with Ctrl+A, ticking and unticking, redraws that
// leave the skip list alone, keys that do nothing, and the start-up load of the saved list.

#include "shell/build_windows.h"
#include "views/auto_list_strip.h"

#include "views/hero_browser.h"
#include "shell/shell_state.h"

#include "catalogue_builder.h"
#include "log_capture.h"
#include "named_child.h"
#include "seam_fakes.h"
#include "simulated_engine.h"
#include "virtual_clock.h"
#include "working_directory.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <optional>

namespace {

using Names = std::vector<std::string>;

// The catalogue's champions in browser order; the browser shows them four to a row.
const Names champions = {"阿狸", "亚索", "劫", "盖伦", "薇恩"};

// The strip under a stand-in toolbar, the champion browser that adds to it, and an engine on a
// simulated game that never shows a window, all in a temporary working directory.
class AutoListStripTest : public testing::Test {
protected:
    AutoListStripTest() : m_cwd(m_dir.path())
    {
        // The saved list is in the locale's code page; the names are Chinese.
        std::setlocale(LC_ALL, "C.UTF-8");
    }

    // Start-up's part, in its order: the browser, then the strip set up (with the load of the saved
    // list) and shown.
    void build()
    {
        buildBrowser();
        buildStrip();
    }

    void buildBrowser()
    {
        state.data.catalogue = oneTraitCatalogue(champions, {"1", "2", "3", "4", "5"});
        state.atpc = m_engine.get();
        buildToolbarStandIn(state, {500, 40});
        buildHeroBrowser(state);
        state.windows.heroForm->show(); // its cards are built when it opens
    }

    void buildStrip()
    {
        buildAutoListStrip(state);
        state.windows.zdlistForm->show();
    }

    QTableWidget& table() { return namedChild<QTableWidget>(*state.windows.zdlistForm, "tabZDlist"); }
    QTableWidget& heroTable() { return namedChild<QTableWidget>(*state.windows.heroForm, "tabHero"); }
    QWidget& cell(int column) { return *table().cellWidget(0, column); }
    QCheckBox& bulb(int column) { return namedChild<QCheckBox>(cell(column), "qkBts"); }

    // A double-click on the champion's card in the browser.
    void add(const std::string& name)
    {
        const auto at = std::find(champions.begin(), champions.end(), name) - champions.begin();
        double_click_Hero_Add(*state.windows.heroForm, heroTable().model()->index(int(at) / 4, int(at) % 4));
    }

    void addAll(const Names& names)
    {
        for (const std::string& name : names)
            add(name);
    }

    void doubleClickCard(int column)
    {
        QLabel* card = cell(column).findChild<QLabel*>(QStringLiteral("tp_qlb"));
        ASSERT_NE(card, nullptr);
        // What the window system delivers for a double-click: a click, then the double-click.
        QTest::mouseClick(card, Qt::LeftButton);
        QTest::mouseDClick(card, Qt::LeftButton);
    }

    void clickCell(int column, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect area = table().visualRect(table().model()->index(0, column));
        QTest::mouseClick(table().viewport(), Qt::LeftButton, modifiers, area.center());
    }

    void clickBulb(int column) { QTest::mouseClick(&bulb(column), Qt::LeftButton); }

    // The strip shows the wanted list as one row, column i for position i, and draws exactly the
    // names on the skip list unticked.
    void expectStripShows(const Names& wanted)
    {
        ASSERT_EQ(m_engine->chessCopy(), wanted);
        ASSERT_EQ(table().rowCount(), 1);
        ASSERT_EQ(table().columnCount(), int(wanted.size()));
        EXPECT_EQ(table().rowHeight(0), 52);
        const Names skipped = m_engine->chess_bnCopy();
        for (int i = 0; i < int(wanted.size()); ++i) {
            SCOPED_TRACE("column " + std::to_string(i));
            QLabel* card = cell(i).findChild<QLabel*>(QStringLiteral("tp_qlb"));
            ASSERT_NE(card, nullptr);
            EXPECT_TRUE(card->toolTip().contains(QString::fromStdString(wanted[size_t(i)]) + QStringLiteral("</h2>")));
            EXPECT_EQ(card->size(), QSize(50, 50));
            EXPECT_EQ(bulb(i).text(), QString(10, QLatin1Char(' ')) + QString::number(i));
            const bool setAside = std::count(skipped.begin(), skipped.end(), wanted[size_t(i)]) > 0;
            EXPECT_EQ(bulb(i).isChecked(), !setAside);
            EXPECT_EQ(table().columnWidth(i), 52);
        }
    }

    Names skipList() const { return m_engine->chess_bnCopy(); }

    TempDir m_dir;
    WorkingDirectory m_cwd;
    VirtualClock m_clock;
    SimulatedGameEngine m_engine{m_clock}; // outlives the windows of the state
    ShellState state;
};

TEST_F(AutoListStripTest, WithoutSavedListTheStripIsEmptyAndTheFirstAddGoesToColumnZero)
{
    build();
    EXPECT_EQ(table().rowCount(), 1);
    EXPECT_EQ(table().columnCount(), 0);

    add("劫");
    expectStripShows({"劫"});
}

TEST_F(AutoListStripTest, WindowIsTheToolWindowUnderTheToolbar)
{
    build();
    QDialog& strip = *state.windows.zdlistForm;
    EXPECT_EQ(strip.objectName(), QStringLiteral("zdlistForm"));
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(strip.pos(), QPoint(0, 40));
    EXPECT_EQ(strip.width(), 566);
    const Qt::WindowFlags flags = strip.windowFlags();
    for (Qt::WindowType flag :
        {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowMaximizeButtonHint})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_TRUE(strip.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(strip.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(
        strip.styleSheet().contains(QStringLiteral("QCheckBox::indicator:checked{image:url(data/img/SrvSta1.png);}")));
    EXPECT_TRUE(strip.styleSheet().contains(
        QStringLiteral("QCheckBox::indicator:unchecked{image:url(data/img/SrvSta3.png);}")));
    EXPECT_TRUE(strip.styleSheet().contains(QStringLiteral("QToolTip{")));
    EXPECT_FALSE(table().horizontalHeader()->isVisible());
    EXPECT_FALSE(table().verticalHeader()->isVisible());
    EXPECT_FALSE(table().showGrid());
    EXPECT_EQ(table().editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(AutoListStripTest, AddsAppendInListOrderAndAWantedChampionIsNotAddedTwice)
{
    build();
    addAll({"薇恩", "阿狸", "亚索"});
    add("阿狸");
    expectStripShows({"薇恩", "阿狸", "亚索"});
}

TEST_F(AutoListStripTest, DoubleClickRemovesThatColumnAndTheCellsRightOfItMoveLeft)
{
    build();
    addAll({"阿狸", "亚索", "劫"});
    LogCapture log;
    doubleClickCard(1);
    EXPECT_EQ(log.lines(), Names{"['阿狸', '劫']"});
    expectStripShows({"阿狸", "劫"});

    // The cell now in column 1 carries index 1: unticking it sets aside the champion that was third.
    clickBulb(1);
    EXPECT_EQ(skipList(), Names{"劫"});
}

TEST_F(AutoListStripTest, UntickingAndTickingMoveTheChampionOnAndOffTheSkipList)
{
    build();
    addAll({"阿狸", "亚索"});
    {
        LogCapture log;
        clickBulb(1);
        EXPECT_EQ(log.lines(), Names{"标记不点列表 ['亚索']"});
    }
    EXPECT_EQ(skipList(), Names{"亚索"});
    EXPECT_EQ(m_engine->chessCopy(), (Names{"阿狸", "亚索"}));
    {
        LogCapture log;
        clickBulb(1);
        EXPECT_EQ(log.lines(), Names{"标记不点列表 []"});
    }
    EXPECT_TRUE(skipList().empty());
}

TEST_F(AutoListStripTest, ChampionRemovedByDoubleClickStaysSetAsideWhenAddedAgain)
{
    build();
    addAll({"阿狸", "亚索"});
    clickBulb(1);
    doubleClickCard(1);
    EXPECT_EQ(skipList(), Names{"亚索"});

    add("亚索");
    expectStripShows({"阿狸", "亚索"});
    EXPECT_FALSE(bulb(1).isChecked());
    EXPECT_EQ(skipList(), Names{"亚索"});
}

TEST_F(AutoListStripTest, DeleteRemovesTheSelectedChampionsFromBothLists)
{
    build();
    addAll({"阿狸", "亚索", "劫", "盖伦"});
    clickBulb(2);
    clickBulb(3);
    clickCell(0);
    clickCell(2, Qt::ControlModifier);
    LogCapture log;
    QTest::keyClick(&table(), Qt::Key_Delete);
    EXPECT_EQ(log.lines(), Names{"当前自动列表: ['亚索', '盖伦']"});
    expectStripShows({"亚索", "盖伦"});
    EXPECT_EQ(skipList(), Names{"盖伦"});

    // Taken off the skip list, so a new add is ticked.
    add("劫");
    expectStripShows({"亚索", "盖伦", "劫"});
    EXPECT_TRUE(bulb(2).isChecked());
}

TEST_F(AutoListStripTest, CtrlAAndDeleteEmptyTheListTheSkipEntriesAndTheStrip)
{
    build();
    addAll({"阿狸", "亚索", "劫"});
    clickBulb(0);
    QTest::keyClick(&table(), Qt::Key_A, Qt::ControlModifier);
    LogCapture log;
    QTest::keyClick(&table(), Qt::Key_Delete);
    EXPECT_EQ(log.lines(), Names{"当前自动列表: []"});
    expectStripShows({});
    EXPECT_TRUE(skipList().empty());
}

TEST_F(AutoListStripTest, DeleteWithoutSelectionStillLogsAndRedraws)
{
    build();
    addAll({"阿狸", "亚索"});
    table().clearSelection();
    const QPointer<QWidget> before = &cell(0);
    LogCapture log;
    QTest::keyClick(&table(), Qt::Key_Delete);
    EXPECT_EQ(log.lines(), Names{"当前自动列表: ['阿狸', '亚索']"});
    expectStripShows({"阿狸", "亚索"});
    EXPECT_NE(&cell(0), before.data());
}

TEST_F(AutoListStripTest, OtherKeysAndTheDeletePressAloneDoNothing)
{
    build();
    addAll({"阿狸", "亚索"});
    clickBulb(1);
    clickCell(0);
    clickCell(1, Qt::ControlModifier);
    const QPointer<QWidget> before = &cell(0);
    LogCapture log;
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_X, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(&table(), key);
    QTest::keyPress(&table(), Qt::Key_Delete);
    EXPECT_TRUE(log.lines().empty());
    expectStripShows({"阿狸", "亚索"});
    EXPECT_EQ(skipList(), Names{"亚索"});
    EXPECT_EQ(&cell(0), before.data());
}

TEST_F(AutoListStripTest, RedrawsNeverTouchTheSkipList)
{
    build();
    addAll({"阿狸", "亚索", "劫"});
    clickBulb(0);
    clickBulb(2);
    LogCapture log;
    // Confirm-auto's way: a new wanted list, then a redraw from it; the skip list stays as it is.
    m_engine->setChess({"劫", "盖伦", "阿狸"});
    zdlistLoading(*state.windows.zdlistForm, m_engine->chessCopy());
    zdlistLoading(*state.windows.zdlistForm, m_engine->chessCopy());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(skipList(), (Names{"阿狸", "劫"}));
    expectStripShows({"劫", "盖伦", "阿狸"});
    EXPECT_FALSE(bulb(0).isChecked());
    EXPECT_TRUE(bulb(1).isChecked());
}

// The saved list read at start-up.
struct SavedListCase {
    const char* what;
    std::optional<std::string> file; // nothing: no file
    Names loaded;
    Names log;
};

void PrintTo(const SavedListCase& c, std::ostream* out)
{
    *out << c.what;
}

class SavedListLoadTest : public AutoListStripTest, public testing::WithParamInterface<SavedListCase> {};

TEST_P(SavedListLoadTest, LoadsAKnownListAndNothingElse)
{
    const SavedListCase& c = GetParam();
    if (c.file)
        m_dir.write("data/zdlist.ini", *c.file);
    buildBrowser();
    {
        LogCapture log;
        buildStrip();
        EXPECT_EQ(log.lines(), c.log);
    }
    expectStripShows(c.loaded);
    if (c.file) {
        EXPECT_EQ(readFile(m_dir.path() / "data/zdlist.ini"), *c.file);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SavedListLoadTest,
    testing::Values(SavedListCase{"as written", "阿狸 劫 ", {"阿狸", "劫"}, {"目前的自动列表: ['阿狸', '劫']"}},
        SavedListCase{"one per line", "盖伦\r\n\t亚索\n", {"盖伦", "亚索"}, {"目前的自动列表: ['盖伦', '亚索']"}},
        SavedListCase{"empty", "", {}, {"目前的自动列表: []"}}, SavedListCase{"unknown name", "阿狸 提莫 ", {}, {}},
        SavedListCase{"not text", "\xff\xfe\xfd ", {}, {}}, SavedListCase{"missing", std::nullopt, {}, {}}),
    [](const testing::TestParamInfo<SavedListCase>& param) {
        std::string name = param.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(AutoListStripTest, LoadedChampionsAreTickedAndCanBeSetAside)
{
    m_dir.write("data/zdlist.ini", "阿狸 劫 ");
    build();
    clickBulb(1);
    EXPECT_EQ(skipList(), Names{"劫"});
    expectStripShows({"阿狸", "劫"});
}

} // namespace
