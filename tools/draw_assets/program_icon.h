#pragma once
// The program's icon, drawn in code like the interface pictures, and the Windows icon file that
// carries it at several sizes for the executable's resources.

#include <QByteArray>
#include <QImage>

#include <vector>

namespace assets {

// The sizes Windows picks from: the task bar, Explorer's views, the Alt+Tab switcher.
inline const std::vector<int> programIconSizes = {16, 24, 32, 48, 64, 256};

// The icon at one size: a gold-rimmed dark hexagon with a gold "Z".
QImage programIcon(int size);

// An .ico file holding the pictures in their order: 32-bit bitmaps, and PNG for 256 pixels and up
// as Windows stores its large icons.
QByteArray iconFile(const std::vector<QImage>& pictures);

} // namespace assets
