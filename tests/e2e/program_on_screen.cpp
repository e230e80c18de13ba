#include "program_on_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

using namespace std::chrono_literals;

std::vector<TopLevelWindow> ProgramOnScreen::windows() const
{
    return m_screen.windowsOf((programDir() / "zandrel").string());
}

const std::string& ProgramOnScreen::output()
{
    m_output += m_run.standardOutput();
    return m_output;
}

bool ProgramOnScreen::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (!m_run.running() || std::chrono::steady_clock::now() > deadline)
            return false;
        m_run.waitForExit(50);
    }
}

std::optional<StartUpWindows> ProgramOnScreen::waitForStartUp()
{
    std::optional<StartUpWindows> shown;
    waitUntil([&] { return (shown = startUpWindows(windows())).has_value(); }, 30s);
    return shown;
}

std::optional<TopLevelWindow> ProgramOnScreen::waitForWindow(const std::string& title)
{
    std::optional<TopLevelWindow> shown;
    waitUntil([&] { return (shown = shownWindow(windows(), title)).has_value(); }, 30s);
    return shown;
}

bool ProgramOnScreen::clickButton(const TopLevelWindow& toolbar, size_t buttons, size_t index)
{
    std::optional<std::pair<int, int>> centre;
    if (!waitUntil([&] { return (centre = buttonCentre(m_screen, toolbar, buttons, index)).has_value(); }, 5s)) {
        ADD_FAILURE() << "'" << toolbar.title << "' never drew its " << buttons << " buttons";
        return false;
    }
    m_screen.click(centre->first, centre->second);
    return true;
}

std::optional<TopLevelWindow> ProgramOnScreen::openLineupList(const TopLevelWindow& toolbar)
{
    if (!clickButton(toolbar, toolbarButtons, lineupListButton))
        return std::nullopt;
    // The list shows where it was and moves under the strip (or the toolbar) at once.
    std::optional<TopLevelWindow> list;
    const bool placed = waitUntil(
        [&] {
            const std::vector<TopLevelWindow> all = windows();
            list = shownWindow(all, lineupListTitle);
            const std::optional<TopLevelWindow> strip = shownWindow(all, stripTitle);
            const int top = strip ? strip->bottom() - stripOverlap : toolbar.bottom();
            return list && list->y == top && !m_screen.drawnRuns(*list, 20).empty();
        },
        30s);
    return placed ? list : std::nullopt;
}

bool ProgramOnScreen::clickUntil(
    int x, int y, const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        m_screen.click(x, y);
        if (waitUntil(condition, std::chrono::milliseconds(500)))
            return true;
        if (!m_run.running())
            return false;
    }
    return false;
}

int ProgramOnScreen::xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments).c_str());
}

std::optional<std::pair<int, int>> ProgramOnScreen::gapOf(const TopLevelWindow& toolbar, size_t buttons)
{
    std::optional<std::pair<int, int>> gap;
    waitUntil([&] { return (gap = m_screen.gapBetweenFirstButtons(toolbar, buttons)).has_value(); }, 5s);
    return gap;
}

std::optional<TopLevelWindow> ProgramOnScreen::drag(const TopLevelWindow& toolbar, size_t buttons, int dx, int dy)
{
    const auto gap = gapOf(toolbar, buttons);
    if (!gap) {
        ADD_FAILURE() << "'" << toolbar.title << "' never drew its " << buttons << " buttons";
        return std::nullopt;
    }
    const auto [x, y] = *gap;
    // The press goes to whatever window is on top there: the windows come in stacking order.
    const std::vector<TopLevelWindow> all = windows();
    const auto own = std::find_if(all.begin(), all.end(), [&](const auto& window) { return window.id == toolbar.id; });
    for (auto above = own == all.end() ? own : own + 1; above != all.end(); ++above)
        if (above->viewable && x >= above->x && x < above->right() && y >= above->y && y < above->bottom()) {
            ADD_FAILURE() << "'" << above->title << "' lies over the gap of '" << toolbar.title << "'\n"
                          << describe(all);
            return std::nullopt;
        }
    const int toX = std::clamp(x + dx, 0, m_screen.width() - 1);
    const int toY = std::clamp(y + dy, 0, m_screen.height() - 1);
    std::ostringstream moves;
    moves << "mousemove " << x << " " << y << " mousedown 1";
    for (int step = 1; step <= 5; ++step)
        moves << " sleep 0.05 mousemove " << x + (toX - x) * step / 5 << " " << y + (toY - y) * step / 5;
    moves << " sleep 0.05 mouseup 1";
    EXPECT_EQ(xdotool(moves.str()), 0);
    const int wantedX = std::clamp(toolbar.x + toX - x, 0, m_screen.width() - toolbar.width);
    const int wantedY = std::clamp(toolbar.y + toY - y, 0, m_screen.height() - toolbar.height);
    std::optional<TopLevelWindow> moved;
    const auto arrived = [&] { return moved && moved->x == wantedX && moved->y == wantedY; };
    waitUntil(
        [&] {
            moved = shownWindow(windows(), toolbar.title);
            return arrived();
        },
        5s);
    EXPECT_TRUE(arrived()) << "'" << toolbar.title << "' should stand at " << wantedX << "," << wantedY << "\n"
                           << describe(windows());
    return moved;
}
