#pragma once
// The application state that the shell owns for the whole run, grouped by what it holds. Start-up
// fills it in its fixed order; tests build one of their own. Each window gets the groups it works
// on when it is built, never the whole state.
//
// Windows built at start-up live until the process ends; a guide panel slot holds the one open
// panel of its kind, and replacing it destroys the old one. Each window built from a layout owns
// its widget set.

#include "gamedata/game_data.h"
#include "views/auto_list_strip.h"
#include "views/hero_browser.h"
#include "views/item_grid.h"
#include "views/lineup_guides.h"
#include "views/lineup_list.h"
#include "views/overlay_layout.h"
#include "views/strategy_toolbar.h"

#include <QMainWindow>

#include <memory>

class QApplication;
class AutoOPlayingChess;

// The long-lived windows, in the order start-up builds them.
struct ShellWindows {
    std::unique_ptr<QMainWindow> mainWindow; // the main toolbar
    // The auto list strip, built hidden before the windows that change the auto list through it;
    // it moves to zdlistForm when the engine exists and it is set up. Before those windows, so that
    // it goes after them.
    std::unique_ptr<AutoListStripWindow> stripNotSetUp;
    std::unique_ptr<AutoListStripWindow> zdlistForm;
    std::unique_ptr<StrategyToolbarWindow> straForm;
    std::unique_ptr<HeroBrowserWindow> heroForm;
    std::unique_ptr<ui_zb> equipForm; // the item grid
    std::unique_ptr<LineupListWindow> squadList;
};

struct ShellState {
    ShellState() = default;
    ShellState(const ShellState&) = delete;
    ShellState& operator=(const ShellState&) = delete;

    GameData data; // tft, the catalogue, line_list; read-only once start-up has it
    LineupGuides guides; // strategyS and the selected dangqianData
    GuidePanels panels; // spjzFrom, zrzwFrom, zqgdFrom, zbfxFrom
    HeroBrowsing browser; // heroItems and the filter tj_chess
    OverlayLayout layout; // where the toolbars start, the lock and the opacity

    QApplication* app = nullptr;
    AutoOPlayingChess* atpc = nullptr; // the one engine; owned by start-up, outlives the windows
    // Last, so that the windows go before the groups they refer to.
    ShellWindows windows;
};
