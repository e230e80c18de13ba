#pragma once
// Dragging a toolbar in a widget test as a mouse does: press, moves, release, delivered to the
// widget under the pointer and passed up from there like real input.

#include <QPoint>

#include <optional>

class QWidget;

// A point of the toolbar (its own coordinates) between two of its buttons, where no button
// takes the press; nothing when the buttons leave no gap.
std::optional<QPoint> gapBetweenButtons(const QWidget& toolbar);

// Presses the left button at `at` (toolbar coordinates), moves the pointer by `distance` in a
// few steps and releases it.
void dragToolbar(QWidget& toolbar, QPoint at, QPoint distance);
