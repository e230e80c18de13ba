#include "views/overlay_layout.h"

#include "common/diag.h"
#include "views/on_screen.h"

#include <QWidget>

QPoint belowLeftEdge(const QWidget& toolbar)
{
    return {toolbar.x(), toolbar.y() + toolbar.height()};
}

QSize fittingSize(QWidget& window, QSize planned)
{
    window.ensurePolished(); // the style sheet's fonts, borders and padding count
    return planned.expandedTo(window.sizeHint());
}

QPoint startPosition(const std::optional<QPoint>& saved, QPoint fallback, QSize size, const char* setting)
{
    if (!saved)
        return fallback;
    const std::optional<QPoint> moved = broughtOnScreen(*saved, size, screenRects());
    if (!moved)
        return *saved;
    // A monitor that was unplugged since the position was saved, or a smaller screen now.
    diag::log(std::string("布局位置不完全在屏幕上 ") + setting + "=" + std::to_string(saved->x()) + "," +
              std::to_string(saved->y()) + " 改用 " + std::to_string(moved->x()) + "," + std::to_string(moved->y()));
    return *moved;
}
