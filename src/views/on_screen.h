#pragma once
// Keeping the overlay's windows wholly on a screen: which screen a window belongs to, and where a
// window goes when its planned place would run past that screen's edges. Pure geometry over the
// screens' rectangles (logical pixels), so the rules can be tried on any set of screens.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

#include <optional>

class QWidget;

// The rectangle of the screen a window belongs to: the one holding its centre, else the one it
// overlaps most, else the nearest; the first screen when there are none else.
QRect screenOf(const QRect& window, const QVector<QRect>& screens);
// The same over the screens the application has now.
QRect screenOf(const QRect& window);
QRect screenOf(const QWidget& window);

// The top-left corner that puts the window wholly inside the area, moved as little as possible; a
// window larger than the area keeps its top-left corner on the area's.
QPoint movedInside(const QRect& window, const QRect& area);

// Right under the anchor, at its left edge or flush with its right edge; right above it instead
// when it does not fit below and there is more room above; moved in where it would still run past
// an edge of the area.
enum class Edge { Left, Right };
QRect hungFrom(const QRect& anchor, QSize size, Edge edge, const QRect& area);

// A saved top-left corner of a window of the given size, brought wholly onto the nearest of the
// screens; nothing when it is wholly on one already.
std::optional<QPoint> broughtOnScreen(QPoint saved, QSize size, const QVector<QRect>& screens);

// The screens the application has now, as rectangles.
QVector<QRect> screenRects();
