#include "views/overlay_layout.h"

#include "common/diag.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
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
    const QRect wanted(*saved, size);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(wanted))
            return *saved;
    // A monitor that was unplugged since the position was saved, say.
    diag::log(std::string("布局位置不在任何屏幕上 ") + setting + "=" + std::to_string(saved->x()) + "," +
              std::to_string(saved->y()) + " 改用 " + std::to_string(fallback.x()) + "," +
              std::to_string(fallback.y()));
    return fallback;
}
