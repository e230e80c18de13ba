// The overlay over a game that has the input focus, as players run it: on an X screen of the test's
// own with a window manager (openbox) and a stand-in game window of the test's own holding the
// focus, the installed program is clicked from outside. Clicks on the toolbars' buttons, the item
// grid, a lineup row, a guide panel and a strip card leave the focus on the game; a tooltip shows
// over the inactive strip; the strip's Delete key works while the pointer is over it; a click
// into the browser's keyword box gives the browser the focus, and typing there searches.

#include "mirror_server.h"
#include "own_desktop.h"
#include "program_on_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Last: Xlib defines macros (None, Bool, Status) that clash with the other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path sampleDir = ZANDREL_SAMPLE_DIR;

// The stand-in game: a window over the whole screen that takes the input focus, as the game does
// when the player clicks into it.
class StandInGame {
public:
    explicit StandInGame(Display* display) : m_display(display)
    {
        const int screen = DefaultScreen(display);
        m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1920, 1080, 0,
            BlackPixel(display, screen), BlackPixel(display, screen));
        XStoreName(display, m_window, "stand-in game");
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display, m_window, &hints);
        XMapWindow(display, m_window);
        XSync(display, False);
    }

    unsigned long window() const { return m_window; }

    // The player clicks into the game, and the window manager gives it the focus.
    bool takeFocus(XScreen& screen)
    {
        return waitFor(
            [&] {
                screen.click(960, 1000);
                return screen.inputFocus() == m_window;
            },
            10s);
    }

private:
    Display* m_display;
    Window m_window = 0;
};

// The own screen comes first: the program's run and the screen it is looked at on belong to it.
class FocusTest : public testing::Test, protected OwnDesktop, protected ProgramOnScreen {
protected:
    FocusTest()
    {
        setenv("LC_ALL", "C.UTF-8", 1);
        startWindowManager();
        m_server.start();
        // Three champions on the strip; the first lineup's guide opens the panels.
        std::ofstream(programDir() / "data/zdlist.ini", std::ios::binary) << "岩铠 诺瓦 赫刃 ";
    }

    // The game still has the focus once the program has handled the click.
    void expectGameFocused(const std::string& after)
    {
        m_run.waitForExit(300);
        EXPECT_EQ(m_screen.inputFocus(), m_game.window()) << "after " << after << "\n" << describe(windows());
    }

    // The windows that are neither toolbar, strip, browser nor lineup list: the item grid and the
    // guide panels, which have no title of their own, and tooltips.
    std::vector<TopLevelWindow> otherShownWindows() const
    {
        std::vector<TopLevelWindow> others;
        for (const TopLevelWindow& window : windows())
            if (window.viewable && window.title != toolbarTitle && window.title != strategyTitle &&
                window.title != stripTitle && window.title != browserTitle && window.title != lineupListTitle)
                others.push_back(window);
        return others;
    }

    StandInGame m_game{other()};
    MirrorServer m_server{sampleDir};
};

TEST_F(FocusTest, ClicksOnTheOverlayLeaveTheGameItsFocusAndTheKeywordBoxTakesIt)
{
    ASSERT_TRUE(m_game.takeFocus(m_screen)) << m_screen.inputFocus() << " " << m_game.window();
    m_run.writeSettings(settingsFor(m_server.baseUrl()));
    m_run.start();
    const std::optional<StartUpWindows> shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    const auto& [toolbar, strategy, strip] = *shown;
    ASSERT_TRUE(waitUntil([&] { return buttonCentre(m_screen, toolbar, toolbarButtons, 0).has_value(); }, 5s));
    expectGameFocused("start-up showed the toolbars and the strip");

    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, 4)); // 打赏
    expectGameFocused("打赏");

    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, itemGridButton));
    std::vector<TopLevelWindow> grid;
    ASSERT_TRUE(waitUntil([&] { return (grid = otherShownWindows()).size() == 1; }, 10s)) << describe(windows());
    expectGameFocused("装备");
    m_screen.click(grid[0].x + 100, grid[0].y + 100); // a combined item
    expectGameFocused("a click on the item grid");

    const std::optional<TopLevelWindow> list = openLineupList(toolbar);
    ASSERT_TRUE(list) << describe(windows()) << output();
    expectGameFocused("官方阵容");
    std::vector<TopLevelWindow> panels;
    ASSERT_TRUE(clickUntil(
        list->x + 10, list->y + 20, [&] { return (panels = otherShownWindows()).size() == 2; }, 10s))
        << describe(windows()) << output();
    expectGameFocused("a lineup row");
    m_screen.click(panels[0].x + panels[0].width / 2, panels[0].y + 10);
    expectGameFocused("a click on the early-transition panel");

    for (size_t button = 0; button < strategyButtons; ++button) {
        ASSERT_TRUE(clickButton(strategy, strategyButtons, button));
        expectGameFocused("strategy toolbar button " + std::to_string(button));
    }
    // Confirm-auto, the last of them, put the lineup's members on the strip.
    ASSERT_TRUE(waitUntil([&] { return output().find("目前的自动列表: ['") != std::string::npos; }, 10s)) << output();

    // The strip: a tooltip over its first card while it is inactive, then a click on the card.
    const auto stripNow = shownWindow(windows(), stripTitle);
    ASSERT_TRUE(stripNow) << describe(windows());
    const size_t shownBefore = otherShownWindows().size();
    m_screen.movePointer(stripNow->x + 30, stripNow->y + 30);
    m_screen.movePointer(stripNow->x + 32, stripNow->y + 30);
    EXPECT_TRUE(waitUntil([&] { return otherShownWindows().size() == shownBefore + 1; }, 5s))
        << "no tooltip over the inactive strip\n"
        << describe(windows());
    m_screen.click(stripNow->x + 32, stripNow->y + 30);
    expectGameFocused("a strip card");

    // Delete while the pointer rests on the strip removes the selected card, and the game keeps the
    // focus.
    const std::string before = output();
    m_screen.pressKey(XK_Delete);
    EXPECT_TRUE(waitUntil([&] { return output().find("当前自动列表: ", before.size()) != std::string::npos; }, 5s))
        << output();
    expectGameFocused("Delete over the strip");
    m_screen.movePointer(1000, 600); // into the game

    // The browser: a click on a card leaves the focus; a click into the keyword box takes it.
    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, browserButton));
    const auto browser = waitForWindow(browserTitle);
    ASSERT_TRUE(browser) << describe(windows());
    expectGameFocused("英雄");
    m_screen.click(browser->x + 100, browser->y + 250);
    expectGameFocused("a click on a browser card");
    // The keyword box lies in the price row between the last price radio and "搜索".
    m_screen.click(browser->x + 520, browser->y + 40);
    EXPECT_TRUE(waitUntil([&] { return m_screen.inputFocus() == browser->id; }, 5s))
        << "the keyword box did not take the focus: " << m_screen.inputFocus();
    for (unsigned long key : {XK_a, XK_b, XK_c, XK_Return})
        m_screen.pressKey(key);
    EXPECT_TRUE(waitUntil(
        [&] {
            return output().find("\nabc\n") != std::string::npos && output().find("搜索 关键字") != std::string::npos;
        },
        5s))
        << output();
}

} // namespace
