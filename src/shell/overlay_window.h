#pragma once
// Which of the program's top-level widgets are overlay windows, for what hides, shows and fades
// them all: not a tooltip or a menu, which go by themselves, and not the tray icon's own widget
// (X11 draws the icon in one), which must stay in the tray whatever the overlay does.

#include <QWidget>

inline bool isOverlayWindow(const QWidget& widget)
{
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && type != Qt::ToolTip && type != Qt::Popup && !widget.inherits("QSystemTrayIconSys");
}
