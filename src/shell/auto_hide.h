#pragma once
// The overlay beside the game ([ui] auto_hide=1): while a game window exists and the player has
// another program in front (neither the game nor a window of this program), every shown overlay
// window hides; it comes back as it was when the game or the overlay is in front again. Without a
// game window nothing hides: players read the guides before a game.

#include "shell/overlay_toggle.h"

#include <QObject>

#include <functional>

class ForegroundWatch;

class AutoHide : public QObject {
public:
    // `gameWindow` gives the game window's handle, 0 while there is none; `enabled` whether the
    // player wants it, read at every change.
    AutoHide(ForegroundWatch& watch, std::function<quintptr()> gameWindow, std::function<bool()> enabled);

    bool hidden() const { return m_hiding.hidden(); }

    // A change of the foreground window to `window`.
    void foregroundChanged(quintptr window);

private:
    std::function<quintptr()> m_gameWindow;
    std::function<bool()> m_enabled;
    OverlayToggle m_hiding;
};
