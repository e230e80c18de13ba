#include "shell/data_freshness.h"

#include <QDateTime>

QString localFetchTime(std::int64_t fetchedAt)
{
    return QDateTime::fromSecsSinceEpoch(qint64(fetchedAt)).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString freshnessText(const DataFreshness& freshness)
{
    if (freshness.catalogue.empty())
        return {};
    const QString text = QStringLiteral("数据: %1, %2")
                             .arg(QString::fromStdString(freshness.catalogue), localFetchTime(freshness.fetchedAt));
    return freshness.offline ? QStringLiteral("离线 ") + text : text;
}
