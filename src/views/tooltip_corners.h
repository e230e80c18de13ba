#pragma once
// Qt draws a tooltip's rounded frame inside a square window, whose corners outside the frame would
// show dark over the game: every tooltip's window is shaped to its rounded frame instead.

// From now on, for every tooltip the application shows; a second call changes nothing.
void roundTooltipCorners();
