#include "toolbar_drag_driver.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <vector>

std::optional<QPoint> gapBetweenButtons(const QWidget& toolbar)
{
    std::vector<QRect> buttons;
    for (const QPushButton* button : toolbar.findChildren<QPushButton*>())
        buttons.push_back(QRect(button->mapTo(&toolbar, QPoint(0, 0)), button->size()));
    std::sort(buttons.begin(), buttons.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
    for (size_t i = 0; i + 1 < buttons.size(); ++i)
        if (buttons[i + 1].left() - buttons[i].right() > 1)
            return QPoint((buttons[i].right() + buttons[i + 1].left()) / 2, buttons[i].center().y());
    return std::nullopt;
}

namespace {

void send(QWidget& target, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, target.mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

} // namespace

void dragToolbar(QWidget& toolbar, QPoint at, QPoint distance)
{
    QWidget* under = toolbar.childAt(at);
    QWidget& target = under ? *under : toolbar;
    const QPoint start = toolbar.mapToGlobal(at);
    send(target, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    constexpr int steps = 4;
    for (int step = 1; step <= steps; ++step)
        send(target, QEvent::MouseMove, start + distance * step / steps, Qt::NoButton, Qt::LeftButton);
    send(target, QEvent::MouseButtonRelease, start + distance, Qt::LeftButton, Qt::NoButton);
}
