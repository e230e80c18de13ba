#include "shell/auto_hide.h"

#include "shell/foreground_watch.h"

#include <QApplication>
#include <QWidget>

namespace {

bool isOwnWindow(quintptr window)
{
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() != 0 && quintptr(widget->internalWinId()) == window)
            return true;
    return false;
}

} // namespace

AutoHide::AutoHide(ForegroundWatch& watch, std::function<quintptr()> gameWindow, std::function<bool()> enabled)
    : QObject(&watch), m_gameWindow(std::move(gameWindow)), m_enabled(std::move(enabled))
{
    connect(&watch, &ForegroundWatch::changed, this, &AutoHide::foregroundChanged);
}

void AutoHide::foregroundChanged(quintptr window)
{
    // No window at all in front (a desktop being switched, a window closing) changes nothing.
    if (window == 0)
        return;
    const quintptr game = m_gameWindow();
    // The overlay's own windows (the settings window among them) and the game keep it shown.
    const bool besideTheGame = m_enabled() && game != 0 && window != game && !isOwnWindow(window);
    if (besideTheGame != m_hiding.hidden())
        m_hiding.toggle();
}
