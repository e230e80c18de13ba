#include "gamedata/recolour.h"

#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstring>

namespace {

QString qPath(const std::string& path)
{
    return QString::fromStdString(path);
}

// The array as a picture in the format that the target's extension names.
QByteArray encode(const PixelArray& pixels, const std::string& target)
{
    const QImage::Format format = pixels.channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    const QImage image(pixels.values.data(), pixels.cols, pixels.rows, pixels.cols * pixels.channels, format);
    const QByteArray suffix = QFileInfo(qPath(target)).suffix().toLower().toLatin1();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (suffix.isEmpty() || !image.save(&buffer, suffix.constData()))
        throw FeedError("cannot write " + target + " as a picture");
    return bytes;
}

} // namespace

PixelArray& NewSolidImage(PixelArray& pixels, Colour colour)
{
    const size_t pixelCount = static_cast<size_t>(pixels.rows) * static_cast<size_t>(pixels.cols);
    if (pixels.channels != 4 || pixels.rows < 0 || pixels.cols < 0 || pixels.values.size() != pixelCount * 4)
        throw FeedError("Bad size");
    for (size_t i = 0; i < pixelCount; ++i) {
        std::uint8_t* pixel = &pixels.values[i * 4];
        if (pixel[3] != 0) {
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
    return pixels;
}

PixelArray readPixels(const std::string& path)
{
    QString whyNot;
    QImage image = readPictureFile(qPath(path), &whyNot);
    if (image.isNull())
        throw FeedError("cannot read " + path + " as a picture: " + whyNot.toStdString());
    const bool alpha = image.hasAlphaChannel();
    image = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);

    PixelArray pixels{image.height(), image.width(), alpha ? 4 : 3, {}};
    const size_t rowBytes = static_cast<size_t>(pixels.cols) * static_cast<size_t>(pixels.channels);
    pixels.values.resize(rowBytes * static_cast<size_t>(pixels.rows));
    // Scan lines are padded to 32 bits; the array is not.
    for (int row = 0; row < pixels.rows; ++row)
        std::memcpy(&pixels.values[rowBytes * static_cast<size_t>(row)], image.constScanLine(row), rowBytes);
    return pixels;
}

void CreateNewImage(const std::string& source, const std::string& target, Colour colour)
{
    PixelArray pixels = readPixels(source);
    NewSolidImage(pixels, colour);
    const QByteArray bytes = encode(pixels, target);
    writeFileAtomically(target, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}
