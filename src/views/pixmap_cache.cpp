#include "views/pixmap_cache.h"

#include "gamedata/picture_file.h"

#include <QCache>
#include <QHash>
#include <QImage>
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

// The pictures kept, each costing its pixels' bytes, the least recently used going first when
// the budget is spent: the windows hold their own copies of what they show, so a picture that
// goes is only read again when a window is built anew.
QCache<PictureKey, QPixmap>& pictures()
{
    static QCache<PictureKey, QPixmap> byKey(PictureCacheBudget);
    return byKey;
}

int costOf(const QPixmap& picture)
{
    return std::max(1, int(std::min<qint64>(qint64(picture.width()) * picture.height() * 4, PictureCacheBudget)));
}

void keep(const PictureKey& key, const QPixmap& picture)
{
    pictures().insert(key, new QPixmap(picture), costOf(picture));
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

bool decodesScaled(const PictureKey& key)
{
    return key.size.isValid() && decodesAtDrawnSize(key.path);
}

ReadPicture readFile(const PictureKey& key, QImage::Format scalable)
{
    if (decodesScaled(key))
        return {readPictureFile(key.path, nullptr, key.size), false};
    QImage image = readPictureFile(key.path);
    if (!key.size.isValid() || image.format() != scalable)
        return {std::move(image), true};
    return {image.scaled(key.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), false};
}

// The picture in the asked form from the file, read as QPixmap(path) reads it but without Qt's
// own pixmap cache, which would keep whole pictures; the whole one is dropped once scaled.
QPixmap readPicture(const PictureKey& key, QImage::Format scalable)
{
    ReadPicture read = readFile(key, scalable);
    const QPixmap picture = QPixmap::fromImage(std::move(read.image));
    return !read.whole || !key.size.isValid() || picture.isNull() ? picture : scaled(picture, key.size);
}

// At most this many threads read ahead: each holds one whole picture at a time. The item grid's
// 54 small PNGs, read at start-up, keep four busy (two left the grid waiting for its pictures;
// eight spent more on starting threads than they saved).
constexpr int readingThreads = 4;

} // namespace

QPixmap cachedPicture(const QString& path)
{
    return cachedPicture(path, QSize());
}

QPixmap cachedPicture(const QString& path, QSize scaledTo)
{
    const PictureKey key{path, scaledTo};
    if (const QPixmap* kept = pictures().object(key))
        return *kept;
    static const QImage::Format scalable = pixmapOpaqueFormat();
    const QPixmap picture = readPicture(key, scalable);
    keep(key, picture);
    return picture;
}

PictureReadAhead::PictureReadAhead(const QStringList& paths, QSize scaledTo)
    : m_scaledTo(scaledTo), m_scalable(pixmapOpaqueFormat())
{
    m_threads.setMaxThreadCount(std::max(1, std::min(QThread::idealThreadCount(), readingThreads)));
    for (const QString& path : paths) {
        if (pictures().contains({path, scaledTo}) || m_reads.contains(path))
            continue;
        const PictureKey key{path, scaledTo};
        auto taken = std::make_shared<std::atomic<bool>>(false);
        QFuture<ReadPicture> picture = QtConcurrent::run(&m_threads, [key, taken, scalable = m_scalable] {
            return taken->exchange(true) ? ReadPicture{} : readFile(key, scalable);
        });
        m_reads.insert(path, {std::move(taken), std::move(picture)});
        m_paths << path;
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
    keep(key, !picture.whole || !key.size.isValid() || pixmap.isNull() ? pixmap : scaled(pixmap, key.size));
}

void PictureReadAhead::handOverAll()
{
    for (const QString& path : std::as_const(m_paths))
        handOver(path);
}

void clearPictureCache()
{
    pictures().clear();
}
