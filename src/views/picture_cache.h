#pragma once
// Pictures from disk, loaded once per path. The cache and interface pictures are written before
// the first window exists and never change while the program runs, so a picture read once stays
// right; the browser, which rebuilds its whole table on every filter change, reads each file once.

#include <QPixmap>
#include <QString>

// The picture at the path, or a null pixmap when the file is missing or unreadable. GUI thread only.
const QPixmap& cachedPicture(const QString& path);

// Forgets every picture read so far, so the next request reads the file again. For benchmarks and
// tests that change the files under the same paths; the program never needs it. References that
// cachedPicture gave out before are no longer valid.
void clearPictureCache();
