#include "views/picture_cache.h"

#include <QHash>

namespace {

QHash<QString, QPixmap>& pictures()
{
    static QHash<QString, QPixmap> byPath;
    return byPath;
}

} // namespace

const QPixmap& cachedPicture(const QString& path)
{
    auto it = pictures().find(path);
    if (it == pictures().end())
        it = pictures().insert(path, QPixmap(path));
    return *it;
}

void clearPictureCache()
{
    pictures().clear();
}
