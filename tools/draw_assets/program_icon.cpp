#include "program_icon.h"

#include "interface_pictures.h"

#include <QBuffer>
#include <QDataStream>
#include <QLinearGradient>
#include <QPainter>

namespace assets {
namespace {

// A bitmap entry: the header, the colour rows bottom-up in BGRA, then the transparency mask
// (unused beside the alpha channel, but its rows must be there, padded to 32 bits).
QByteArray bitmapEntry(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int maskRow = (width + 31) / 32 * 4;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(40) << qint32(width) << qint32(height * 2) << quint16(1) << quint16(32) << quint32(0)
        << quint32(width * height * 4 + maskRow * height) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            out << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x])) << quint8(qAlpha(row[x]));
    }
    bytes.append(QByteArray(maskRow * height, '\0'));
    return bytes;
}

QByteArray pngEntry(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return bytes;
}

} // namespace

QImage programIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const qreal rim = std::max(1.0, s / 16);
    const QRectF box(s * 0.08 + rim / 2, rim / 2, s * 0.84 - rim, s - rim);

    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0, QColor(0x3A, 0x2A, 0x1A));
    face.setColorAt(1, QColor(0x10, 0x0C, 0x08));
    QLinearGradient gold(0, 0, 0, s);
    gold.setColorAt(0, QColor(0xFF, 0xE8, 0xA0));
    gold.setColorAt(0.5, QColor(0xE8, 0xB8, 0x4A));
    gold.setColorAt(1, QColor(0x9A, 0x6A, 0x1E));
    painter.setPen(QPen(QBrush(gold), rim));
    painter.setBrush(face);
    painter.drawPath(hexagon(box));

    // The letter as three strokes, so it reads at 16 pixels as well as at 256.
    const qreal left = s * 0.32, right = s * 0.68, top = s * 0.30, bottom = s * 0.70;
    QPainterPath letter;
    letter.moveTo(left, top);
    letter.lineTo(right, top);
    letter.lineTo(left, bottom);
    letter.lineTo(right, bottom);
    painter.setPen(QPen(QBrush(gold), std::max(1.5, s / 10), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(letter);
    return image;
}

QByteArray iconFile(const std::vector<QImage>& pictures)
{
    std::vector<QByteArray> entries;
    for (const QImage& picture : pictures)
        entries.push_back(picture.width() >= 256 ? pngEntry(picture) : bitmapEntry(picture));

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(pictures.size()); // reserved, type 1: icon, count
    quint32 offset = 6 + 16 * quint32(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        // A side of 256 is written as 0.
        out << quint8(pictures[i].width() & 0xFF) << quint8(pictures[i].height() & 0xFF) << quint8(0) << quint8(0)
            << quint16(1) << quint16(32) << quint32(entries[i].size()) << offset;
        offset += quint32(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        out.writeRawData(entry.constData(), entry.size());
    return bytes;
}

} // namespace assets
