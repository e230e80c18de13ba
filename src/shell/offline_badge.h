#pragma once
// The mark of a start on the kept data: a small "离线" badge in the main toolbar's row, before its
// close button, whose tooltip says which data it is and when it was fetched.

#include <QString>

class QMainWindow;

// Call it before the toolbar is sized: the badge takes its room in the row.
void addOfflineBadge(QMainWindow& toolbar, const QString& freshness);
