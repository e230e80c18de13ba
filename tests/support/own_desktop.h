#pragma once
// An X screen of a test program's own (Xvfb at a display number it picks itself) with the desktop
// programs the test needs (a window manager, a tray), and a connection of another client on it: the
// stand-in game's and other programs' windows. Made before the Qt application, which then opens
// its windows there. Every program it starts is ended by its process id.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);

class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

private:
    int m_pid = 0;
};

class OwnDesktop {
public:
    // Starts a screen of the size ("1920x1080") and sets DISPLAY (and the xcb platform) for this
    // process; throws when the screen does not come up.
    explicit OwnDesktop(const std::string& size = "1920x1080");
    ~OwnDesktop();

    // Starts a desktop program and waits until the root window holds the property (openbox names
    // its check window) or the selection has an owner (a tray host takes _NET_SYSTEM_TRAY_S0).
    void startWithProperty(std::vector<std::string> program, const char* rootProperty);
    void startWithSelection(std::vector<std::string> program, const char* selection);
    // Openbox, as players have a window manager: returns once it manages the screen.
    void startWindowManager();

    // A 32-bit value of the root window's property (a window, mostly); 0 when unset.
    unsigned long rootProperty(const char* name) const;
    _XDisplay* other() const { return m_other; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::vector<std::unique_ptr<ChildProcess>> m_programs;
    _XDisplay* m_other = nullptr;
};
