#include "views/borrowed_keys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <windows.h>

namespace {

// The keys the window handles, as hot keys: while they are registered, Windows sends them to the
// window as WM_HOTKEY instead of to the foreground window.
struct HotKey {
    int id;
    UINT modifiers;
    UINT virtualKey;
    Qt::Key key;
    Qt::KeyboardModifiers qtModifiers;
};
constexpr HotKey hotKeys[] = {
    {1, MOD_NOREPEAT, VK_DELETE, Qt::Key_Delete, Qt::NoModifier},
    {2, MOD_CONTROL | MOD_NOREPEAT, 'A', Qt::Key_A, Qt::ControlModifier},
};

} // namespace

// Turns the window's hot keys into key presses and releases of the receiver.
struct BorrowedKeys::Native final : QAbstractNativeEventFilter {
    explicit Native(QWidget& keysReceiver) : receiver(keysReceiver)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Native() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, long*) override
    {
        const MSG& msg = *static_cast<const MSG*>(message);
        if (type != "windows_generic_MSG" || msg.message != WM_HOTKEY || msg.hwnd != window)
            return false;
        for (const HotKey& hotKey : hotKeys)
            if (int(msg.wParam) == hotKey.id) {
                QKeyEvent press(QEvent::KeyPress, hotKey.key, hotKey.qtModifiers);
                QCoreApplication::sendEvent(&receiver, &press);
                QKeyEvent release(QEvent::KeyRelease, hotKey.key, hotKey.qtModifiers);
                QCoreApplication::sendEvent(&receiver, &release);
            }
        return true;
    }

    QWidget& receiver;
    HWND window = nullptr; // while the keys are taken
};

BorrowedKeys::BorrowedKeys(QWidget& receiver) : m_receiver(receiver), m_native(std::make_unique<Native>(receiver)) {}

BorrowedKeys::~BorrowedKeys()
{
    giveBack();
}

void BorrowedKeys::take()
{
    if (m_native->window)
        return;
    m_native->window = reinterpret_cast<HWND>(m_receiver.window()->winId());
    for (const HotKey& hotKey : hotKeys)
        RegisterHotKey(m_native->window, hotKey.id, hotKey.modifiers, hotKey.virtualKey);
}

void BorrowedKeys::giveBack()
{
    if (!m_native->window)
        return;
    for (const HotKey& hotKey : hotKeys)
        UnregisterHotKey(m_native->window, hotKey.id);
    m_native->window = nullptr;
}
