#include "gamedata/picture_file.h"

#include <QByteArray>
#include <QImageReader>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::filesystem::path toPath(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), size_t(utf8.size())));
}

} // namespace

bool decodesAtDrawnSize(const QString& path)
{
    const QSize size = QImageReader(path).size();
    return size.width() > LargestExactlyScaledSide || size.height() > LargestExactlyScaledSide;
}

QImage readPictureFile(const QString& path, QString* whyNot, QSize scaledTo)
{
    const auto refuse = [whyNot](const QString& why) {
        if (whyNot)
            *whyNot = why;
        return QImage();
    };
    // A named pipe or a device in a picture's place would hold the reader up for good.
    std::error_code error;
    if (std::filesystem::status(toPath(path), error).type() != std::filesystem::file_type::regular)
        return refuse(error ? QString::fromStdString(error.message()) : QStringLiteral("not a regular file"));
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return refuse(reader.errorString());
    if (size.width() > LargestPictureSide || size.height() > LargestPictureSide)
        return refuse(QStringLiteral("%1 × %2 pixels, more than %3 on a side")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(LargestPictureSide));
    if (scaledTo.isValid())
        reader.setScaledSize(scaledTo);
    QImage image = reader.read();
    if (image.isNull())
        return refuse(reader.errorString());
    return image;
}
