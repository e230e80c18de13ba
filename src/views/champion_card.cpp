#include "views/champion_card.h"

#include "gamedata/paths.h"
#include "views/looks.h"
#include "views/picture_cache.h"
#include "views/tooltips.h"

QLabel* pictureLabel(const QString& picturePath, QSize size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(size);
    label->setScaledContents(true);
    label->setPixmap(cachedPicture(picturePath));
    return label;
}

QLabel* championCard(const ChessRecord& chess, const Catalogue& catalogue, const ChampionCardLook& look,
                     QWidget* parent)
{
    const std::string path = look.widePicture ? chessWidePicturePath(chess) : chessPicturePath(chess);
    QLabel* card = pictureLabel(QString::fromStdString(path), look.size, parent);
    card->setToolTip(tanChudataForm(chess, catalogue.job, catalogue.race));
    const QString declarations = look.extra + look::costFrame(chess.price(), look.radius);
    card->setStyleSheet(look.selector.isEmpty() ? declarations
                                                : QStringLiteral("QLabel%1{%2}").arg(look.selector, declarations));
    return card;
}
