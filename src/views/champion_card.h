#pragma once
// The champion card: a fixed-size label showing a champion's picture scaled to fill, with the
// champion tooltip and a frame in its cost colour. Views differ only in size, picture and the
// frame's particulars.

#include "gamedata/records.h"

#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QString>

// A picture label of a fixed size showing the file scaled to fill (empty when it is missing).
QLabel* pictureLabel(const QString& picturePath, QSize size, QWidget* parent = nullptr);

struct ChampionCardLook {
    QSize size{50, 50};
    int radius = 10;
    QString extra; // further declarations, e.g. "margin:1px;" or "padding:1px;"
    // The rule's selector. ".QLabel" styles the card and every plain label inside it, but not the
    // tooltips it shows: a rule without a selector would also draw over their frame.
    QString selector = QStringLiteral(".QLabel");
    bool widePicture = false; // the browser's wide picture from data/chess_d/, kept at the size it is
                              // drawn (see cardPictureSize): build such a card inside its window
};

// The size in device pixels at which a card draws its picture: its contents rectangle once it has
// taken its window's style. A card with the wide picture keeps only this scaled copy of it.
QSize cardPictureSize(QLabel& card);

// The size in device pixels at which a browser card draws its wide picture on the primary screen:
// what cardPictureSize measures of a card there, so the picture cache's copies are made at it.
QSize browserCardPictureSize();

// The champion's wide picture scaled to the size: the cache's copy at that size when there is one,
// else the wide picture scaled here (the same pixels).
QPixmap widePictureAt(const ChessRecord& chess, QSize size);

// The card of one champion; the tooltip names its classes and origins from the catalogue.
QLabel* championCard(
    const ChessRecord& chess, const Catalogue& catalogue, const ChampionCardLook& look, QWidget* parent = nullptr);
