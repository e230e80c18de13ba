// The foreground window on X11: the window manager names the active window in the root window's
// _NET_ACTIVE_WINDOW property; a connection of the program's own listens for its changes and is
// read when its socket has data.

#include "shell/foreground_watch.h"

#include <QSocketNotifier>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

class X11ForegroundWatch : public ForegroundWatch {
public:
    X11ForegroundWatch(Display* display, Atom activeWindow)
        : m_display(display), m_activeWindow(activeWindow), m_events(ConnectionNumber(display), QSocketNotifier::Read)
    {
        connect(&m_events, &QSocketNotifier::activated, this, [this] { readEvents(); });
    }

    ~X11ForegroundWatch() override { XCloseDisplay(m_display); }

    void readEvents()
    {
        bool activeChanged = false;
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            activeChanged = activeChanged || (event.type == PropertyNotify && event.xproperty.atom == m_activeWindow);
        }
        // Several changes read at once: only where the focus ended counts.
        if (activeChanged)
            emit changed(activeWindow());
    }

private:
    quintptr activeWindow() const
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        quintptr window = 0;
        if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), m_activeWindow, 0, 1, False, XA_WINDOW, &type,
                &format, &items, &remaining, &data) == Success &&
            data && items == 1 && format == 32)
            window = quintptr(*reinterpret_cast<const unsigned long*>(data));
        if (data)
            XFree(data);
        return window;
    }

    Display* m_display;
    Atom m_activeWindow;
    QSocketNotifier m_events;
};

} // namespace

std::unique_ptr<ForegroundWatch> watchForeground(std::string& failure)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        failure = "没有 X 显示";
        return nullptr;
    }
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XFlush(display);
    return std::make_unique<X11ForegroundWatch>(display, activeWindow);
}
