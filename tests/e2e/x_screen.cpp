#include "x_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <filesystem>
#include <map>
#include <utility>
#include <vector>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A window may go away between listing it and reading it; the default handler would end the test
// program on the error that follows. The calls report the failure in their result instead.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

struct XFreeDeleter {
    void operator()(void* data) const { XFree(data); }
};

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// A property's items, or nothing when the window lacks it or has gone.
std::unique_ptr<unsigned char, XFreeDeleter> property(
    Display* display, Window window, Atom name, Atom type, unsigned long& items)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    items = 0;
    if (XGetWindowProperty(
            display, window, name, 0, 1024, False, type, &actualType, &format, &items, &remaining, &data) != Success)
        return nullptr;
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    if (actualType != type || items == 0)
        return nullptr;
    return owned;
}

long processOf(Display* display, Window window)
{
    unsigned long items = 0;
    const auto pid = property(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, items);
    // Format-32 items arrive as longs, whatever the size of a long.
    return pid ? *reinterpret_cast<const long*>(pid.get()) : 0;
}

std::string titleOf(Display* display, Window window)
{
    unsigned long items = 0;
    if (const auto name = property(display, window, XInternAtom(display, "_NET_WM_NAME", False),
            XInternAtom(display, "UTF8_STRING", False), items))
        return {reinterpret_cast<const char*>(name.get()), items};
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return {};
    const std::unique_ptr<char, XFreeDeleter> owned(name);
    return owned.get();
}

bool runs(long pid, const fs::path& executable)
{
    std::error_code error;
    const fs::path running = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return !error && running == executable;
}

} // namespace

XScreen::XScreen()
{
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        throw std::runtime_error("no X display (DISPLAY is not set or cannot be opened)");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        XCloseDisplay(m_display);
        throw std::runtime_error("the X server has no XTest extension");
    }
    XSetErrorHandler(ignoreError);
}

XScreen::~XScreen()
{
    XCloseDisplay(m_display);
}

int XScreen::width() const
{
    return DisplayWidth(m_display, DefaultScreen(m_display));
}

int XScreen::height() const
{
    return DisplayHeight(m_display, DefaultScreen(m_display));
}

namespace {

// The children of a window, bottom first.
std::vector<Window> childrenOf(Display* display, Window window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return {};
    const std::unique_ptr<Window, XFreeDeleter> owned(children);
    return {children, children + count};
}

// The program windows at the top of the tree: the root's children that name a process, or, for a
// window manager's frame, the client window inside it.
void collectClients(Display* display, Window window, int depth, std::vector<std::pair<Window, long>>& clients)
{
    if (const long pid = processOf(display, window)) {
        clients.emplace_back(window, pid);
        return;
    }
    if (depth < 3)
        for (Window child : childrenOf(display, window))
            collectClients(display, child, depth + 1, clients);
}

} // namespace

std::vector<TopLevelWindow> XScreen::windowsOf(const std::string& executable) const
{
    std::error_code error;
    const fs::path program = fs::weakly_canonical(executable, error);
    const Window root = DefaultRootWindow(m_display);
    std::vector<std::pair<Window, long>> clients;
    for (Window child : childrenOf(m_display, root))
        collectClients(m_display, child, 0, clients);

    std::map<long, bool> ours;
    std::vector<TopLevelWindow> found;
    for (const auto& [window, pid] : clients) {
        auto known = ours.find(pid);
        if (known == ours.end())
            known = ours.emplace(pid, runs(pid, program)).first;
        XWindowAttributes attributes;
        if (!known->second || !XGetWindowAttributes(m_display, window, &attributes))
            continue;
        int x = attributes.x, y = attributes.y;
        Window ignored = 0;
        XTranslateCoordinates(m_display, window, root, 0, 0, &x, &y, &ignored);
        found.push_back({.id = window,
            .title = titleOf(m_display, window),
            .x = x,
            .y = y,
            .width = attributes.width,
            .height = attributes.height,
            .viewable = attributes.map_state == IsViewable});
    }
    return found;
}

std::vector<PixelRun> XScreen::drawnRuns(const TopLevelWindow& window, int row) const
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window.id, &attributes) || row < 0 || row >= attributes.height)
        return {};
    const std::unique_ptr<XImage, ImageDeleter> image(
        XGetImage(m_display, window.id, 0, row, unsigned(attributes.width), 1, AllPlanes, ZPixmap));
    if (!image)
        return {};
    // The alpha channel is what the depth holds beyond the colour channels. A toolbar's background
    // is all but transparent (just enough to be grabbed), so a pixel counts as drawn from a quarter
    // of full opacity up.
    const Visual& visual = *attributes.visual;
    const unsigned long depthMask = attributes.depth >= 32 ? 0xffffffffUL : (1UL << attributes.depth) - 1;
    const unsigned long alpha = depthMask & ~(visual.red_mask | visual.green_mask | visual.blue_mask);

    std::vector<PixelRun> drawn;
    bool inside = false;
    for (int x = 0; x < attributes.width; ++x) {
        const bool opaque = alpha == 0 || (XGetPixel(image.get(), x, 0) & alpha) > alpha / 4;
        if (opaque && !inside)
            drawn.push_back({x, x});
        if (opaque)
            drawn.back().end = x + 1;
        inside = opaque;
    }
    return drawn;
}

std::optional<std::pair<int, int>> XScreen::gapBetweenFirstButtons(const TopLevelWindow& toolbar, size_t buttons) const
{
    const std::vector<PixelRun> drawn = drawnRuns(toolbar, toolbar.height / 2);
    if (buttons < 2 || drawn.size() != buttons)
        return std::nullopt;
    return std::pair(toolbar.x + (drawn[0].end + drawn[1].begin) / 2, toolbar.y + toolbar.height / 2);
}

void XScreen::movePointer(int x, int y)
{
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XSync(m_display, False);
}

void XScreen::pressKey(unsigned long keysym)
{
    const KeyCode key = XKeysymToKeycode(m_display, keysym);
    XTestFakeKeyEvent(m_display, key, True, CurrentTime);
    XTestFakeKeyEvent(m_display, key, False, CurrentTime);
    XSync(m_display, False);
}

unsigned long XScreen::inputFocus() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    return focus;
}

double XScreen::opacity(const TopLevelWindow& window) const
{
    unsigned long items = 0;
    const auto value =
        property(m_display, window.id, XInternAtom(m_display, "_NET_WM_WINDOW_OPACITY", False), XA_CARDINAL, items);
    return value ? double(*reinterpret_cast<const unsigned long*>(value.get()) & 0xffffffffUL) / 0xffffffffUL : 1.0;
}

namespace {

bool accessRefused = false;

int recordAccessError(Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        accessRefused = true;
    return 0;
}

} // namespace

bool XScreen::holdKey(const std::string& symbol, unsigned int modifiers)
{
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(symbol.c_str()));
    XSync(m_display, False);
    accessRefused = false;
    const auto previous = XSetErrorHandler(recordAccessError);
    XGrabKey(m_display, code, modifiers, DefaultRootWindow(m_display), False, GrabModeAsync, GrabModeAsync);
    XSync(m_display, False);
    XSetErrorHandler(previous);
    return code != 0 && !accessRefused;
}

void XScreen::releaseKey(const std::string& symbol, unsigned int modifiers)
{
    XUngrabKey(m_display, XKeysymToKeycode(m_display, XStringToKeysym(symbol.c_str())), modifiers,
        DefaultRootWindow(m_display));
    XSync(m_display, False);
}

void XScreen::click(int x, int y)
{
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
}
