#include "shell/overlay_controls.h"

#include "shell/click_through.h"
#include "shell/settings_write.h"
#include "shell/window_opacity.h"

#include <QPushButton>

OverlayControls::OverlayControls(ShellState& state, OverlayToggle& toggle, ClickThrough& clickThrough,
    RunningChoices choices, std::filesystem::path settingsFile)
    : m_state(state),
      m_toggle(toggle),
      m_clickThrough(clickThrough),
      m_choices(std::move(choices)),
      m_settingsFile(std::move(settingsFile))
{
}

bool OverlayControls::clickThrough() const
{
    return m_clickThrough.on();
}

void OverlayControls::toggleOverlay()
{
    m_toggle.toggle();
}

void OverlayControls::setLocked(bool locked)
{
    m_state.layout.locked = locked;
    save("layout", "lock", locked ? "1" : "0");
}

void OverlayControls::setOpacity(double opacity)
{
    m_state.layout.opacity = opacity;
    changeWindowOpacity(opacity);
    save("ui", "opacity", settingNumber(opacity));
}

void OverlayControls::setClickThrough(bool on)
{
    m_clickThrough.setOn(on);
    save("ui", "click_through", on ? "1" : "0");
}

void OverlayControls::setAutoHide(bool on)
{
    m_choices.autoHide = on;
    save("ui", "auto_hide", on ? "1" : "0");
}

void OverlayControls::setScale(double scale)
{
    m_choices.scale = scale;
    save("ui", "scale", settingNumber(scale));
    if (scale != m_choices.startedScale)
        emit needsRestart(QStringLiteral("缩放 %1%").arg(qRound(scale * 100)));
}

void OverlayControls::setToggleKey(const std::optional<QKeySequence>& key)
{
    if (key == m_choices.toggleKey)
        return;
    m_choices.toggleKey = key;
    save("keys", "toggle", key ? key->toString(QKeySequence::PortableText).toStdString() : std::string());
    emit needsRestart(QStringLiteral("显示/隐藏的热键"));
}

void OverlayControls::saveForNextStart(
    const char* section, const char* key, const std::string& value, const QString& what)
{
    save(section, key, value);
    emit needsRestart(what);
}

void OverlayControls::quit()
{
    // The very button, so that nothing differs from a click on it: the saved list, [layout], the
    // log line and the exit status.
    if (auto* close = m_state.windows.mainWindow->findChild<QPushButton*>(QStringLiteral("bt_gb")))
        close->click();
}

void OverlayControls::openSettings()
{
    if (m_openSettings)
        m_openSettings();
}

void OverlayControls::save(const char* section, const char* key, const std::string& value)
{
    if (!saveSettingChanges(m_settingsFile, {{section, key, value}}))
        emit notSaved();
    emit changed();
}

std::string settingNumber(double value)
{
    return QString::number(value, 'g', 4).toStdString();
}
