#pragma once
// Recolouring trait icons into a one-colour silhouette that keeps each pixel's opacity.

#include <cstdint>
#include <string>
#include <vector>

// A picture as rows by columns by channels of 8-bit values (red, green, blue, then alpha if any).
struct PixelArray {
    int rows = 0;
    int cols = 0;
    int channels = 0;
    std::vector<std::uint8_t> values; // row after row, pixel after pixel, channel after channel
};

// A colour of three values from 0 to 255.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// Gives every pixel whose alpha is not 0 the colour and keeps its alpha; a fully transparent
// pixel stays as it is. Throws FeedError("Bad size") unless the array has exactly 4 channels
// (or its values do not fill rows × cols × channels).
PixelArray& NewSolidImage(PixelArray& pixels, Colour colour);

// Reads the picture at source (a picture without alpha reads as three channels), recolours it
// and writes it to target in the format its extension names, by way of a temporary file.
// Throws FeedError when the picture cannot be read or written, or with "Bad size".
void CreateNewImage(const std::string& source, const std::string& target, Colour colour);

// The picture file as an array; throws FeedError when it cannot be read as a picture.
PixelArray readPixels(const std::string& path);
