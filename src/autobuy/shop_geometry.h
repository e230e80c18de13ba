#pragma once
// Where the shop lies in a game client of any size. The game draws its HUD for 1920x1080 and
// scales it: by the height when the client is 16:9 or wider (the shop stays centred, so a wider
// client adds a pillar on each side), by the width when it is narrower (16:10: anchored at the
// bottom). Every value the shop watcher uses is its 1080p value times that scale, rounded.

#include <optional>
#include <string>

// The shop watcher's 1080p values, and what the player's settings put in their place.
struct ShopTuning {
    std::optional<long> bandLeft; // left edge of the OCR band; the watcher's own when not set
    std::optional<long> bandHeight; // height of the OCR band above the bottom edge; likewise
    long clickDx = 40; // from a name's OCR position to the point clicked on its card
    long clickDy = -30;
    // The chosen-champion marker's rectangle, relative to the click point.
    long markerLeft = -70;
    long markerTop = -130;
    long markerRight = -40;
    long markerBottom = -30;
    std::optional<double> scale; // in place of the one the client size gives
    std::string dictionary; // one OCR dictionary for every size; empty: one per width
};

// A rectangle in client pixels, given by its corners as FindPic takes them.
struct ShopRect {
    long x1 = 0;
    long y1 = 0;
    long x2 = 0;
    long y2 = 0;
};

// The shop's places at one client size.
struct ShopGeometry {
    long width = 0; // the client size it was made for
    long height = 0;
    double scale = 1;
    ShopRect band; // what OcrEx reads: from the band's left edge and top to the client's corner
    long clickDx = 0;
    long clickDy = 0;
    ShopRect markerOffsets; // the marker rectangle relative to the click point

    // The geometry of a client of width x height; starX and starY are the band's 1080p values,
    // which the tuning may replace.
    static ShopGeometry forClient(long width, long height, long starX, long starY, const ShopTuning& tuning = {});

    // The scale the game draws its HUD with at this client size.
    static double hudScale(long width, long height);

    ShopRect markerAround(long clickX, long clickY) const;
    bool is1080p() const { return width == 1920 && height == 1080; }
};
