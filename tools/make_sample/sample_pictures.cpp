#include "sample_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace sample {
namespace {

QColor costColour(int price)
{
    switch (price) {
    case 1:
        return QColor(0x98, 0x98, 0x98);
    case 2:
        return QColor(0x58, 0xB1, 0x37);
    case 3:
        return QColor(0x36, 0x78, 0xC8);
    case 4:
        return QColor(0xC8, 0x1F, 0xC8);
    default:
        return QColor(0xFD, 0xBC, 0x03);
    }
}

QColor componentColour(const std::string& id)
{
    static const QColor colours[] = {
        QColor(0xC0, 0x39, 0x2B),
        QColor(0xD4, 0xA0, 0x17),
        QColor(0x7D, 0x3C, 0x98),
        QColor(0x2E, 0x86, 0xC1),
        QColor(0x7F, 0x8C, 0x8D),
        QColor(0x16, 0xA0, 0x85),
        QColor(0xCA, 0x6F, 0x1E),
        QColor(0x92, 0x2B, 0x21),
        QColor(0xE5, 0xB8, 0x0B),
    };
    const int index = std::stoi(id) - 301;
    return index >= 0 && index < 9 ? colours[index] : QColor(0x55, 0x55, 0x55);
}

QFont cjkFont(int pixelSize, bool bold = true)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// A head and shoulders, as a stand-in portrait.
void drawSilhouette(QPainter& painter, const QRectF& box, const QColor& colour)
{
    QPainterPath figure;
    const qreal w = box.width(), h = box.height();
    figure.addEllipse(QPointF(box.center().x(), box.top() + h * 0.36), w * 0.17, h * 0.19);
    figure.moveTo(box.left() + w * 0.15, box.bottom());
    figure.cubicTo(box.left() + w * 0.18, box.top() + h * 0.58, box.right() - w * 0.18, box.top() + h * 0.58,
        box.right() - w * 0.15, box.bottom());
    figure.closeSubpath();
    painter.fillPath(figure, colour);
}

// The text drawn with a dark outline so it stays legible on any background.
void drawOutlinedText(QPainter& painter, const QRectF& box, int flags, const QString& line, const QFont& font)
{
    QPainterPath path;
    const QFontMetricsF metrics(font);
    QPointF origin;
    const qreal width = metrics.horizontalAdvance(line);
    origin.setX(flags & Qt::AlignLeft ? box.left() : box.center().x() - width / 2);
    origin.setY(box.center().y() + (metrics.ascent() - metrics.descent()) / 2);
    path.addText(origin, font, line);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.fillPath(path, Qt::white);
}

} // namespace

QImage championTile(const ChampionSpec& champion)
{
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = costColour(champion.price);
    QLinearGradient background(0, 0, 0, 64);
    background.setColorAt(0, colour.lighter(130));
    background.setColorAt(1, colour.darker(220));
    painter.fillRect(image.rect(), background);
    drawSilhouette(painter, QRectF(8, 4, 48, 46), colour.darker(160));
    painter.fillRect(QRectF(0, 44, 64, 20), QColor(0, 0, 0, 150));
    drawOutlinedText(painter, QRectF(0, 44, 64, 20), Qt::AlignHCenter, text(champion.displayName), cjkFont(14));
    return image;
}

// Like the game's art, the banner carries no text: the browser's card lays the champion's traits
// over its lower left and shows the title, name and price under it.
QImage championBanner(const ChampionSpec& champion)
{
    QImage image(624, 318, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = costColour(champion.price);
    QLinearGradient background(0, 0, 624, 0);
    background.setColorAt(0, QColor(0x14, 0x16, 0x1C));
    background.setColorAt(0.55, colour.darker(260));
    background.setColorAt(1, colour.darker(130));
    painter.fillRect(image.rect(), background);
    drawSilhouette(painter, QRectF(330, 20, 280, 298), colour.darker(180));
    return image;
}

QImage itemPicture(const ItemSpec& item)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(0x10, 0x12, 0x18));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<std::string> parts =
        item.formula.empty() ? std::vector<std::string>{item.id} : splitIds(item.formula);
    const QRectF face(3, 3, 58, 58);
    QLinearGradient fill(face.topLeft(), face.bottomRight());
    fill.setColorAt(0, componentColour(parts.front()).lighter(120));
    fill.setColorAt(0.49, componentColour(parts.front()));
    fill.setColorAt(0.51, componentColour(parts.back()));
    fill.setColorAt(1, componentColour(parts.back()).darker(150));
    painter.setPen(QPen(QColor(0xC8, 0xAA, 0x6E), 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 8, 8);
    // Base components show one character, combined items two, so the two kinds look apart.
    const QString name = text(item.name);
    const bool isBase = item.formula.empty();
    drawOutlinedText(painter, face, Qt::AlignHCenter, name.left(isBase ? 1 : 2), cjkFont(isBase ? 34 : 22));
    return image;
}

QImage traitIcon(const TraitSpec& trait, bool isClass)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = isClass ? QColor(0xF0, 0xC7, 0x5E) : QColor(0x8F, 0xD3, 0xFF);
    painter.setPen(QPen(colour, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    QPainterPath glyph;
    const QFont font = cjkFont(36);
    const QString first = text(trait.name).left(1);
    const QFontMetricsF metrics(font);
    glyph.addText(QPointF(32 - metrics.horizontalAdvance(first) / 2, 32 + (metrics.ascent() - metrics.descent()) / 2),
        font, first);
    painter.fillPath(glyph, colour);
    return image;
}

} // namespace sample
