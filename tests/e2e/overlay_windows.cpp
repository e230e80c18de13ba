#include "overlay_windows.h"

#include <algorithm>
#include <iterator>
#include <sstream>

std::optional<TopLevelWindow> shownWindow(const std::vector<TopLevelWindow>& windows, const std::string& title)
{
    const auto it = std::find_if(windows.begin(), windows.end(),
        [&](const TopLevelWindow& window) { return window.viewable && window.title == title; });
    return it == windows.end() ? std::nullopt : std::optional(*it);
}

std::vector<TopLevelWindow> shownWindows(const std::vector<TopLevelWindow>& windows)
{
    std::vector<TopLevelWindow> shown;
    std::copy_if(windows.begin(), windows.end(), std::back_inserter(shown),
        [](const TopLevelWindow& window) { return window.viewable; });
    return shown;
}

std::string describe(const std::vector<TopLevelWindow>& windows)
{
    std::ostringstream text;
    for (const TopLevelWindow& window : windows)
        text << "'" << window.title << "' at " << window.x << "," << window.y << " size " << window.width << "x"
             << window.height << (window.viewable ? " shown" : " hidden") << "\n";
    return text.str();
}

std::optional<StartUpWindows> startUpWindows(const std::vector<TopLevelWindow>& windows)
{
    const auto toolbar = shownWindow(windows, toolbarTitle);
    const auto strategy = shownWindow(windows, strategyTitle);
    const auto strip = shownWindow(windows, stripTitle);
    if (!toolbar || !strategy || !strip)
        return std::nullopt;
    return StartUpWindows{*toolbar, *strategy, *strip};
}

std::optional<std::pair<int, int>> buttonCentre(
    const XScreen& screen, const TopLevelWindow& toolbar, size_t buttons, size_t index)
{
    const int row = toolbar.height / 2;
    const std::vector<PixelRun> drawn = screen.drawnRuns(toolbar, row);
    if (drawn.size() != buttons || index >= buttons)
        return std::nullopt;
    return std::pair(toolbar.x + drawn[index].centre(), toolbar.y + row);
}
