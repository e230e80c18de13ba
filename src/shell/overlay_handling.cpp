#include "shell/overlay_handling.h"

#include "autobuy/auto_o_playing_chess.h"
#include "common/diag.h"
#include "shell/auto_hide.h"
#include "shell/click_through.h"
#include "shell/foreground_watch.h"
#include "shell/global_key.h"
#include "shell/overlay_controls.h"
#include "shell/overlay_menu.h"
#include "shell/overlay_toggle.h"
#include "shell/settings_window.h"
#include "shell/tray_icon.h"

#include <QApplication>

struct OverlayHandling::Parts {
    OverlayToggle toggle;
    std::unique_ptr<GlobalKey> toggleKey;
    std::unique_ptr<ClickThrough> clickThrough;
    std::unique_ptr<OverlayControls> controls;
    std::unique_ptr<OverlayMenu> menu;
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<ForegroundWatch> foreground; // owns the auto-hide
    std::unique_ptr<SettingsWindow> settingsWindow; // from its first opening
};

OverlayHandling::OverlayHandling(ShellState& state, const Settings& settings) : m_parts(std::make_unique<Parts>())
{
    // Every window may hide (the toggle key, auto-hide): only 退出 and 关闭 end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    Parts& h = *m_parts;
    h.toggleKey = connectToggleKey(settings.overlay.toggleKey, h.toggle);
    h.clickThrough = std::make_unique<ClickThrough>(state.panels, settings.overlay.clickThrough);
    h.controls = std::make_unique<OverlayControls>(state, h.toggle, *h.clickThrough,
        RunningChoices{.scale = settings.overlay.scale,
            .startedScale = settings.overlay.scale,
            .autoHide = settings.overlay.autoHide,
            .toggleKey = settings.overlay.toggleKey},
        "zandrel.ini");
    h.menu = std::make_unique<OverlayMenu>(*h.controls);
    openMenuOnRightClick(*state.windows.mainWindow, *h.menu);
    openMenuOnRightClick(*state.windows.straForm, *h.menu);

    h.tray = std::make_unique<TrayIcon>(*h.menu, *h.controls);
    h.tray->show();
    QStringList refused;
    for (const std::string& line : settings.overlay.refused)
        refused.push_back(QString::fromStdString(line));
    h.tray->tell(refused);
    // What auto-buy says later in a game (no dictionary for the game's size, auto-buy stopped)
    // reaches a player without a console too. The engine says it on its worker's thread.
    TrayIcon* tray = h.tray.get();
    state.atpc->notices().subscribe([tray](const std::string& text) {
        QMetaObject::invokeMethod(
            tray, [tray, line = QString::fromStdString(text)] { tray->tell({line}); }, Qt::QueuedConnection);
    });

    // Built at its first opening: most runs never open it.
    h.controls->setSettingsOpener([&h, settings] {
        if (!h.settingsWindow)
            h.settingsWindow = std::make_unique<SettingsWindow>(*h.controls, settings);
        h.settingsWindow->open();
    });

    std::string failure;
    h.foreground = watchForeground(failure);
    if (h.foreground) {
        AutoOPlayingChess* engine = state.atpc;
        OverlayControls* controls = h.controls.get();
        new AutoHide(
            *h.foreground, [engine] { return quintptr(engine->gameWindow()); },
            [controls] { return controls->choices().autoHide; });
    } else {
        diag::log("自动隐藏不可用 " + failure);
    }
}

OverlayHandling::~OverlayHandling() = default;
