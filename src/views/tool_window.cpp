#include "views/tool_window.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>

namespace {

// Lets the window of the box take the focus while the player types into it.
class FocusOnClick final : public QObject {
public:
    FocusOnClick(QLineEdit& box) : QObject(&box), m_box(box)
    {
        box.installEventFilter(this);
        box.window()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* window = m_box.window();
        if (watched == &m_box && event->type() == QEvent::MouseButtonPress)
            acceptFocus(true);
        else if (watched == window && event->type() == QEvent::WindowDeactivate)
            acceptFocus(false);
        return QObject::eventFilter(watched, event);
    }

private:
    // The native window's flag changes in place: a widget's setWindowFlags would hide the window.
    void acceptFocus(bool accept)
    {
        QWindow* native = m_box.window()->windowHandle();
        if (!native || bool(native->flags() & Qt::WindowDoesNotAcceptFocus) != accept)
            return;
        native->setFlag(Qt::WindowDoesNotAcceptFocus, !accept);
        if (accept) {
            native->requestActivate();
            m_box.setFocus(Qt::MouseFocusReason);
        }
    }

    QLineEdit& m_box;
};

} // namespace

Qt::WindowFlags toolWindowFlags(TaskBarEntry entry)
{
    Qt::WindowFlags flags = Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                            Qt::WindowDoesNotAcceptFocus;
    if (entry == TaskBarEntry::No)
        flags |= Qt::Tool;
    return flags;
}

void makeToolWindow(QWidget& window, TaskBarEntry entry)
{
    window.setCursor(Qt::PointingHandCursor);
    window.setWindowFlags(toolWindowFlags(entry));
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt shows tooltips only over the active window unless a window asks for them always.
    window.setAttribute(Qt::WA_AlwaysShowToolTips);
}

void takeFocusOnClick(QLineEdit& box)
{
    new FocusOnClick(box);
}
