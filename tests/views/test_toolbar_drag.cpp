// The main toolbar dragged by a gap between its buttons: the strip and the open windows follow it,
// the lower windows open by the same rules from its new place, the drag stops at the screen's
// edges, a press on a button does not drag, and the strategy toolbar is dragged on its own.

#include "shell/overlay_toggle.h"

#include "toolbar_windows_fixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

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
    const QPoint farDrags[] = {
        {-3000, 0}, {3000, 0}, {0, 3000}, {0, -3000}, {-3000, -3000}, {3000, -3000}, {3000, 3000}, {-3000, 3000}};
    for (const QPoint distance : farDrags) {
        const std::string step = "dragged by " + std::to_string(distance.x()) + "," + std::to_string(distance.y());
        drag(distance);
        const QRect toolbar = state.windows.mainWindow->frameGeometry();
        EXPECT_TRUE(screen.contains(toolbar)) << step;
        if (distance.x() > 0) {
            EXPECT_EQ(toolbar.right(), screen.right()) << step;
        }
        if (distance.y() > 0) {
            EXPECT_EQ(toolbar.bottom(), screen.bottom()) << step;
        }
        for (const char* name : {"bt_yx", "bt_zb", "bt_gfzr", "bt_zdlb", "bt_zb", "bt_zdlb"}) {
            click(name);
            for (QDialog* window : {&strip(), &lineupList(), &browser(), &itemGrid()}) {
                if (window->isVisible()) {
                    EXPECT_TRUE(screen.contains(window->frameGeometry()))
                        << step << ", " << name << ": " << window->objectName().toStdString();
                }
            }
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

} // namespace
