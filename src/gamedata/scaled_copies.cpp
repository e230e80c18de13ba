#include "gamedata/scaled_copies.h"

#include "common/diag.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/paths.h"
#include "gamedata/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// At most this many threads make copies: each holds one picture at a time, a large one only at
// the copy's size.
constexpr size_t copyingThreads = 4;

bool upToDate(const fs::path& copy, const fs::path& picture)
{
    std::error_code error;
    const fs::file_time_type copyTime = fs::last_write_time(copy, error);
    if (error)
        return false;
    const fs::file_time_type pictureTime = fs::last_write_time(picture, error);
    return !error && copyTime >= pictureTime;
}

struct Job {
    std::string picture;
    std::string copy;
    std::optional<std::string> failure; // the log line's text when the copy could not be written
};

// Nothing when the picture cannot be read (or claims a size no picture of the program has), or
// has an alpha channel, which BMP would not keep: the browser then does without the copy.
void makeCopy(Job& job, int width, int height)
{
    // A large picture is decoded at the copy's size, as the browser would draw it without a copy.
    const QString path = QString::fromStdString(job.picture);
    const bool atSize = decodesAtDrawnSize(path);
    const QImage image = readPictureFile(path, nullptr, atSize ? QSize(width, height) : QSize());
    if (image.isNull() || image.hasAlphaChannel())
        return;
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    const QImage copy = atSize ? image : image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!copy.save(&out, "BMP"))
        return;
    try {
        writeFileAtomically(job.copy, std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const FeedError& error) {
        job.failure = error.what();
    }
}

// Copies of sizes that are no longer drawn (the screen or the scale changed) are never read
// again; they go, so that the folder holds one size only.
void removeOtherSizes(const fs::path& keptSize)
{
    std::error_code error;
    std::vector<fs::path> others;
    for (fs::directory_iterator it(Path_chess_D_scaled, error), end; !error && it != end; it.increment(error))
        if (it->path().filename() != keptSize.filename())
            others.push_back(it->path());
    for (const fs::path& other : others)
        fs::remove_all(other, error);
}

} // namespace

void refreshScaledCopies(const Catalogue& catalogue, int width, int height)
{
    const fs::path folder = fs::path(Path_chess_D_scaled) / (std::to_string(width) + 'x' + std::to_string(height));
    try {
        // Checked before anything is removed or written: a linked folder leads out of data/.
        refuseLinkedFolders(fs::path(Path_chess_D_scaled).parent_path().parent_path());
        std::error_code error;
        if (fs::symlink_status(Path_chess_D_scaled, error).type() != fs::file_type::not_found) {
            refuseLinkedFolders(Path_chess_D_scaled);
            removeOtherSizes(folder);
        }
    } catch (const FeedError& refused) {
        diag::log(std::string("缩放图片未写入 ") + refused.what());
        return;
    }
    std::vector<Job> jobs;
    for (const ChessRecord& chess : catalogue.chess) {
        if (!isPlainFileName(chess.name()))
            continue;
        std::string picture = chessWidePicturePath(chess);
        std::string copy = chessWideScaledPath(chess, width, height);
        std::error_code missing;
        if (fs::is_regular_file(picture, missing) && !upToDate(copy, picture))
            jobs.push_back({std::move(picture), std::move(copy), std::nullopt});
    }
    if (jobs.empty())
        return;
    try {
        makeOwnDirectory(fs::path(jobs.front().copy).parent_path());
    } catch (const FeedError& error) {
        diag::log(std::string("缩放图片未写入 ") + error.what());
        return;
    }

    // A first start makes every copy: several at a time, each thread taking the next one left.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            makeCopy(jobs[i], width, height);
    };
    std::vector<std::thread> threads;
    const size_t wanted =
        std::min({size_t(std::max(1u, std::thread::hardware_concurrency())), copyingThreads, jobs.size()});
    try {
        for (size_t t = 1; t < wanted; ++t)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads: this one makes what they would have made.
    }
    work();
    for (std::thread& thread : threads)
        thread.join();

    for (const Job& job : jobs)
        if (job.failure)
            diag::log("缩放图片未写入 " + *job.failure);
}
