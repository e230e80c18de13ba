#include "views/pixmap_cache.h"

#include "gamedata/picture_file.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace {

// One kept form of a picture: the whole picture (an invalid size) or a copy scaled to the size.
struct PictureKey {
    QString path;
    QSize size;
    bool operator==(const PictureKey& other) const { return path == other.path && size == other.size; }
};

uint qHash(const PictureKey& key, uint seed = 0)
{
    return ::qHash(key.path, seed) ^ ::qHash((quint64(uint(key.size.width())) << 32) | uint(key.size.height()), seed);
}

QHash<PictureKey, QPixmap>& pictures()
{
    static QHash<PictureKey, QPixmap> byKey;
    return byKey;
}

// The paths with any form in the cache, which a read-ahead passes over.
QSet<QString>& cachedPaths()
{
    static QSet<QString> paths;
    return paths;
}

// How a label that scales its contents scales a picture: from the pixmap's image, smoothly.
QPixmap scaled(const QPixmap& picture, QSize size)
{
    return QPixmap::fromImage(picture.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The format a pixmap keeps an opaque 32-bit image in. An image read in this format becomes a
// pixmap unchanged, so scaling the image gives what scaling that pixmap's image gives.
QImage::Format pixmapOpaqueFormat()
{
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.fill(Qt::black);
    return QPixmap::fromImage(probe).toImage().format();
}

using ReadPicture = PictureReadAhead::ReadPicture;

ReadPicture readFile(const PictureKey& key, QImage::Format scalable)
{
    QImage image = readPictureFile(key.path);
    if (!key.size.isValid() || image.format() != scalable)
        return {std::move(image), true};
    return {image.scaled(key.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), false};
}

// The picture in the asked form from the file, read as QPixmap(path) reads it but without Qt's
// own pixmap cache, which would keep whole pictures.
QPixmap readPicture(const PictureKey& key)
{
    const auto whole = pictures().constFind({key.path, QSize()});
    const QPixmap picture = whole != pictures().cend() ? *whole : QPixmap::fromImage(readPictureFile(key.path));
    return !key.size.isValid() || picture.isNull() ? picture : scaled(picture, key.size);
}

// At most this many threads read ahead: each holds one whole picture at a time.
constexpr int readingThreads = 2;

} // namespace

const QPixmap& cachedPicture(const QString& path)
{
    return cachedPicture(path, QSize());
}

const QPixmap& cachedPicture(const QString& path, QSize scaledTo)
{
    const PictureKey key{path, scaledTo};
    auto it = pictures().find(key);
    if (it == pictures().end()) {
        it = pictures().insert(key, readPicture(key));
        cachedPaths().insert(path);
    }
    return *it;
}

PictureReadAhead::PictureReadAhead(const QStringList& paths, QSize scaledTo)
    : m_scaledTo(scaledTo), m_scalable(pixmapOpaqueFormat())
{
    m_threads.setMaxThreadCount(std::max(1, std::min(QThread::idealThreadCount(), readingThreads)));
    for (const QString& path : paths) {
        if (cachedPaths().contains(path) || m_reads.contains(path))
            continue;
        const PictureKey key{path, scaledTo};
        auto taken = std::make_shared<std::atomic<bool>>(false);
        QFuture<ReadPicture> picture = QtConcurrent::run(&m_threads, [key, taken, scalable = m_scalable] {
            return taken->exchange(true) ? ReadPicture{} : readFile(key, scalable);
        });
        m_reads.insert(path, {std::move(taken), std::move(picture)});
    }
}

PictureReadAhead::~PictureReadAhead()
{
    m_threads.clear();
    m_threads.waitForDone();
}

void PictureReadAhead::handOver(const QString& path)
{
    const auto found = m_reads.find(path);
    if (found == m_reads.end())
        return;
    const PictureKey key{path, m_scaledTo};
    // Reading it here costs no more than waiting for a thread that has not started on it.
    ReadPicture picture = found->taken->exchange(true) ? found->picture.result() : readFile(key, m_scalable);
    m_reads.erase(found);
    if (pictures().contains(key))
        return;
    const QPixmap pixmap = QPixmap::fromImage(std::move(picture.image));
    pictures().insert(key, !picture.whole || !key.size.isValid() || pixmap.isNull() ? pixmap : scaled(pixmap, key.size));
    cachedPaths().insert(path);
}

void clearPictureCache()
{
    pictures().clear();
    cachedPaths().clear();
}
