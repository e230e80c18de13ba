#include "picture_writer.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

void writePicture(const QString& path, QSize size, QColor colour, QImage::Format format)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(size, format);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(path));
}
