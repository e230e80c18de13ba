#pragma once
// The program's icon in the system tray, with the overlay menu; a click on the icon shows or hides
// the overlay. Its notifications tell what a player started from Explorer would never read in the
// log: settings that were refused, changes that need a restart, a file that could not be written.

#include <QStringList>
#include <QSystemTrayIcon>

class OverlayControls;
class QMenu;

// The icon drawn for the program, shipped beside the interface pictures.
inline constexpr char programIconFile[] = "data/img/zandrel.png";

class TrayIcon : public QSystemTrayIcon {
public:
    TrayIcon(QMenu& menu, OverlayControls& controls);

    // One notification with every line; nothing when there are none.
    void tell(const QStringList& lines);
};
