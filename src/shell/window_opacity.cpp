#include "shell/window_opacity.h"

#include "shell/overlay_window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class WindowOpacity : public QObject {
public:
    WindowOpacity(QObject& owner, double opacity) : QObject(&owner), m_opacity(opacity) {}

    void setOpacity(double opacity) { m_opacity = opacity; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (isOverlayWindow(*window) && window->windowOpacity() != m_opacity)
                window->setWindowOpacity(m_opacity);
        }
        return false;
    }

private:
    double m_opacity;
};

// The one filter of the run, made by the first call that needs it.
QPointer<WindowOpacity>& theFilter()
{
    static QPointer<WindowOpacity> filter;
    return filter;
}

void setShownWindows(double opacity)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && isOverlayWindow(*window))
            window->setWindowOpacity(opacity);
}

} // namespace

void applyWindowOpacity(QObject& owner, double opacity)
{
    auto* filter = new WindowOpacity(owner, opacity);
    qApp->installEventFilter(filter);
    theFilter() = filter;
    setShownWindows(opacity);
}

void changeWindowOpacity(double opacity)
{
    if (theFilter())
        theFilter()->setOpacity(opacity);
    else
        applyWindowOpacity(*qApp, opacity);
    setShownWindows(opacity);
}
