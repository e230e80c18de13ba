#pragma once
// The pixmaps the windows draw, read from disk once per path and size while they fit in the
// cache's budget. The picture cache under data/ and the interface pictures are written before
// the first window exists and never change while the program runs, so a picture read once stays
// right; the browser, which rebuilds its whole table on every filter change, reads each file
// once. Pictures are kept at the size they are drawn, so large files cost their drawn size.

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>

// The most the kept pictures take together, in bytes of their pixels.
inline constexpr int PictureCacheBudget = 64 * 1024 * 1024;

// The whole picture at the path, or a null pixmap when the file is missing, unreadable or larger
// than readPictureFile takes. For the small interface pictures; a label draws the others at a
// size. GUI thread only.
QPixmap cachedPicture(const QString& path);

// The picture at the path as a label that scales its contents draws it into a contents rectangle
// of this size (in device pixels): smoothly scaled to the size, ignoring its aspect ratio. Such a
// label draws this picture unchanged, so it looks the same as with the whole picture, while only
// the scaled copy is kept in memory. Null when the file is missing or unreadable. GUI thread only.
QPixmap cachedPicture(const QString& path, QSize scaledTo);

// Reads ahead the pictures of a window that is about to draw many of them: the files are read, and
// scaled as cachedPicture scales them when a size is given, in the order of the paths on a few
// QtConcurrent threads while the window builds its widgets. The window hands each picture to the
// cache right before it builds the widget that draws it (reading it itself when no thread has
// started on it yet); cachedPicture itself never looks here. GUI thread.
class PictureReadAhead {
public:
    // Starts reading the pictures at the paths that the cache holds in no form yet.
    explicit PictureReadAhead(const QStringList& paths, QSize scaledTo = QSize());
    ~PictureReadAhead(); // drops the reads not started and waits for the others
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;

    // Puts the picture at the path into the cache, in the form asked for at the start: waits for its
    // read, or reads it here when no thread has taken it yet. A path read ahead is handed over
    // once; any other path is left alone.
    void handOver(const QString& path);
    // Hands over every picture read ahead, in the order of the paths.
    void handOverAll();

    // A picture as read on a reading thread: scaled as asked, or whole when it could not be scaled
    // off the GUI thread (an image in another format than a pixmap keeps).
    struct ReadPicture {
        QImage image;
        bool whole = true;
    };

private:
    // One picture's read: whoever takes it first (a reading thread or handOver) reads the file.
    struct Read {
        std::shared_ptr<std::atomic<bool>> taken;
        QFuture<ReadPicture> picture;
    };

    QSize m_scaledTo;
    QImage::Format m_scalable;
    QThreadPool m_threads;
    QHash<QString, Read> m_reads;
    QStringList m_paths;
};

// Forgets every picture read so far, so the next request reads the file again. For benchmarks and
// tests that change the files under the same paths; the program never needs it.
void clearPictureCache();
