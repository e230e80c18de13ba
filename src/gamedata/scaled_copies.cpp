#include "gamedata/scaled_copies.h"

#include "common/diag.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/paths.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool upToDate(const fs::path& copy, const fs::path& picture)
{
    std::error_code error;
    const fs::file_time_type copyTime = fs::last_write_time(copy, error);
    if (error)
        return false;
    const fs::file_time_type pictureTime = fs::last_write_time(picture, error);
    return !error && copyTime >= pictureTime;
}

// Nothing when the picture cannot be read, or has an alpha channel, which BMP would not keep: the
// browser then scales the picture itself.
void makeCopy(const std::string& picture, const std::string& copy, int width, int height)
{
    const QImage image(QString::fromStdString(picture));
    if (image.isNull() || image.hasAlphaChannel())
        return;
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (!image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(&out, "BMP"))
        return;
    writeFileAtomically(copy, std::string_view(bytes.constData(), size_t(bytes.size())));
}

} // namespace

void refreshScaledCopies(const Catalogue& catalogue, int width, int height)
{
    bool directoryMade = false;
    for (const ChessRecord& chess : catalogue.chess) {
        if (!isPlainFileName(chess.name()))
            continue;
        const std::string picture = chessWidePicturePath(chess);
        const std::string copy = chessWideScaledPath(chess, width, height);
        std::error_code missing;
        if (!fs::is_regular_file(picture, missing) || upToDate(copy, picture))
            continue;
        try {
            if (!directoryMade) {
                fs::create_directories(fs::path(copy).parent_path());
                directoryMade = true;
            }
            makeCopy(picture, copy, width, height);
        } catch (const FeedError& error) {
            diag::log(std::string("缩放图片未写入 ") + error.what());
        } catch (const fs::filesystem_error& error) {
            diag::log(std::string("缩放图片未写入 ") + error.what());
        }
    }
}
