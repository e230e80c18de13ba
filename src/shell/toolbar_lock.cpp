#include "shell/toolbar_lock.h"

#include "views/overlay_layout.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

class ToolbarLock : public QObject {
public:
    ToolbarLock(QWidget& toolbar, const OverlayLayout& layout) : QObject(&toolbar), m_toolbar(toolbar), m_layout(layout)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Event filters run newest first: the drag never sees the press it would start from.
        return watched == &m_toolbar && m_layout.locked && event->type() == QEvent::MouseButtonPress &&
               static_cast<const QMouseEvent&>(*event).button() == Qt::LeftButton;
    }

private:
    QWidget& m_toolbar;
    const OverlayLayout& m_layout;
};

} // namespace

void holdWhileLocked(QWidget& toolbar, const OverlayLayout& layout)
{
    toolbar.installEventFilter(new ToolbarLock(toolbar, layout));
}
