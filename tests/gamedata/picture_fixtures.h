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
