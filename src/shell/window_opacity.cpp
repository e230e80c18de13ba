#include "shell/window_opacity.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class WindowOpacity : public QObject {
public:
    WindowOpacity(QObject& owner, double opacity) : QObject(&owner), m_opacity(opacity) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            const Qt::WindowType type = window->windowType();
            if (window->isWindow() && type != Qt::ToolTip && type != Qt::Popup && window->windowOpacity() != m_opacity)
                window->setWindowOpacity(m_opacity);
        }
        return false;
    }

private:
    double m_opacity;
};

} // namespace

void applyWindowOpacity(QObject& owner, double opacity)
{
    auto* filter = new WindowOpacity(owner, opacity);
    qApp->installEventFilter(filter);
    // The windows already shown.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() != Qt::ToolTip && window->windowType() != Qt::Popup)
            window->setWindowOpacity(opacity);
}
