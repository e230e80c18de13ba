#include "shell/offline_badge.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

void addOfflineBadge(QMainWindow& toolbar, const QString& freshness)
{
    auto* row = qobject_cast<QBoxLayout*>(toolbar.centralWidget()->layout());
    auto* close = toolbar.findChild<QPushButton*>(QStringLiteral("bt_gb"));
    if (!row || !close)
        return;
    auto* badge = new QLabel(QStringLiteral("离线"), toolbar.centralWidget());
    badge->setObjectName(QStringLiteral("offlineBadge"));
    badge->setToolTip(freshness);
    badge->setAlignment(Qt::AlignCenter);
    // The warm orange of a warning on the toolbar's dark buttons, smaller than their text.
    badge->setStyleSheet(QStringLiteral("QLabel#offlineBadge { color: #FFB347; background: #1E1E1E; border: 1px solid "
                                        "#FFB347; border-radius: 8px; padding: 1px 6px; font-family: \"微软雅黑\"; "
                                        "font-size: 10pt; font-weight: 75; }"));
    badge->setAttribute(Qt::WA_AlwaysShowToolTips);
    row->insertWidget(row->indexOf(close), badge, 0, Qt::AlignVCenter);
}
