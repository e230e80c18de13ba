#pragma once
// Small pictures for the recolouring and cache tests, made with QImage.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <string>

// A 2×2 PNG with alpha: opaque red, alpha 1 green, fully transparent blue, half-transparent grey.
inline std::string iconWithAlpha()
{
    QImage image(2, 2, QImage::Format_RGBA8888);
    image.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    image.setPixelColor(1, 0, QColor(0, 255, 0, 1));
    image.setPixelColor(0, 1, QColor(0, 0, 255, 0));
    image.setPixelColor(1, 1, QColor(90, 90, 90, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A 2×1 picture without an alpha channel in the given format ("PNG", "JPG").
inline std::string pictureWithoutAlpha(QImage::Format format = QImage::Format_RGB888, const char* type = "PNG")
{
    QImage image(2, 1, format);
    image.fill(QColor(10, 20, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, type);
    return bytes.toStdString();
}

// A PNG that claims width × height one-bit grey pixels and holds them all, every one black,
// deflated: 23000 × 23000 is 66 MB of rows in about 65 KB of file, and gigabytes once decoded
// into the 32-bit pixels a program draws or recolours.
inline std::string decompressionBomb(quint32 width, quint32 height)
{
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            c ^= static_cast<unsigned char>(byte);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto bigEndian = [](quint32 value) {
        QByteArray out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<char>(value >> (24 - 8 * i));
        return out;
    };
    // Every piece is a QByteArray of its own: a sum of temporaries kept as a string builder would
    // outlive them.
    const auto chunk = [&](const char* type, const QByteArray& data) -> QByteArray {
        QByteArray typed(type);
        typed.append(data);
        QByteArray out = bigEndian(static_cast<quint32>(data.size()));
        out.append(typed);
        out.append(bigEndian(crc(typed)));
        return out;
    };
    // Each row: filter byte 0, then the row's bits, all zero.
    const QByteArray rows(static_cast<int>(height * (1 + (width + 7) / 8)), '\0');
    const QByteArray deflated = qCompress(rows, 9).mid(4); // qCompress puts the length first
    QByteArray header = bigEndian(width);
    header.append(bigEndian(height));
    header.append('\x01'); // bit depth
    header.append('\x00'); // grey
    header.append(QByteArray(3, '\0'));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(chunk("IHDR", header));
    png.append(chunk("IDAT", deflated));
    png.append(chunk("IEND", QByteArray()));
    return png.toStdString();
}
