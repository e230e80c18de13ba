#pragma once
// A picture of the whole X screen (DISPLAY), as a player would see it.

#include <QImage>

// The screen as it is now; a null image without a display.
QImage grabScreen();
