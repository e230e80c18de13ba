#pragma once
// The windows of start-up, in their fixed order, after the Qt application exists and the game
// data is loaded: main toolbar, strategy toolbar, champion browser and item grid (both hidden),
// lineup list (not shown), the engine, the auto list strip with the saved auto list, the OCR
// dictionary, and optionally the shop watcher.

#include "views/shell_state.h"

#include <functional>

class AutoOPlayingChess;

// Creates the one engine when start-up reaches it, after the lineup list and before the strip. The
// caller owns the engine, which must outlive the windows; a creation that fails throws, and the
// exception leaves buildWindows with the windows built so far shown.
using EngineFactory = std::function<AutoOPlayingChess&()>;

// Whether the shop watcher starts on its own thread at the end; tests leave it off.
enum class ShopWatcher { Start, Off };

// Builds every long-lived window into the state and makes the engine the state's atpc. The state's
// app and catalogue are set.
void buildWindows(ShellState& state, const EngineFactory& createEngine, ShopWatcher watcher);
