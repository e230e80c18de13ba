#pragma once
// The X screen as another client sees it: a program's top-level windows with their place and map
// state, what a window draws along one row of its pixels, real mouse clicks and keys (XTest), and
// the input focus. Without a window manager (Xvfb) a top-level window stands exactly where the
// program put it; under one, the program's window sits in the manager's frame and is found there.

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

// One top-level window as the X server knows it.
struct TopLevelWindow {
    unsigned long id = 0;
    std::string title; // _NET_WM_NAME, else WM_NAME
    int x = 0; // on the screen
    int y = 0;
    int width = 0;
    int height = 0;
    bool viewable = false; // mapped, and so are its ancestors

    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

// A stretch [begin, end) of one pixel row, in window coordinates.
struct PixelRun {
    int begin = 0;
    int end = 0;
    int centre() const { return (begin + end) / 2; }
};

// A connection to the X server named by DISPLAY.
class XScreen {
public:
    XScreen(); // throws std::runtime_error without a display or without the XTest extension
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    int width() const;
    int height() const;

    // The top-level windows whose _NET_WM_PID names a process that runs this executable file, in
    // stacking order from the bottom.
    std::vector<TopLevelWindow> windowsOf(const std::string& executable) const;

    // The runs of pixels that the window draws along one of its rows: every pixel at least a
    // quarter opaque. A window without an alpha channel is one run.
    std::vector<PixelRun> drawnRuns(const TopLevelWindow& window, int row) const;
    // The screen point halfway between a toolbar's first two buttons on its middle row, where a
    // press drags it; nothing unless it draws exactly that many buttons there.
    std::optional<std::pair<int, int>> gapBetweenFirstButtons(const TopLevelWindow& toolbar, size_t buttons) const;

    // Moves the pointer to the screen point and presses and releases the left button there.
    void click(int x, int y);
    void movePointer(int x, int y);
    // Presses and releases the key of the keysym (X11/keysymdef.h), with Return as XK_Return.
    void pressKey(unsigned long keysym);

    // The window that has the input focus (0 for none, 1 for the pointer's window).
    unsigned long inputFocus() const;

    // The window's _NET_WM_WINDOW_OPACITY from 0 to 1; 1 when it has none.
    double opacity(const TopLevelWindow& window) const;

    // Takes the key (an X key symbol name such as "z", with ControlMask and the like) the way a
    // program holds a hot key, until release or the end of this connection; false when another
    // client holds it already.
    bool holdKey(const std::string& symbol, unsigned int modifiers);
    void releaseKey(const std::string& symbol, unsigned int modifiers);

private:
    _XDisplay* m_display = nullptr;
};
