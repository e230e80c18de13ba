#pragma once
// The overlay's handling as the player changes it while the program runs, from the menu or the
// settings window: each change takes effect at once where it can and is written to zandrel.ini;
// the others are written and say that they need a restart.

#include "shell/overlay_toggle.h"
#include "shell/shell_state.h"

#include <QKeySequence>
#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>

class ClickThrough;

// The choices that live in the shell, beside the layout's lock and opacity, which the state keeps.
struct RunningChoices {
    double scale = 1; // [ui] scale as written: the running overlay keeps the scale it started with
    double startedScale = 1; // the scale the overlay is drawn at
    bool autoHide = true; // [ui] auto_hide
    std::optional<QKeySequence> toggleKey; // [keys] toggle as the program took it at start
};

class OverlayControls : public QObject {
    Q_OBJECT
public:
    OverlayControls(ShellState& state, OverlayToggle& toggle, ClickThrough& clickThrough, RunningChoices choices,
        std::filesystem::path settingsFile = "zandrel.ini");

    const ShellState& state() const { return m_state; }
    const RunningChoices& choices() const { return m_choices; }
    const std::filesystem::path& settingsFile() const { return m_settingsFile; }
    bool clickThrough() const;

    // Hides every shown overlay window, or shows them again: the toggle key's work.
    void toggleOverlay();
    void setLocked(bool locked);
    void setOpacity(double opacity);
    void setClickThrough(bool on);
    void setAutoHide(bool on);
    // Written for the next start: Qt's scale is settled before the application exists.
    void setScale(double scale);
    // Written for the next start too: the key is taken once at start.
    void setToggleKey(const std::optional<QKeySequence>& key);
    // A setting of the start (the downloads, the offline start), written for the next one.
    void saveForNextStart(const char* section, const char* key, const std::string& value, const QString& what);
    // What the main toolbar's "关闭" does: the list and the layout saved, the program ended.
    void quit();
    // Opens the settings window (the one set with setSettingsOpener).
    void openSettings();
    void setSettingsOpener(std::function<void()> open) { m_openSettings = std::move(open); }

signals:
    // A change was made that shows only after the program has been started again.
    void needsRestart(const QString& what);
    // A change that a menu or the settings window shows (a check mark, a value).
    void changed();
    // The file could not be written.
    void notSaved();

private:
    void save(const char* section, const char* key, const std::string& value);

    ShellState& m_state;
    OverlayToggle& m_toggle;
    ClickThrough& m_clickThrough;
    RunningChoices m_choices;
    std::filesystem::path m_settingsFile;
    std::function<void()> m_openSettings;
};

// The [ui] scale and opacity as the file writes them: "1.25", "0.8".
std::string settingNumber(double value);
