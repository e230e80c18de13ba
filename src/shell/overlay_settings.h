#pragma once
// The settings of the overlay's handling: where the toolbars stand ([layout]), its size and
// opacity ([ui]) and the key that hides and shows it ([keys]). A bad value never stops the
// program: it gives the built-in value and one log line naming the setting.

#include "views/overlay_layout.h"

#include <QKeySequence>
#include <QPoint>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct OverlaySettings {
    std::optional<QPoint> toolbarAt; // [layout] toolbar=x,y: the main toolbar's top-left corner
    std::optional<QPoint> strategyAt; // [layout] strategy=x,y: the strategy toolbar's top-left corner
    bool locked = false; // [layout] lock=1: the toolbars cannot be dragged
    PanelSide panels = PanelSide::Right; // [layout] panels=right|left: the guide panels' column
    double scale = 1; // [ui] scale, 0.5 to 3: the whole overlay smaller or larger
    double opacity = 1; // [ui] opacity, 0.2 to 1, of every overlay window
    bool autoHide = true; // [ui] auto_hide=1: hidden while another program is in front of the game
    bool clickThrough = false; // [ui] click_through=1: clicks on the guide panels reach the game
    // [keys] toggle, Qt's portable key-sequence text; nothing when the text names no single key.
    std::optional<QKeySequence> toggleKey = defaultToggleKey();

    // The "设置无效 …" lines said while reading, for the player who never sees the log.
    std::vector<std::string> refused;

    static QKeySequence defaultToggleKey() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z); }
};

// The value of "section.key", or nothing when the file does not set it.
using SettingLookup = std::function<std::optional<std::string>(const std::string& key)>;

OverlaySettings parseOverlaySettings(const SettingLookup& value);
