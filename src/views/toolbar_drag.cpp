#include "views/toolbar_drag.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Watches the toolbar itself; presses on its buttons never reach it, while presses on the gaps
// between them arrive here from the plain widgets they fall on.
class ToolbarDrag : public QObject {
public:
    ToolbarDrag(QWidget& toolbar, std::function<void(const QPoint&)> follow)
        : QObject(&toolbar), m_toolbar(toolbar), m_follow(std::move(follow))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_toolbar)
            return false;
        switch (event->type()) {
        case QEvent::Paint:
            paintGrabbableBackground();
            return false; // the toolbar paints itself over it
        case QEvent::MouseButtonPress: {
            const auto& press = static_cast<const QMouseEvent&>(*event);
            if (press.button() != Qt::LeftButton)
                return false;
            m_grabbedAt = press.globalPos() - m_toolbar.pos();
            m_dragging = true;
            return true;
        }
        case QEvent::MouseMove: {
            const auto& move = static_cast<const QMouseEvent&>(*event);
            if (!m_dragging || !(move.buttons() & Qt::LeftButton))
                return false;
            const QPoint distance = move.globalPos() - m_grabbedAt - m_toolbar.pos();
            if (distance.isNull())
                return true;
            m_toolbar.move(m_toolbar.pos() + distance);
            m_follow(distance);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<const QMouseEvent&>(*event).button() == Qt::LeftButton)
                m_dragging = false;
            return false;
        default:
            return false;
        }
    }

private:
    void paintGrabbableBackground()
    {
        QPainter painter(&m_toolbar);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(m_toolbar.rect(), QColor(0, 0, 0, 1));
    }

    QWidget& m_toolbar;
    std::function<void(const QPoint&)> m_follow;
    QPoint m_grabbedAt; // the pointer's place relative to the toolbar's corner at the press
    bool m_dragging = false;
};

} // namespace

void enableToolbarDrag(QWidget& toolbar, std::function<void(const QPoint& distance)> follow)
{
    toolbar.installEventFilter(new ToolbarDrag(toolbar, std::move(follow)));
    toolbar.update();
}
