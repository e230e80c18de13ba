// The toggle key's work: every visible window of the overlay goes, and exactly those come back.

#include "shell/overlay_toggle.h"

#include "toolbar_windows_fixture.h"

#include <gtest/gtest.h>

namespace {

// The toggle key's work: every visible window goes, and exactly those come back.
TEST_F(MainToolbarTest, TheToggleHidesWhatIsShownAndBringsBackExactlyThat)
{
    click("bt_zb");
    const std::vector<QWidget*> shown{
        state.windows.mainWindow.get(), state.windows.straForm.get(), &strip(), &itemGrid()};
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
