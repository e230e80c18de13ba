// The toggle key on X11: a passive grab of the key on the root window, on a connection of its own
// so that it does not depend on how Qt talks to the server; its events are read when the
// connection's socket has data.

#include "shell/global_key.h"

#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>

namespace {

// The X key symbol of a Qt key, or NoSymbol.
KeySym keySymbolOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + (key - Qt::Key_F1);
    // Qt numbers the other Latin-1 keys by their character, as X does.
    if ((key >= 0x20 && key <= 0x7e) || (key >= 0xa0 && key <= 0xff))
        return KeySym(key);
    switch (key) {
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Tab:
        return XK_Tab;
    case Qt::Key_Backspace:
        return XK_BackSpace;
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Enter:
        return XK_KP_Enter;
    case Qt::Key_Insert:
        return XK_Insert;
    case Qt::Key_Delete:
        return XK_Delete;
    case Qt::Key_Pause:
        return XK_Pause;
    case Qt::Key_Print:
        return XK_Print;
    case Qt::Key_Home:
        return XK_Home;
    case Qt::Key_End:
        return XK_End;
    case Qt::Key_Left:
        return XK_Left;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Right:
        return XK_Right;
    case Qt::Key_Down:
        return XK_Down;
    case Qt::Key_PageUp:
        return XK_Page_Up;
    case Qt::Key_PageDown:
        return XK_Page_Down;
    case Qt::Key_ScrollLock:
        return XK_Scroll_Lock;
    default:
        return NoSymbol;
    }
}

unsigned int modifierMaskOf(int modifiers)
{
    unsigned int mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= ControlMask;
    if (modifiers & Qt::ShiftModifier)
        mask |= ShiftMask;
    if (modifiers & Qt::AltModifier)
        mask |= Mod1Mask;
    if (modifiers & Qt::MetaModifier)
        mask |= Mod4Mask;
    return mask;
}

// Caps Lock and Num Lock must not stop the key: it is grabbed with each of their states.
constexpr std::array<unsigned int, 4> lockStates{0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// The grab's errors arrive asynchronously; this records them while the grab is being made.
bool grabRefused = false;

int recordRefusal(Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        grabRefused = true;
    return 0;
}

class X11GlobalKey : public GlobalKey {
public:
    X11GlobalKey(Display* display, KeyCode code, unsigned int modifiers)
        : m_display(display),
          m_code(code),
          m_modifiers(modifiers),
          m_events(ConnectionNumber(display), QSocketNotifier::Read)
    {
        connect(&m_events, &QSocketNotifier::activated, this, [this] { readEvents(); });
    }

    ~X11GlobalKey() override
    {
        for (const unsigned int locks : lockStates)
            XUngrabKey(m_display, m_code, m_modifiers | locks, DefaultRootWindow(m_display));
        XCloseDisplay(m_display);
    }

    void readEvents()
    {
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if ((event.type != KeyPress && event.type != KeyRelease) || event.xkey.keycode != m_code)
                continue;
            if (event.type == KeyRelease) {
                m_down = false;
            } else if (!m_down) {
                m_down = true;
                emit pressed();
            }
        }
    }

private:
    Display* m_display;
    KeyCode m_code;
    unsigned int m_modifiers;
    QSocketNotifier m_events;
    bool m_down = false; // a held key repeats its presses without releases between them
};

} // namespace

std::unique_ptr<GlobalKey> grabGlobalKey(const QKeySequence& key, std::string& failure)
{
    const int combined = key.isEmpty() ? 0 : key[0];
    const KeySym symbol = keySymbolOf(combined & ~int(Qt::KeyboardModifierMask));
    if (symbol == NoSymbol) {
        failure = "这个键无法作为热键";
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        failure = "没有 X 显示";
        return nullptr;
    }
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0) {
        XCloseDisplay(display);
        failure = "键盘上没有这个键";
        return nullptr;
    }
    // Repeats of a held key then come as presses only, which the key object folds into one.
    XkbSetDetectableAutoRepeat(display, True, nullptr);

    // A character typed with Shift ("!" on the key of "1") is grabbed with Shift, as it is pressed;
    // one on a level beyond it (AltGr) cannot be told from other keys by a grab.
    unsigned int modifiers = modifierMaskOf(combined);
    if (XkbKeycodeToKeysym(display, code, 0, 0) != symbol) {
        if (XkbKeycodeToKeysym(display, code, 0, 1) != symbol) {
            XCloseDisplay(display);
            failure = "这个键需要 Shift 以外的修饰键";
            return nullptr;
        }
        modifiers |= ShiftMask;
    }
    XSync(display, False);
    grabRefused = false;
    const auto previous = XSetErrorHandler(recordRefusal);
    for (const unsigned int locks : lockStates)
        XGrabKey(display, code, modifiers | locks, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (grabRefused) {
        for (const unsigned int locks : lockStates)
            XUngrabKey(display, code, modifiers | locks, DefaultRootWindow(display));
        XCloseDisplay(display);
        failure = "已被其他程序占用";
        return nullptr;
    }
    auto grabbed = std::make_unique<X11GlobalKey>(display, code, modifiers);
    // Events that arrived before the notifier existed.
    grabbed->readEvents();
    return grabbed;
}
