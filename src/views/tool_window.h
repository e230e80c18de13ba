#pragma once
// The overlay's tool-window look, shared by every window but the main toolbar: a frameless,
// always-on-top tool window (no task-bar entry) with a translucent background and a
// pointing-hand cursor.

class QWidget;

// Call it before the window is first shown.
void makeToolWindow(QWidget& window);
