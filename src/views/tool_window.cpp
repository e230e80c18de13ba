#include "views/tool_window.h"

#include <QWidget>

void makeToolWindow(QWidget& window)
{
    window.setCursor(Qt::PointingHandCursor);
    window.setWindowFlags(Qt::Tool | Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
}
