// Start-up builds its windows as the program does: the engine after the lineup list and before the
// strip, then the dictionary; an engine that cannot be created stops it with the first windows
// shown; the toolbar's tooltip says how fresh the data is; and once done, only the toolbar, the
// strategy toolbar and the strip are shown, with nothing fetched yet.

#include "views/looks.h"

#include "toolbar_windows_fixture.h"

#include <QApplication>
#include <QToolTip>

#include <gtest/gtest.h>

#include <ctime>

namespace {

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
        auto* button = &namedChild<QPushButton>(*state.windows.mainWindow, objectName);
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

} // namespace
