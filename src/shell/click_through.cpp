#include "shell/click_through.h"

#include "views/strategy_toolbar.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <initializer_list>

ClickThrough::ClickThrough(const GuidePanels& panels, bool on) : m_panels(panels), m_on(on)
{
    qApp->installEventFilter(this);
}

void ClickThrough::setOn(bool on)
{
    m_on = on;
    for (QDialog* panel :
        {m_panels.spjzFrom.get(), m_panels.zrzwFrom.get(), m_panels.zqgdFrom.get(), m_panels.zbfxFrom.get()})
        if (panel)
            apply(*panel);
}

bool ClickThrough::eventFilter(QObject* watched, QEvent* event)
{
    // A panel is built anew at every opening; its native window exists by the time it is shown.
    if (event->type() == QEvent::Show && isPanel(watched))
        apply(static_cast<QWidget&>(*watched));
    return false;
}

bool ClickThrough::isPanel(const QObject* window) const
{
    for (const QDialog* panel :
        {m_panels.spjzFrom.get(), m_panels.zrzwFrom.get(), m_panels.zqgdFrom.get(), m_panels.zbfxFrom.get()})
        if (panel && window == panel)
            return true;
    return false;
}

void ClickThrough::apply(QWidget& panel) const
{
    // The native window's flag changes in place: the widget's setWindowFlags would hide the panel.
    QWindow* native = panel.windowHandle();
    if (native && bool(native->flags() & Qt::WindowTransparentForInput) != m_on)
        native->setFlag(Qt::WindowTransparentForInput, m_on);
}
