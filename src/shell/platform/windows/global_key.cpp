// The toggle key on Windows: a system-wide hot key registered for the GUI thread. Its WM_HOTKEY
// messages have no window and reach Qt's event loop as thread messages, where a native event
// filter picks them up.

#include "shell/global_key.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace {

constexpr int hotKeyId = 0x5a44; // any number from 0 to 0xBFFF, unique within the program

// The virtual-key code of a Qt key, or 0.
UINT virtualKeyOf(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return UINT(key); // the same codes
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + UINT(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    default:
        break;
    }
    // Punctuation: whichever key of the current keyboard layout types the character.
    if (key > 0x20 && key <= 0x7e) {
        const SHORT scan = VkKeyScanW(WCHAR(key));
        return scan == -1 ? 0 : UINT(scan & 0xff);
    }
    return 0;
}

// The shift states VkKeyScanW reports beside the key: Shift, and Ctrl or Alt (AltGr).
constexpr UINT typedWithShift = 0x1;
constexpr UINT typedWithCtrlOrAlt = 0x6;

// What else must be held for the key to type the character: Shift for "!" on the key of "1".
UINT typingStateOf(int key)
{
    if (key <= 0x20 || key > 0x7e || (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return 0;
    const SHORT scan = VkKeyScanW(WCHAR(key));
    return scan == -1 ? 0 : UINT((scan >> 8) & 0xff);
}

UINT modifiersOf(int modifiers)
{
    UINT mask = MOD_NOREPEAT;
    if (modifiers & Qt::ControlModifier)
        mask |= MOD_CONTROL;
    if (modifiers & Qt::ShiftModifier)
        mask |= MOD_SHIFT;
    if (modifiers & Qt::AltModifier)
        mask |= MOD_ALT;
    if (modifiers & Qt::MetaModifier)
        mask |= MOD_WIN;
    return mask;
}

class WindowsGlobalKey : public GlobalKey, public QAbstractNativeEventFilter {
public:
    WindowsGlobalKey() { QCoreApplication::instance()->installNativeEventFilter(this); }

    ~WindowsGlobalKey() override
    {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        UnregisterHotKey(nullptr, hotKeyId);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG& msg = *static_cast<const MSG*>(message);
        if (msg.hwnd != nullptr || msg.message != WM_HOTKEY || msg.wParam != WPARAM(hotKeyId))
            return false;
        emit pressed();
        return true;
    }
};

} // namespace

std::unique_ptr<GlobalKey> grabGlobalKey(const QKeySequence& key, std::string& failure)
{
    const int combined = key.isEmpty() ? 0 : key[0];
    const UINT virtualKey = virtualKeyOf(combined & ~int(Qt::KeyboardModifierMask));
    if (virtualKey == 0) {
        failure = "这个键无法作为热键";
        return nullptr;
    }
    // Registered as it is pressed: a character typed with Shift needs Shift in the hot key.
    const UINT typing = typingStateOf(combined & ~int(Qt::KeyboardModifierMask));
    if (typing & typedWithCtrlOrAlt) {
        failure = "这个键需要 Shift 以外的修饰键";
        return nullptr;
    }
    const UINT modifiers = modifiersOf(combined) | ((typing & typedWithShift) ? UINT(MOD_SHIFT) : 0u);
    if (!RegisterHotKey(nullptr, hotKeyId, modifiers, virtualKey)) {
        failure = GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? "已被其他程序占用" : "无法注册热键";
        return nullptr;
    }
    return std::make_unique<WindowsGlobalKey>();
}
