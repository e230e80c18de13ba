#include "views/champion_card.h"

#include "gamedata/paths.h"
#include "views/looks.h"
#include "views/pixmap_cache.h"
#include "views/tooltips.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// A label of a fixed size that scales its picture to fill it.
QLabel* scalingLabel(QSize size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(size);
    label->setScaledContents(true);
    return label;
}

} // namespace

QLabel* pictureLabel(const QString& picturePath, QSize size, QWidget* parent)
{
    QLabel* label = scalingLabel(size, parent);
    // Kept at the size it is drawn: an item picture may be far larger than its cell.
    label->setPixmap(cachedPicture(picturePath, cardPictureSize(*label)));
    return label;
}

QPixmap widePictureAt(const ChessRecord& chess, QSize size)
{
    const QPixmap copy = cachedPicture(QString::fromStdString(chessWideScaledPath(chess, size.width(), size.height())));
    if (copy.size() == size)
        return copy;
    return cachedPicture(QString::fromStdString(chessWidePicturePath(chess)), size);
}

QSize cardPictureSize(QLabel& card)
{
    // As the label paints a scaled picture: its contents rectangle less its margin, in the pixels
    // of its screen (the screen's own ratio: the paint device's is rounded differently).
    card.ensurePolished();
    const int margin = card.margin();
    return card.contentsRect().adjusted(margin, margin, -margin, -margin).size() * card.screen()->devicePixelRatio();
}

QSize browserCardPictureSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return QSize(WideCardPictureWidth, WideCardPictureHeight) * (screen ? screen->devicePixelRatio() : 1.0);
}

QLabel* championCard(
    const ChessRecord& chess, const Catalogue& catalogue, const ChampionCardLook& look, QWidget* parent)
{
    const QString path =
        QString::fromStdString(look.widePicture ? chessWidePicturePath(chess) : chessPicturePath(chess));
    QLabel* card = scalingLabel(look.size, parent);
    card->setToolTip(tanChudataForm(chess, catalogue.job, catalogue.race));
    const QString declarations = look.extra + look::costFrame(chess.price(), look.radius);
    card->setStyleSheet(QStringLiteral("%1{%2}").arg(look.selector, declarations));
    // The wide pictures are large; the browser shows dozens of them, much smaller. Every picture
    // is kept at the size the card draws it.
    if (look.widePicture)
        card->setPixmap(widePictureAt(chess, cardPictureSize(*card)));
    else
        card->setPixmap(cachedPicture(path, cardPictureSize(*card)));
    return card;
}
