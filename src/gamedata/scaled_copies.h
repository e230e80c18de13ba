#pragma once
// Copies of the wide champion pictures already scaled to the size the browser draws them, so a
// start with a full cache reads small files instead of decoding and scaling the large ones.

#include "gamedata/paths.h"
#include "gamedata/records.h"

// The size in pixels of the copies: the browser cards' picture on the screen the program runs on.
struct CopySize {
    int width = WideCardPictureWidth;
    int height = WideCardPictureHeight;
};

// For every champion whose opaque wide picture is in the cache: makes its copy scaled to width x height
// (smoothly, ignoring the aspect ratio, as the browser scales it) when the copy is missing or
// older than the picture, so a picture stored again gets its copy again. The copies lie outside
// the counted directory and are written whole (by way of a temporary file); copies of any other
// size are removed. A copy that cannot be made is left out with a log line, and a copies folder
// that is a link takes no write and is one log line: the browser then scales the picture itself.
void refreshScaledCopies(const Catalogue& catalogue, int width, int height);
