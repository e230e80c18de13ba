#include "program_on_screen.h"

#include <gtest/gtest.h>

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
