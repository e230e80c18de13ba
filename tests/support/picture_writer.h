#pragma once
// Picture files that a test writes where the windows look for them.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Writes a picture of one colour to the path (its folder made first), in the format the path's
// suffix names; a picture that cannot be written fails the test.
void writePicture(const QString& path, QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32);
