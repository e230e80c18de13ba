#pragma once
// The interface pictures that the program ships in data/img/ and data/, drawn in code so that the
// project carries no picture files of its own.

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <vector>

namespace assets {

// One picture and where it goes, relative to the program's data/ directory.
struct InterfacePicture {
    QString relativePath;
    QImage image;
};

// A hexagon with a point at the top and the bottom, filling `box`: the shape of the badges and of
// the program's icon.
QPainterPath hexagon(const QRectF& box);

// Every interface picture: quality badge background, scroll handles, the two tick-box bulbs, the
// empty board square, the four tier badges and the chosen-champion marker.
std::vector<InterfacePicture> interfacePictures();

} // namespace assets
