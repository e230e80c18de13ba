#pragma once
// The overlay's window look and manners, shared by every window: frameless and always on top with
// a translucent background and a pointing-hand cursor; every window but the main toolbar is a tool
// window (no task-bar entry). None takes the input focus from the game when it is shown, moved or
// clicked (Windows: no-activate), and each shows its tooltips while it is not the active window.

#include <Qt>

class QLineEdit;
class QWidget;

enum class TaskBarEntry { No, Yes };

// The window flags of such a window. A window built with them from the start keeps its children's
// polish when makeToolWindow sets them again: changing the flags of a window with a style sheet
// polishes every widget in it once more.
Qt::WindowFlags toolWindowFlags(TaskBarEntry entry = TaskBarEntry::No);

// Call it before the window is first shown.
void makeToolWindow(QWidget& window, TaskBarEntry entry = TaskBarEntry::No);

// The one exception to the rule above: a click into the box lets its window take the focus, so the
// player can type; once the window has lost the focus again it goes back to never taking it.
void takeFocusOnClick(QLineEdit& box);
