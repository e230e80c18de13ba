#pragma once
// The overlay follows the screen's scale: every size and position in the program is a logical
// pixel, which Qt turns into the screen's pixels, and the [ui] scale setting enlarges or shrinks
// all of it once more.

// Call it before the Qt application is created.
void prepareScreenScale(double scale);
