#pragma once
// Where the overlay stands and how it may be handled: the two toolbars are the anchors that every
// other window is placed from, a saved position of each, whether dragging is locked, and the
// opacity of every window. Positions and sizes are logical pixels.

#include <QPoint>
#include <QSize>

#include <optional>

class QWidget;

// Where the guide panels' column opens: under the strategy toolbar at its right edge, or at the
// screen's left edge under the windows that hang from the main toolbar, away from the game's list
// of players.
enum class PanelSide { Right, Left };

struct OverlayLayout {
    std::optional<QPoint> toolbarAt; // the main toolbar's saved top-left corner, if any
    std::optional<QPoint> strategyAt; // the strategy toolbar's saved top-left corner, if any
    bool locked = false; // no dragging of either toolbar
    PanelSide panels = PanelSide::Right;
    double opacity = 1; // of every overlay window, 0.2 to 1
};

// The planned size, larger where the window's content needs more: text drawn in a font other than
// the one the sizes were made for is never cut. Call it once the window's style sheet is set.
QSize fittingSize(QWidget& window, QSize planned);

// Right under a toolbar at its left edge: where the windows below the main toolbar hang.
QPoint belowLeftEdge(const QWidget& toolbar);

// The top-left corner a toolbar of the given size starts at: the saved one when the toolbar is then
// wholly on a screen, else the saved one brought wholly onto the nearest screen, with one log line
// naming the setting; the fallback when nothing was saved.
QPoint startPosition(const std::optional<QPoint>& saved, QPoint fallback, QSize size, const char* setting);
