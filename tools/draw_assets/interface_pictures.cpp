#include "interface_pictures.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace assets {

QPainterPath hexagon(const QRectF& box)
{
    const qreal quarter = box.height() / 4;
    QPolygonF corners;
    corners << QPointF(box.center().x(), box.top()) << QPointF(box.right(), box.top() + quarter)
            << QPointF(box.right(), box.bottom() - quarter) << QPointF(box.center().x(), box.bottom())
            << QPointF(box.left(), box.bottom() - quarter) << QPointF(box.left(), box.top() + quarter);
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    return path;
}

namespace {

QImage transparentCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Background of the quality badge: dark, so that the muted gold letter on it stays readable.
QImage qualityBadge()
{
    QImage image = transparentCanvas(40, 36);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(1, 1, 38, 34);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, QColor(0x4A, 0x30, 0x1A));
    fill.setColorAt(1, QColor(0x16, 0x10, 0x0A));
    painter.setPen(QPen(QColor(0x98, 0x79, 0x4C), 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 7, 7);
    painter.setPen(QPen(QColor(255, 190, 90, 90), 1));
    painter.drawLine(QPointF(8, 4), QPointF(32, 4));
    return image;
}

// The scroll-bar handle: a gold bar with rounded ends.
QImage scrollHandle()
{
    QImage image = transparentCanvas(8, 40);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 8, 0);
    fill.setColorAt(0, QColor(0x7A, 0x5A, 0x2A));
    fill.setColorAt(0.5, QColor(0xE8, 0xC7, 0x7A));
    fill.setColorAt(1, QColor(0x7A, 0x5A, 0x2A));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0, 0, 8, 40), 4, 4);
    return image;
}

// The tick-box indicator: a glowing yellow bulb when lit, a dull grey one when not.
QImage bulb(bool lit)
{
    QImage image = transparentCanvas(16, 16);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (lit) {
        QRadialGradient glow(QPointF(8, 8), 8);
        glow.setColorAt(0.6, QColor(255, 210, 60, 120));
        glow.setColorAt(1, QColor(255, 210, 60, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(QRectF(0, 0, 16, 16));
    }
    QRadialGradient body(QPointF(6.5, 6), 6);
    body.setColorAt(0, lit ? QColor(0xFF, 0xFD, 0xE0) : QColor(0x9A, 0x9A, 0x9A));
    body.setColorAt(0.5, lit ? QColor(0xFF, 0xD2, 0x3F) : QColor(0x5A, 0x5A, 0x5A));
    body.setColorAt(1, lit ? QColor(0xC8, 0x8A, 0x00) : QColor(0x2A, 0x2A, 0x2A));
    painter.setPen(QPen(lit ? QColor(0x8A, 0x5A, 0x00) : QColor(0x1A, 0x1A, 0x1A), 1));
    painter.setBrush(body);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return image;
}

// An empty square of the positioning board.
QImage emptySquare()
{
    QImage image = transparentCanvas(50, 50);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 110, 90, 170), 1));
    painter.setBrush(QColor(20, 22, 28, 220));
    painter.drawPath(hexagon(QRectF(4, 1, 42, 48)));
    return image;
}

// A tier badge: a metal hexagon with a darker face where the trait icon sits.
QImage tierBadge(const QBrush& metal, const QColor& rim)
{
    QImage image = transparentCanvas(30, 34);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rim, 1.2));
    painter.setBrush(metal);
    painter.drawPath(hexagon(QRectF(1, 1, 28, 32)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 95));
    painter.drawPath(hexagon(QRectF(5, 5.5, 20, 23)));
    return image;
}

QBrush metalGradient(const QColor& light, const QColor& dark)
{
    QLinearGradient fill(0, 0, 0, 34);
    fill.setColorAt(0, light);
    fill.setColorAt(0.55, light.darker(120));
    fill.setColorAt(1, dark);
    return fill;
}

QBrush chromaticGradient()
{
    QConicalGradient fill(QPointF(15, 17), 90);
    fill.setColorAt(0, QColor(0xFF, 0x7E, 0xD4));
    fill.setColorAt(0.25, QColor(0x7E, 0xE8, 0xFF));
    fill.setColorAt(0.5, QColor(0xFF, 0xE8, 0x7E));
    fill.setColorAt(0.75, QColor(0xB0, 0x7E, 0xFF));
    fill.setColorAt(1, QColor(0xFF, 0x7E, 0xD4));
    return fill;
}

// The chosen-champion marker that the shop reader looks for on a card; BMP has no alpha.
QImage chosenMarker()
{
    QImage image(12, 12, QImage::Format_RGB888);
    image.fill(QColor(0x10, 0x10, 0x10));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF diamond;
    diamond << QPointF(6, 0.5) << QPointF(11.5, 6) << QPointF(6, 11.5) << QPointF(0.5, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xDF, 0x8A, 0xE7));
    painter.drawPolygon(diamond);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(4.5, 4.5, 3, 3));
    return image;
}

} // namespace

std::vector<InterfacePicture> interfacePictures()
{
    // The tiers climb bg2, bg1, bg3, bg4: bronze, silver, gold and the chromatic top tier.
    return {
        {QStringLiteral("img/hot.png"), qualityBadge()},
        {QStringLiteral("img/Center.png"), scrollHandle()},
        {QStringLiteral("Center.png"), scrollHandle()},
        {QStringLiteral("img/SrvSta1.png"), bulb(true)},
        {QStringLiteral("img/SrvSta3.png"), bulb(false)},
        {QStringLiteral("img/none.png"), emptySquare()},
        {QStringLiteral("img/bg2.png"),
            tierBadge(metalGradient(QColor(0xD9, 0x96, 0x5B), QColor(0x7A, 0x4A, 0x22)), QColor(0x4A, 0x2A, 0x10))},
        {QStringLiteral("img/bg1.png"),
            tierBadge(metalGradient(QColor(0xEE, 0xF1, 0xF5), QColor(0x8C, 0x93, 0x9C)), QColor(0x4F, 0x55, 0x5C))},
        {QStringLiteral("img/bg3.png"),
            tierBadge(metalGradient(QColor(0xFF, 0xE0, 0x8A), QColor(0xC8, 0x96, 0x1E)), QColor(0x6E, 0x50, 0x10))},
        {QStringLiteral("img/bg4.png"), tierBadge(chromaticGradient(), QColor(0x5A, 0x3A, 0x7A))},
        {QStringLiteral("img/tx.bmp"), chosenMarker()},
    };
}

} // namespace assets
