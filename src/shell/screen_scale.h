#pragma once
// The overlay follows the screen's scale: every size and position in the program is a logical
// pixel, which Qt turns into the screen's pixels, and the [ui] scale setting enlarges or shrinks
// all of it once more, as far as the screen has room for the whole overlay.

#include <QSize>

// The logical size the overlay needs on a screen: the lineup list (740) beside the guide panels'
// column (up to 530), and under the main toolbar the strip with the tallest of the windows that
// hang below it (the browser, 500).
inline constexpr QSize overlayNeeds{1270, 600};

// The [ui] scale a screen of the given pixels and own scale can show: never so small that a
// logical pixel is smaller than the screen's (Qt then draws only part of each window), never so
// large that the overlay's needs no longer fit; the first wins on a screen too small for both.
double scaleTheScreenHolds(double wanted, double screenScale, QSize screenPixels);

// Call it before the Qt application is created. A setting other than 1 is fitted to the primary
// screen, which a short-lived application of its own reads, with one log line when it changes;
// returns the scale in force.
double prepareScreenScale(double scale);
