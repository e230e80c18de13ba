#pragma once
// The lock of the toolbars' positions, which the player switches while the program runs: a locked
// toolbar ignores the presses that would start a drag, its buttons work as ever.

class QWidget;
struct OverlayLayout;

// From now on a press on the toolbar's own background does nothing while the layout is locked. Call
// it after the toolbar's drag is enabled, so that the press reaches this first.
void holdWhileLocked(QWidget& toolbar, const OverlayLayout& layout);
