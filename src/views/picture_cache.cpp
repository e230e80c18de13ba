#include "views/picture_cache.h"

#include "gamedata/picture_file.h"

#include <QHash>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>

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

// A picture as a read-ahead hands it over: scaled as asked, or whole when it could not be scaled
// off the GUI thread (an image in another format).
struct ReadPicture {
    QImage image;
    bool whole = true;
};

ReadPicture readFile(const PictureKey& key, QImage::Format scalable)
{
    QImage image = readPictureFile(key.path);
    if (!key.size.isValid() || image.format() != scalable)
        return {std::move(image), true};
    return {image.scaled(key.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), false};
}

} // namespace

struct PicturesReadAhead::Batch {
    enum State { Waiting, Reading, Read, Taken };

    std::vector<PictureKey> keys; // fixed before the threads start
    QHash<PictureKey, size_t> positions;
    QImage::Format scalable = QImage::Format_Invalid;
    std::vector<std::atomic<int>> states;
    std::vector<ReadPicture> read; // written by whoever took the key from Waiting to Reading
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false};
    std::mutex lock;
    std::condition_variable finished;

    // Reads the key at the position unless another thread took it first.
    bool readIfWaiting(size_t position)
    {
        int waiting = Waiting;
        if (!states[position].compare_exchange_strong(waiting, Reading))
            return false;
        read[position] = readFile(keys[position], scalable);
        {
            std::lock_guard<std::mutex> hold(lock);
            states[position].store(Read);
        }
        finished.notify_all();
        return true;
    }

    void readInOrder()
    {
        for (size_t position = next++; position < keys.size() && !stopped.load(); position = next++)
            readIfWaiting(position);
    }

    // The picture of the key, read here at once if no thread has started on it; nothing when the
    // batch does not hold it or it was taken before.
    std::optional<ReadPicture> take(const PictureKey& key)
    {
        const auto found = positions.constFind(key);
        if (found == positions.cend())
            return std::nullopt;
        const size_t position = *found;
        if (!readIfWaiting(position)) {
            std::unique_lock<std::mutex> hold(lock);
            finished.wait(hold, [&] { return states[position].load() != Reading; });
        }
        if (states[position].load() != Read)
            return std::nullopt;
        states[position].store(Taken);
        return std::move(read[position]);
    }
};

namespace {

// The read-aheads alive, newest last.
std::vector<PicturesReadAhead::Batch*>& readAheads()
{
    static std::vector<PicturesReadAhead::Batch*> batches;
    return batches;
}

// The picture in the asked form, from a read-ahead or else from the file. The file is read as
// QPixmap(path) reads it, but without Qt's own pixmap cache, which would keep whole pictures.
QPixmap readPicture(const PictureKey& key)
{
    for (PicturesReadAhead::Batch* batch : readAheads())
        if (std::optional<ReadPicture> picture = batch->take(key)) {
            QPixmap pixmap = QPixmap::fromImage(std::move(picture->image));
            return !picture->whole || !key.size.isValid() || pixmap.isNull() ? pixmap : scaled(pixmap, key.size);
        }
    const auto whole = pictures().constFind({key.path, QSize()});
    const QPixmap picture = whole != pictures().cend() ? *whole : QPixmap::fromImage(readPictureFile(key.path));
    return !key.size.isValid() || picture.isNull() ? picture : scaled(picture, key.size);
}

// At most this many threads read ahead: each holds one whole picture at a time.
constexpr size_t readingThreads = 2;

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

PicturesReadAhead::PicturesReadAhead(const QStringList& paths, QSize scaledTo) : m_batch(std::make_unique<Batch>())
{
    Batch& batch = *m_batch;
    for (const QString& path : paths) {
        const PictureKey key{path, scaledTo};
        if (cachedPaths().contains(path) || batch.positions.contains(key))
            continue;
        batch.positions.insert(key, batch.keys.size());
        batch.keys.push_back(key);
    }
    batch.scalable = pixmapOpaqueFormat();
    batch.states = std::vector<std::atomic<int>>(batch.keys.size());
    batch.read.resize(batch.keys.size());
    readAheads().push_back(&batch);

    const size_t threads = std::min({size_t(std::thread::hardware_concurrency()), readingThreads, batch.keys.size()});
    try {
        for (size_t t = 0; t < threads; ++t)
            m_threads.emplace_back([&batch] { batch.readInOrder(); });
    } catch (const std::system_error&) {
        // Fewer threads, or none: what no thread reads is read when it is asked for.
    }
}

PicturesReadAhead::~PicturesReadAhead()
{
    m_batch->stopped.store(true);
    for (std::thread& thread : m_threads)
        thread.join();
    std::vector<Batch*>& batches = readAheads();
    batches.erase(std::find(batches.begin(), batches.end(), m_batch.get()));
}

void clearPictureCache()
{
    pictures().clear();
    cachedPaths().clear();
}
