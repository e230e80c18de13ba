#pragma once
// Reading a picture file without trusting its size: the header is read first, and a picture too
// large to be any of the program's is never decoded.

#include <QImage>
#include <QSize>
#include <QString>

// No picture the program shows or recolours comes near this on either side; a larger one (a
// small compressed file can claim tens of thousands of pixels) would take gigabytes to decode.
inline constexpr int LargestPictureSide = 4096;

// The picture at the path, or a null image when it is no regular file, cannot be read, its size
// cannot be told from its header, or either side exceeds LargestPictureSide. whyNot, when given,
// receives the reason of a null image. With a valid scaledTo the picture comes at that size
// (ignoring its aspect ratio): decoded at it where the format can, so the whole picture is never
// held longer than its decoding.
QImage readPictureFile(const QString& path, QString* whyNot = nullptr, QSize scaledTo = QSize());
