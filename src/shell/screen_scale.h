#pragma once
// The overlay follows the screen's scale: every size and position in the program is a logical
// pixel, which Qt turns into the screen's pixels, and the [ui] scale setting enlarges or shrinks
// all of it once more, as far as the screen has room for the whole overlay.

#include <QApplication>
#include <QSize>

#include <memory>

// The logical size the overlay needs on a screen: the lineup list (740) beside the guide panels'
// column (up to 530), and under the main toolbar the strip with the tallest of the windows that
// hang below it (the browser, 500).
inline constexpr QSize overlayNeeds{1270, 600};

// The [ui] scale a screen of the given pixels and own scale can show: never so small that a
// logical pixel is smaller than the screen's (Qt then draws only part of each window), never so
// large that the overlay's needs no longer fit; the first wins on a screen too small for both.
double scaleTheScreenHolds(double wanted, double screenScale, QSize screenPixels);

// The application, made with the [ui] scale fitted to the primary screen (one log line when the
// scale in force differs from the setting), and that scale. A setting of 1 costs nothing where
// the screen holds the overlay; any other scale, or a screen too small for 1, makes the
// application twice.
struct ScaledApplication {
    std::unique_ptr<QApplication> app;
    double scale = 1;
};
ScaledApplication startScaledApplication(int& argc, char** argv, double wanted);
