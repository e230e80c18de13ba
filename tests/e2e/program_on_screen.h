#pragma once
// The installed program running on the X screen, as the Linux end-to-end tests drive it: a base of
// their fixtures with the run and the screen, the program's top-level windows, what it has written
// so far, waiting for a condition while it runs, and clicks on the toolbars' buttons once painted.

#include "overlay_windows.h"
#include "program_run.h"
#include "x_screen.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ProgramOnScreen {
protected:
    std::filesystem::path programDir() const { return m_run.dir().toStdString(); }
    std::vector<TopLevelWindow> windows() const;

    // What the program has written to standard output so far.
    const std::string& output();

    // Polls until the condition holds; false once the time is up or the program has ended. The
    // pause between two looks also collects the program's output.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    // The first start fetches the catalogue and downloads every picture before any window.
    std::optional<StartUpWindows> waitForStartUp();

    // The shown window of that title, once there is one.
    std::optional<TopLevelWindow> waitForWindow(const std::string& title);

    // Waits until the toolbar has painted its buttons, then clicks the one asked for.
    bool clickButton(const TopLevelWindow& toolbar, size_t buttons, size_t index);

    // Clicks the toolbar's "官方阵容" and waits for the list to be placed under the strip (or the
    // toolbar) and painted. At its first opening the guides are still coming in then.
    std::optional<TopLevelWindow> openLineupList(const TopLevelWindow& toolbar);

    // Clicks the screen point, again every half second, until the condition holds: a click on a
    // lineup row whose guide is not in yet does nothing, as a player who clicks again sees.
    bool clickUntil(int x, int y, const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    // Runs xdotool, a player's hands on the screen DISPLAY names; its exit status.
    static int xdotool(const std::string& arguments);

    // A point of the toolbar's middle row between its first two buttons, where no button is.
    std::optional<std::pair<int, int>> gapOf(const TopLevelWindow& toolbar, size_t buttons);

    // Drags the toolbar by that gap with the pointer moved by the distance, and waits until the
    // toolbar stands at its new place: where the pointer took it, stopped at the screen's edges (the
    // pointer itself stops at them too). Fails when another window lies over the gap.
    std::optional<TopLevelWindow> drag(const TopLevelWindow& toolbar, size_t buttons, int dx, int dy);

    ProgramRun m_run;
    XScreen m_screen; // the screen DISPLAY names when the fixture is made
    std::string m_output;
};
