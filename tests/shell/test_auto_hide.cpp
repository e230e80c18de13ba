// Auto-hide beside the game, on an X screen of the test's own with a window manager (openbox), a
// stand-in game window and a second program's window, both of another X client: the overlay hides
// when the player clicks into the other program, comes back as it was when the game is clicked;
// without a game window, or with auto-hide off, nothing hides.

#include "shell/auto_hide.h"
#include "shell/foreground_watch.h"

#include "own_desktop.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

// Last: Xlib defines macros (None, Bool, Status) that clash with the other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace std::chrono_literals;

OwnDesktop* desktop = nullptr;

// A window of the other client that takes the focus when clicked, as the game and a browser do.
class ClientWindow {
public:
    ClientWindow(const char* title, int x, int y, int width, int height)
        : m_display(desktop->other()), m_width(width), m_height(height)
    {
        const int screen = DefaultScreen(m_display);
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), x, y, width, height, 0,
            BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        XStoreName(m_display, m_window, title);
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(m_display, m_window, &hints);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    ~ClientWindow()
    {
        XDestroyWindow(m_display, m_window);
        XSync(m_display, False);
    }

    quintptr id() const { return m_window; }

    // The player clicks into it; the window manager makes it the active window.
    void click()
    {
        Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(
            m_display, m_window, DefaultRootWindow(m_display), m_width / 2, m_height / 2, &x, &y, &child);
        XTestFakeMotionEvent(m_display, -1, x, y, 0);
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XSync(m_display, False);
    }

private:
    Display* m_display;
    Window m_window = 0;
    int m_width, m_height;
};

// How often a window was hidden while it was watched.
struct HideCount : QObject {
    explicit HideCount(QWidget& window) { window.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Hide;
        return false;
    }
    int count = 0;
};

class AutoHideTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string failure;
        m_watch = watchForeground(failure);
        ASSERT_NE(m_watch, nullptr) << failure;
        m_autoHide = new AutoHide(
            *m_watch, [this] { return m_gameWindow; }, [this] { return m_enabled; });
        // The overlay: two windows shown and one that is hidden and must stay so.
        for (QDialog* window : {&m_toolbar, &m_strip, &m_hiddenPanel}) {
            window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            window->resize(300, 40);
        }
        m_toolbar.move(0, 0);
        m_strip.move(0, 40);
        m_toolbar.show();
        m_strip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_strip));
    }

    ~AutoHideTest() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
    }

    // The window manager's active window becomes the given one after a click into it.
    void clickInto(ClientWindow& window)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                window.click();
                return QTest::qWaitFor([&] { return desktop->rootProperty("_NET_ACTIVE_WINDOW") == window.id(); }, 500);
            },
            10000))
            << "the window manager never made the window active";
    }

    bool overlayShown() const { return m_toolbar.isVisible() && m_strip.isVisible(); }
    bool overlayHidden() const { return !m_toolbar.isVisible() && !m_strip.isVisible(); }

    // The foreground watch has told the auto-hide of every change so far.
    void settle() { QTest::qWait(300); }

    std::unique_ptr<ForegroundWatch> m_watch;
    AutoHide* m_autoHide = nullptr; // owned by the watch
    quintptr m_gameWindow = 0;
    bool m_enabled = true;
    QDialog m_toolbar, m_strip, m_hiddenPanel;
    // Side by side: a click into one never lands on the other, whichever the manager raised.
    ClientWindow m_game{"stand-in game", 0, 100, 1200, 900};
    ClientWindow m_browser{"browser", 1250, 100, 600, 500};
};

TEST_F(AutoHideTest, AnotherProgramInFrontOfTheGameHidesTheOverlayAndTheGameBringsItBackAsItWas)
{
    m_gameWindow = m_game.id();
    clickInto(m_game);
    settle();
    EXPECT_TRUE(overlayShown());

    clickInto(m_browser);
    EXPECT_TRUE(QTest::qWaitFor([this] { return overlayHidden(); }, 5000));
    EXPECT_TRUE(m_autoHide->hidden());

    clickInto(m_game);
    EXPECT_TRUE(QTest::qWaitFor([this] { return overlayShown(); }, 5000));
    EXPECT_FALSE(m_hiddenPanel.isVisible());
    EXPECT_FALSE(m_autoHide->hidden());
}

TEST_F(AutoHideTest, WithoutAGameWindowNothingHides)
{
    m_gameWindow = 0;
    HideCount hides(m_toolbar);
    clickInto(m_game);
    clickInto(m_browser);
    settle();
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(hides.count, 0);
    EXPECT_FALSE(m_autoHide->hidden());
}

TEST_F(AutoHideTest, SwitchedOffNothingHidesAndSwitchedOnTheNextChangeCounts)
{
    m_gameWindow = m_game.id();
    m_enabled = false;
    clickInto(m_browser);
    settle();
    EXPECT_TRUE(overlayShown());

    m_enabled = true;
    clickInto(m_game);
    clickInto(m_browser);
    EXPECT_TRUE(QTest::qWaitFor([this] { return overlayHidden(); }, 5000));
}

// The overlay's own windows in front (the settings window, a panel the player clicked) keep it.
TEST_F(AutoHideTest, AWindowOfTheOverlayInFrontKeepsItShown)
{
    m_gameWindow = m_game.id();
    QDialog settings;
    settings.setWindowTitle(QStringLiteral("Zandrel 设置"));
    settings.resize(300, 200);
    settings.move(800, 400);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    settings.activateWindow();
    HideCount hides(m_toolbar);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return desktop->rootProperty("_NET_ACTIVE_WINDOW") == quintptr(settings.winId()); }, 5000));
    settle();
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(hides.count, 0); // not even for a moment
    EXPECT_TRUE(settings.isVisible());
}

} // namespace

int main(int argc, char** argv)
{
    OwnDesktop own;
    own.startWindowManager();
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
