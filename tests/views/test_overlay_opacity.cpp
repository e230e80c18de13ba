// The [layout] opacity: every window of the overlay takes it, the windows opened later too.

#include "toolbar_windows_fixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

TEST_F(LaidOutStartUpTest, EveryWindowTakesTheOpacityTheLaterOnesToo)
{
    buildWith([](OverlayLayout& l) { l.opacity = 0.5; });
    QTest::mouseClick(&namedChild<QPushButton>(*state.windows.mainWindow, "bt_yx"), Qt::LeftButton);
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

} // namespace
