// The toolbars' places kept in the settings' [layout] section: start-up puts both toolbars where
// it says, brings an off-screen place wholly onto the screen with a log line, keeps locked
// toolbars where they are, and the close button writes both places back keeping the rest of the
// file.

#include "files.h"
#include "toolbar_windows_fixture.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST_F(LaidOutStartUpTest, SavedPositionsPlaceBothToolbarsAndTheStripFollows)
{
    LogCapture log;
    buildWith([](OverlayLayout& l) {
        l.toolbarAt = QPoint(200, 600);
        l.strategyAt = QPoint(700, 30);
    });
    EXPECT_EQ(state.windows.mainWindow->pos(), QPoint(200, 600));
    EXPECT_EQ(state.windows.zdlistForm->pos(), QPoint(200, 600 + state.windows.mainWindow->height()));
    EXPECT_EQ(state.windows.straForm->pos(), QPoint(700, 30));
    EXPECT_EQ(layoutLines(log), Names{});
}

TEST_F(LaidOutStartUpTest, APositionOffTheScreenIsBroughtWhollyOntoItWithOneLogLineEach)
{
    LogCapture log;
    // The screen is 1920x1080: the toolbar would start right of it, the strategy toolbar above it.
    buildWith([](OverlayLayout& l) {
        l.toolbarAt = QPoint(1920, 0);
        l.strategyAt = QPoint(0, -100);
    });
    const int right = 1920 - state.windows.mainWindow->width();
    EXPECT_EQ(state.windows.mainWindow->pos(), QPoint(right, 0));
    EXPECT_EQ(state.windows.straForm->pos(), QPoint(0, 0));
    EXPECT_EQ(
        layoutLines(log), (Names{"布局位置不完全在屏幕上 [layout] toolbar=1920,0 改用 " + std::to_string(right) + ",0",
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

TEST_F(MovedToolbarTest, CloseWritesBothPositionsIntoTheSettingsKeepingTheRest)
{
    m_dir.write("zandrel.ini", "; hand-written, keep me\n[hosts]\nsite=http://127.0.0.1:1 ; mirror\n");
    drag({40, 500});
    QTimer::singleShot(0, &button("bt_gb"), [this] { click("bt_gb"); });
    LogCapture log;
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(
        readFile(m_dir.path() / "zandrel.ini"), "; hand-written, keep me\n[hosts]\nsite=http://127.0.0.1:1 ; mirror\n"
                                                "\n[layout]\ntoolbar=40,500\nstrategy=" +
                                                    std::to_string(1920 - state.windows.straForm->width()) + ",0\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "zandrel.ini.tmp"));
}

} // namespace
