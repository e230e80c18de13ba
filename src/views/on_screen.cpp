#include "views/on_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

long long overlapArea(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

// How far a point lies from a rectangle, 0 inside it.
long long distanceSquared(const QPoint& point, const QRect& area)
{
    const long long dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
    const long long dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
    return dx * dx + dy * dy;
}

// The position of a span [start, start + length) inside [low, high), moved as little as possible.
int spanInside(int start, int length, int low, int high)
{
    if (start + length > high)
        start = high - length;
    return std::max(start, low);
}

} // namespace

QRect screenOf(const QRect& window, const QVector<QRect>& screens)
{
    if (screens.isEmpty())
        return window;
    for (const QRect& screen : screens)
        if (screen.contains(window.center()))
            return screen;
    const QRect* best = &screens.front();
    long long bestOverlap = 0;
    for (const QRect& screen : screens) {
        const long long overlap = overlapArea(window, screen);
        if (overlap > bestOverlap) {
            best = &screen;
            bestOverlap = overlap;
        }
    }
    if (bestOverlap > 0)
        return *best;
    long long nearest = LLONG_MAX;
    for (const QRect& screen : screens) {
        const long long distance = distanceSquared(window.center(), screen);
        if (distance < nearest) {
            best = &screen;
            nearest = distance;
        }
    }
    return *best;
}

QVector<QRect> screenRects()
{
    QVector<QRect> rects;
    for (const QScreen* screen : QGuiApplication::screens())
        rects.push_back(screen->geometry());
    return rects;
}

QRect screenOf(const QRect& window)
{
    return screenOf(window, screenRects());
}

QRect screenOf(const QWidget& window)
{
    return screenOf(window.frameGeometry());
}

QPoint movedInside(const QRect& window, const QRect& area)
{
    return {spanInside(window.x(), window.width(), area.left(), area.left() + area.width()),
        spanInside(window.y(), window.height(), area.top(), area.top() + area.height())};
}

QRect hungFrom(const QRect& anchor, QSize size, Edge edge, const QRect& area)
{
    const int x = edge == Edge::Left ? anchor.x() : anchor.x() + anchor.width() - size.width();
    const int below = area.top() + area.height() - (anchor.y() + anchor.height());
    const int above = anchor.y() - area.top();
    // Below the anchor while it fits there or has the larger room; a toolbar dragged to the
    // screen's foot opens its windows above it.
    const int y = size.height() <= below || below >= above ? anchor.y() + anchor.height() : anchor.y() - size.height();
    const QRect planned(QPoint(x, y), size);
    return {movedInside(planned, area), size};
}

std::optional<QPoint> broughtOnScreen(QPoint saved, QSize size, const QVector<QRect>& screens)
{
    const QRect wanted(saved, size);
    for (const QRect& screen : screens)
        if (screen.contains(wanted))
            return std::nullopt;
    if (screens.isEmpty())
        return std::nullopt;
    return movedInside(wanted, screenOf(wanted, screens));
}
