#include "views/picture_cache.h"

#include <QHash>

const QPixmap& cachedPicture(const QString& path)
{
    static QHash<QString, QPixmap> pictures;
    auto it = pictures.find(path);
    if (it == pictures.end())
        it = pictures.insert(path, QPixmap(path));
    return *it;
}
