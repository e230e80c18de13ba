#pragma once
// Dragging a toolbar by any place that no button covers; the windows that hang from it follow.

#include <functional>

class QPoint;
class QWidget;

// From now on a drag with the left button on the toolbar's own background moves the toolbar, and
// `follow` is told each distance moved. The background becomes just opaque enough to be grabbed
// where the buttons leave gaps (a fully transparent pixel of a translucent window lets clicks pass
// through on Windows), and stays invisible.
void enableToolbarDrag(QWidget& toolbar, std::function<void(const QPoint& distance)> follow);
