// The tray icon in a real tray: on an X screen of the test's own with a tray host (Debian's trayer),
// the icon shows in the tray; a click on it hides the overlay and the next brings it back, the icon
// staying in the tray all the while; a right-click opens the overlay's menu.

#include "shell/build_windows.h"
#include "shell/click_through.h"
#include "shell/overlay_controls.h"
#include "shell/overlay_menu.h"
#include "shell/overlay_toggle.h"
#include "shell/settings.h"
#include "shell/tray_icon.h"
#include "shell/window_opacity.h"

#include "files.h"
#include "own_desktop.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

OwnDesktop* desktop = nullptr;

// A click of the other client's pointer at a point of the screen.
void clickAt(QPoint at, unsigned int button)
{
    Display* display = desktop->other();
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0);
    XTestFakeButtonEvent(display, button, True, 0);
    XTestFakeButtonEvent(display, button, False, 0);
    XSync(display, False);
}

class TrayIconTest : public testing::Test {
protected:
    TrayIconTest() : m_cwd(m_dir.path())
    {
        writeFile(m_dir.path() / programIconFile, readFile(std::filesystem::path(ZANDREL_APPDIR) / programIconFile));
        state.app = qApp;
        buildMainToolbar(state);
        state.windows.mainWindow->show();
    }

    ~TrayIconTest() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
    }

    // Shown in the tray: the tray host gave it its place.
    QPoint shownIcon(TrayIcon& tray)
    {
        tray.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return tray.geometry().isValid() && !tray.geometry().isEmpty(); }, 10000));
        QTest::qWait(300); // the host maps it after it has placed it
        return tray.geometry().center();
    }

    TempDir m_dir;
    WorkingDirectory m_cwd;
    ShellState state;
    OverlayToggle m_toggle;
    ClickThrough m_clickThrough{state.panels, false};
    OverlayControls m_controls{state, m_toggle, m_clickThrough, RunningChoices{}};
    OverlayMenu m_menu{m_controls};
};

TEST_F(TrayIconTest, AClickOnTheIconHidesTheOverlayAndTheNextBringsItBackTheIconStaying)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    TrayIcon tray(m_menu, m_controls);
    const QPoint icon = shownIcon(tray);
    QMainWindow& toolbar = *state.windows.mainWindow;

    clickAt(icon, Button1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toolbar.isVisible(); }, 5000));
    // Still in the tray, where the player clicks to bring the overlay back.
    EXPECT_TRUE(tray.isVisible());
    EXPECT_EQ(tray.geometry().center(), icon);
    // A second click at once would be a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    clickAt(icon, Button1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolbar.isVisible(); }, 5000));
}

TEST_F(TrayIconTest, ARightClickOnTheIconOpensTheOverlaysMenu)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    TrayIcon tray(m_menu, m_controls);
    clickAt(shownIcon(tray), Button3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_menu.isVisible(); }, 5000));
    m_menu.hide();
}

// A faded overlay leaves the tray's icon as the tray draws it.
TEST_F(TrayIconTest, TheOpacityOfTheOverlayIsNotTheIcons)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    TrayIcon tray(m_menu, m_controls);
    shownIcon(tray);
    m_controls.setOpacity(0.4);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const bool overlay = window == state.windows.mainWindow.get();
        EXPECT_NEAR(window->windowOpacity(), overlay ? 0.4 : 1.0, 1.0 / 255) << window->metaObject()->className();
    }
}

// The settings the start refused are told once, in the tray's notification, where a player who
// never sees the log reads them.
TEST_F(TrayIconTest, TheRefusedSettingsShowInOneNotification)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    const Settings settings = parseSettings("[ui]\nscale=9\nauto_hide=yes\n");
    ASSERT_EQ(settings.overlay.refused,
        (std::vector<std::string>{"设置无效 [ui] scale=9 改用 1", "设置无效 [ui] auto_hide=yes 改用 1"}));
    TrayIcon tray(m_menu, m_controls);
    shownIcon(tray);
    QStringList lines;
    for (const std::string& line : settings.overlay.refused)
        lines.push_back(QString::fromStdString(line));
    tray.tell(lines);

    // Without a notification service, Qt shows the message in a balloon at the icon.
    QStringList shown;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->inherits("QBalloonTip"))
                    for (const QLabel* label : window->findChildren<QLabel*>())
                        shown.push_back(label->text());
            return !shown.isEmpty();
        },
        5000));
    EXPECT_TRUE(shown.contains(lines.join(QLatin1Char('\n'))) || shown.contains(lines.join(QStringLiteral("<br>"))))
        << shown.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    OwnDesktop own;
    own.startWithSelection({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "200"},
        "_NET_SYSTEM_TRAY_S0");
    desktop = &own;
    int status = 0;
    {
        QApplication app(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    desktop = nullptr;
    return status;
}
