#pragma once
// Reading a picture file without trusting its size: the header is read first, and a picture too
// large to be any of the program's is never decoded.

#include <QImage>
#include <QSize>
#include <QString>

// No picture the program shows or recolours comes near this on either side; a larger one (a
// small compressed file can claim tens of thousands of pixels) would take gigabytes to decode.
inline constexpr int LargestPictureSide = 4096;

// Pictures with a side longer than this are decoded at the size they are drawn (where the format
// can, as JPEG can, without ever holding the whole picture); at a fraction of their size the few
// pixels in which that differs from scaling the whole picture cannot be seen. Smaller ones are
// read whole and scaled exactly as a label scales them.
inline constexpr int LargestExactlyScaledSide = 1024;

// Whether the picture at the path is one that is decoded at the size it is drawn.
bool decodesAtDrawnSize(const QString& path);

// The picture at the path, or a null image when it is no regular file, cannot be read, its size
// cannot be told from its header, or either side exceeds LargestPictureSide. whyNot, when given,
// receives the reason of a null image. With a valid scaledTo the picture comes at that size
// (ignoring its aspect ratio): decoded at it where the format can, so the whole picture is never
// held longer than its decoding.
QImage readPictureFile(const QString& path, QString* whyNot = nullptr, QSize scaledTo = QSize());
