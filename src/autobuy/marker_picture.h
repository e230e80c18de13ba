#pragma once
// The chosen-champion marker picture at the client's size. FindPic compares pixel for pixel, so at
// a size other than 1920x1080 the 1080p picture would never match: the player's own picture for
// the width is used when there is one, or else a smoothly scaled copy of the 1080p picture, made
// once under data/.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An uncompressed picture, rows top to bottom, three bytes (blue, green, red) per pixel.
struct BgrPicture {
    long width = 0;
    long height = 0;
    std::vector<std::uint8_t> pixels;
};

// Reads an uncompressed 24- or 32-bit BMP; nothing when the bytes are no such picture.
std::optional<BgrPicture> readBmp(std::string_view bytes);
// A 24-bit BMP of the picture.
std::string bmpBytes(const BgrPicture& picture);
// The picture scaled by the factor, each pixel the area-weighted mean of those it covers; at least
// one pixel on a side.
BgrPicture scaledPicture(const BgrPicture& picture, double scale);

// The marker picture to pass to FindPic, relative to the working directory and written with
// backslashes as the component takes it, or why the 1080p picture had to be passed instead.
struct MarkerChoice {
    std::string picture;
    std::string problem; // empty when the picture is the right one for the size
};

// For a client `width` wide at `scale`: "data\img\tx.bmp" at scale 1; "data\img\tx_<width>.bmp"
// when that file exists; otherwise the scaled copy "data\img\tx_scaled_<scale in thousandths>.bmp",
// written (through a new file, then renamed) when missing or older than the 1080p picture.
MarkerChoice markerPictureFor(long width, double scale);
