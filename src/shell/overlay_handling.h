#pragma once
// Everything the player handles the running overlay with, set up once its windows exist: the
// toggle key, the one menu on the tray icon and on both toolbars, click-through guide panels,
// auto-hide beside the game and the settings window.

#include "shell/settings.h"
#include "shell/shell_state.h"

#include <memory>

// Lives until the process ends, like the windows it handles.
class OverlayHandling {
public:
    OverlayHandling(ShellState& state, const Settings& settings);
    ~OverlayHandling();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};
