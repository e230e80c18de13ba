#include "autobuy/marker_picture.h"

#include "common/safe_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Far larger than any marker; a header claiming more is no marker picture.
constexpr long largestSide = 4096;

const char* const pictureFolder = "data/img";
const char* const picture1080p = "tx.bmp";

std::uint32_t little(std::string_view bytes, size_t at, size_t size)
{
    std::uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= std::uint32_t(std::uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

void putLittle(std::string& out, std::uint32_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

std::string componentPath(const std::string& fileName)
{
    return "data\\img\\" + fileName;
}

std::optional<std::string> readWhole(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

std::optional<BgrPicture> readBmp(std::string_view bytes)
{
    if (bytes.size() < 54 || bytes.substr(0, 2) != "BM")
        return std::nullopt;
    const std::uint32_t offset = little(bytes, 10, 4);
    const std::uint32_t headerSize = little(bytes, 14, 4);
    const auto width = std::int32_t(little(bytes, 18, 4));
    const auto rawHeight = std::int32_t(little(bytes, 22, 4));
    const std::uint32_t planes = little(bytes, 26, 2);
    const std::uint32_t bits = little(bytes, 28, 2);
    const std::uint32_t compression = little(bytes, 30, 4);
    // 0: plain; 3: bit fields, as 32-bit pictures are often written with the usual masks.
    if (headerSize < 40 || planes != 1 || (bits != 24 && bits != 32) || (compression != 0 && compression != 3) ||
        (compression == 3 && bits != 32))
        return std::nullopt;
    const long height = rawHeight < 0 ? -long(rawHeight) : long(rawHeight);
    if (width <= 0 || height <= 0 || width > largestSide || height > largestSide)
        return std::nullopt;
    const size_t bytesPerPixel = bits / 8;
    const size_t stride = (size_t(width) * bytesPerPixel + 3) / 4 * 4;
    if (offset > bytes.size() || bytes.size() - offset < stride * size_t(height))
        return std::nullopt;

    BgrPicture picture{width, height, std::vector<std::uint8_t>(size_t(width) * size_t(height) * 3)};
    for (long row = 0; row < height; ++row) {
        const long stored = rawHeight < 0 ? row : height - 1 - row; // BMP rows run bottom-up unless negative
        const size_t from = offset + size_t(stored) * stride;
        for (long column = 0; column < width; ++column) {
            for (size_t channel = 0; channel < 3; ++channel)
                picture.pixels[(size_t(row) * size_t(width) + size_t(column)) * 3 + channel] =
                    std::uint8_t(bytes[from + size_t(column) * bytesPerPixel + channel]);
        }
    }
    return picture;
}

std::string bmpBytes(const BgrPicture& picture)
{
    const size_t stride = (size_t(picture.width) * 3 + 3) / 4 * 4;
    const size_t dataSize = stride * size_t(picture.height);
    std::string out = "BM";
    putLittle(out, std::uint32_t(54 + dataSize), 4);
    putLittle(out, 0, 4);
    putLittle(out, 54, 4);
    putLittle(out, 40, 4);
    putLittle(out, std::uint32_t(picture.width), 4);
    putLittle(out, std::uint32_t(picture.height), 4);
    putLittle(out, 1, 2);
    putLittle(out, 24, 2);
    putLittle(out, 0, 4);
    putLittle(out, std::uint32_t(dataSize), 4);
    putLittle(out, 3937, 4); // 100 pixels per inch
    putLittle(out, 3937, 4);
    putLittle(out, 0, 4);
    putLittle(out, 0, 4);
    for (long row = picture.height - 1; row >= 0; --row) {
        const auto first = picture.pixels.begin() + std::ptrdiff_t(size_t(row) * size_t(picture.width) * 3);
        out.append(first, first + picture.width * 3);
        out.append(stride - size_t(picture.width) * 3, '\0');
    }
    return out;
}

BgrPicture scaledPicture(const BgrPicture& picture, double scale)
{
    BgrPicture out;
    out.width = std::max(1L, std::lround(double(picture.width) * scale));
    out.height = std::max(1L, std::lround(double(picture.height) * scale));
    out.pixels.resize(size_t(out.width) * size_t(out.height) * 3);
    const double stepX = double(picture.width) / double(out.width);
    const double stepY = double(picture.height) / double(out.height);
    // How much of source pixel i (from i to i + 1) lies between a and b.
    const auto overlap = [](long i, double a, double b) {
        return std::max(0.0, std::min(double(i + 1), b) - std::max(double(i), a));
    };
    for (long y = 0; y < out.height; ++y) {
        const double top = double(y) * stepY, bottom = top + stepY;
        for (long x = 0; x < out.width; ++x) {
            const double left = double(x) * stepX, right = left + stepX;
            double sum[3] = {0, 0, 0};
            double weight = 0;
            for (long sy = long(top); sy < picture.height && double(sy) < bottom; ++sy) {
                const double wy = overlap(sy, top, bottom);
                for (long sx = long(left); sx < picture.width && double(sx) < right; ++sx) {
                    const double w = wy * overlap(sx, left, right);
                    const size_t at = (size_t(sy) * size_t(picture.width) + size_t(sx)) * 3;
                    for (size_t channel = 0; channel < 3; ++channel)
                        sum[channel] += w * picture.pixels[at + channel];
                    weight += w;
                }
            }
            const size_t at = (size_t(y) * size_t(out.width) + size_t(x)) * 3;
            for (size_t channel = 0; channel < 3; ++channel)
                out.pixels[at + channel] = std::uint8_t(std::lround(sum[channel] / weight));
        }
    }
    return out;
}

MarkerChoice markerPictureFor(long width, double scale)
{
    const MarkerChoice unscaled{componentPath(picture1080p), {}};
    if (std::lround(scale * 1000) == 1000)
        return unscaled;
    std::error_code error;
    const std::string own = "tx_" + std::to_string(width) + ".bmp";
    if (fs::is_regular_file(fs::path(pictureFolder) / own, error))
        return {componentPath(own), {}};

    const fs::path source = fs::path(pictureFolder) / picture1080p;
    const std::string copyName = "tx_scaled_" + std::to_string(std::lround(scale * 1000)) + ".bmp";
    const fs::path copy = fs::path(pictureFolder) / copyName;
    const auto fallBack = [&](const std::string& why) { return MarkerChoice{componentPath(picture1080p), why}; };

    const std::optional<std::string> bytes = readWhole(source);
    if (!bytes)
        return fallBack("缺少标记图片 data\\img\\tx.bmp");
    const auto sourceTime = fs::last_write_time(source, error);
    const auto copyTime = fs::last_write_time(copy, error);
    if (!error && fs::is_regular_file(copy, error) && copyTime >= sourceTime)
        return {componentPath(copyName), {}};
    const std::optional<BgrPicture> marker = readBmp(*bytes);
    if (!marker)
        return fallBack("标记图片 data\\img\\tx.bmp 不是可读的BMP");
    const std::string written = replaceFile(copy, bmpBytes(scaledPicture(*marker, scale)), ".tx_scaled-", ".tmp");
    if (!written.empty())
        return fallBack("缩放的标记图片没有写入 " + copy.generic_string() + " " + written);
    return {componentPath(copyName), {}};
}
