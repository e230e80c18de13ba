#pragma once
// Pictures from disk, loaded once per path (and per size, for the ones kept scaled). The cache and
// interface pictures are written before the first window exists and never change while the
// program runs, so a picture read once stays right; the browser, which rebuilds its whole table on
// every filter change, reads each file once.

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <thread>
#include <vector>

// The picture at the path, or a null pixmap when the file is missing, unreadable or larger than
// readPictureFile takes. GUI thread only.
const QPixmap& cachedPicture(const QString& path);

// The picture at the path as a label that scales its contents draws it into a contents rectangle
// of this size (in device pixels): smoothly scaled to the size, ignoring its aspect ratio. Such a
// label draws this picture unchanged, so it looks the same as with the whole picture, while only
// the scaled copy is kept in memory. Null when the file is missing or unreadable. GUI thread only.
const QPixmap& cachedPicture(const QString& path, QSize scaledTo);

// While one lives, the pictures at its paths that the cache lacks are read (and scaled as
// cachedPicture scales them, when a size is given) on a few threads of its own, in the order of
// the paths, and cachedPicture takes them from it, waiting for one that is still being read,
// instead of reading the files itself. What was not asked for by its end is dropped. GUI thread.
class PicturesReadAhead {
public:
    explicit PicturesReadAhead(const QStringList& paths, QSize scaledTo = QSize());
    ~PicturesReadAhead(); // stops the reading and waits for its threads
    PicturesReadAhead(const PicturesReadAhead&) = delete;
    PicturesReadAhead& operator=(const PicturesReadAhead&) = delete;

    struct Batch; // the pictures and their reading, shared with the threads

private:
    std::unique_ptr<Batch> m_batch;
    std::vector<std::thread> m_threads;
};

// Forgets every picture read so far, so the next request reads the file again. For benchmarks and
// tests that change the files under the same paths; the program never needs it. References that
// cachedPicture gave out before are no longer valid.
void clearPictureCache();
