#pragma once
// The windows of start-up, in their fixed order, after the Qt application exists and the game
// data is loaded: main toolbar, strategy toolbar, champion browser and item grid (both hidden),
// lineup list (not shown), the engine, the auto list strip with the saved auto list, the OCR
// dictionary, and optionally the shop watcher. The strip's window is made, hidden, right after the
// main toolbar, since the strategy toolbar and the browser fill it; it is set up and shown in its
// place after the engine.

#include "shell/shell_state.h"

#include <QSize>

#include <functional>

class AutoOPlayingChess;

// Creates the one engine when start-up reaches it, after the lineup list and before the strip. The
// caller owns the engine, which must outlive the windows; a creation that fails throws, and the
// exception leaves buildWindows with the windows built so far shown.
using EngineFactory = std::function<AutoOPlayingChess&()>;

// Whether the shop watcher starts on its own thread at the end; tests leave it off.
enum class ShopWatcher { Start, Off };

// Builds every long-lived window into the state and makes the engine the state's atpc. The state's
// app and game data are set.
void buildWindows(ShellState& state, const EngineFactory& createEngine, ShopWatcher watcher);

// The steps of buildWindows that build one window into its slot, each from the groups it works on,
// and initialise it; none shows its window. Tests build the windows they need with them, in
// start-up's order (the windows below the main toolbar need it, or its stand-in; the strategy
// toolbar and the browser need the strip's window, and the lineup list the strategy toolbar; the
// strip's set-up needs the engine).
void buildMainToolbar(ShellState& state);
void buildAutoListStripWindow(ShellState& state);
void buildStrategyToolbar(ShellState& state);
void buildHeroBrowser(ShellState& state);
void buildItemGrid(ShellState& state);
void buildLineupList(ShellState& state);
// Sets up the strip's window for the state's engine and moves it to its slot, zdlistForm.
void buildAutoListStrip(ShellState& state);

// The main toolbar's stand-in for tests of the windows below it: an empty main window of the
// toolbar's size, which those windows are placed under, and the strip's window as start-up has it
// by then (built, not set up).
void buildToolbarStandIn(ShellState& state, QSize size);
