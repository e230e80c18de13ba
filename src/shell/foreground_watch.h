#pragma once
// The window the player works in, as it changes: the window manager's active window on X11, a
// foreground-change hook on Windows. Told by the window system, never polled. The platform part
// lives in platform/<name>/, picked by CMake.

#include <QObject>

#include <memory>
#include <string>

class ForegroundWatch : public QObject {
    Q_OBJECT
public:
    ~ForegroundWatch() override = default;

signals:
    // The new foreground window's native handle (X window, HWND); 0 when no window has it.
    void changed(quintptr window);
};

// Watches until the object is destroyed; on the GUI thread, after the Qt application exists.
// Nothing, and why in `failure`, when the window system cannot tell (no display, no window manager
// that names its active window).
std::unique_ptr<ForegroundWatch> watchForeground(std::string& failure);
