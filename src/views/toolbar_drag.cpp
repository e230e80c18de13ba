#include "views/toolbar_drag.h"

#include "views/on_screen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Watches the toolbar itself; presses on its buttons never reach it, while presses on the gaps
// between them arrive here from the plain widgets they fall on.
class ToolbarDrag : public QObject {
public:
    ToolbarDrag(QWidget& toolbar, std::function<void()> follow)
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
            // Where the window system has the toolbar now, from the press itself: the widget's own
            // idea of its place can lag behind a window shown again.
            m_cornerAtPress = press.globalPos() - press.pos();
            m_pressedAt = press.globalPos();
            m_dragging = true;
            return true;
        }
        case QEvent::MouseMove: {
            const auto& move = static_cast<const QMouseEvent&>(*event);
            if (!m_dragging || !(move.buttons() & Qt::LeftButton))
                return false;
            const QRect wanted(m_cornerAtPress + move.globalPos() - m_pressedAt, m_toolbar.frameGeometry().size());
            const QRect screen = screenOf(QRect(move.globalPos(), QSize(1, 1)));
            const QPoint corner = movedInside(wanted, screen);
            if (corner == m_toolbar.pos())
                return true;
            m_toolbar.move(corner);
            m_follow();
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
    std::function<void()> m_follow;
    QPoint m_cornerAtPress; // the toolbar's top-left corner on the screen at the press
    QPoint m_pressedAt; // the pointer's place on the screen at the press
    bool m_dragging = false;
};

} // namespace

void enableToolbarDrag(QWidget& toolbar, std::function<void()> follow)
{
    toolbar.installEventFilter(new ToolbarDrag(toolbar, std::move(follow)));
    toolbar.update();
}
