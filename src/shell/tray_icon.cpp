#include "shell/tray_icon.h"

#include "shell/overlay_controls.h"

#include <QIcon>
#include <QMenu>

TrayIcon::TrayIcon(QMenu& menu, OverlayControls& controls)
    : QSystemTrayIcon(QIcon(QString::fromLatin1(programIconFile)))
{
    setObjectName(QStringLiteral("trayIcon"));
    setToolTip(QStringLiteral("Zandrel"));
    setContextMenu(&menu);
    connect(this, &QSystemTrayIcon::activated, &controls, [&controls](ActivationReason reason) {
        if (reason == Trigger)
            controls.toggleOverlay();
    });
    connect(&controls, &OverlayControls::needsRestart, this,
        [this](const QString& what) { tell({what + QStringLiteral(" 重启后生效")}); });
    connect(&controls, &OverlayControls::notSaved, this,
        [this] { tell({QStringLiteral("设置没有保存:无法写入 zandrel.ini")}); });
}

void TrayIcon::tell(const QStringList& lines)
{
    if (!lines.isEmpty())
        showMessage(QStringLiteral("Zandrel"), lines.join(QLatin1Char('\n')), QSystemTrayIcon::Warning);
}
