#pragma once
// Dragging a toolbar by any place that no button covers, never past the edges of the screen under
// the pointer; the windows that hang from it follow.

#include <functional>

class QWidget;

// From now on a drag with the left button on the toolbar's own background moves the toolbar, and
// `follow` is called after each step to place the windows that hang from it again. The background becomes just opaque
// enough to be grabbed where the buttons leave gaps (a fully transparent pixel of a translucent window lets clicks pass
// through on Windows), and stays invisible.
void enableToolbarDrag(QWidget& toolbar, std::function<void()> follow);
