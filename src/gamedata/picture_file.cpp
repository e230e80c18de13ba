#include "gamedata/picture_file.h"

#include <QImageReader>

QImage readPictureFile(const QString& path, QString* whyNot)
{
    const auto refuse = [whyNot](const QString& why) {
        if (whyNot)
            *whyNot = why;
        return QImage();
    };
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return refuse(reader.errorString());
    if (size.width() > LargestPictureSide || size.height() > LargestPictureSide)
        return refuse(QStringLiteral("%1 × %2 pixels, more than %3 on a side")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(LargestPictureSide));
    QImage image = reader.read();
    if (image.isNull())
        return refuse(reader.errorString());
    return image;
}
