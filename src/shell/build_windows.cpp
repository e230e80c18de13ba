#include "shell/build_windows.h"

#include "autobuy/auto_o_playing_chess.h"
#include "shell/main_toolbar.h"
#include "views/auto_list_strip.h"
#include "views/hero_browser.h"
#include "views/item_grid.h"
#include "views/layout_window.h"
#include "views/lineup_list.h"
#include "views/strategy_toolbar.h"

#include "ui_Form_hero.h"
#include "ui_MainWindow.h"
#include "ui_SquadFrom.h"
#include "ui_strategyForm.h"
#include "ui_zdlistForm.h"

#include <thread>

void buildWindows(ShellState& state, const EngineFactory& createEngine, ShopWatcher watcher)
{
    state.ui = installLayoutWindow<Ui_MainWindow>(state.mainWindow);
    mainWindowInitialize(state);
    state.mainWindow->show();

    state.straFormUI = installLayoutWindow<Ui_strategyForm>(state.straForm);
    straFormInitialize(state);
    state.straForm->show();

    // Shown and hidden at once: their native windows and layouts are made now, not at the first opening.
    state.heroFormUI = installLayoutWindow<Ui_Form_hero>(state.heroForm);
    heroFormInitialize(state);
    state.heroForm->show();
    state.heroForm->hide();

    state.equipForm = std::make_unique<ui_zb>(state.catalogue.equip);
    equipFormInitialize(state);
    state.equipForm->show();
    state.equipForm->hide();

    // Its table stays empty until the user first opens it: that fetches the guides.
    state.squadListUI = installLayoutWindow<Ui_SquadFrom>(state.squadList);
    squadListInitialize(state);

    state.atpc = &createEngine();

    state.zdlistUI = installLayoutWindow<Ui_zdlistForm>(state.zdlistForm);
    zdListInitialize(state);
    state.zdlistForm->show();

    // A dictionary that cannot be set goes unnoticed: the shop watcher then recognises nothing.
    state.atpc->SetDict("1920.txt");

    if (watcher == ShopWatcher::Start) {
        // Never stopped or waited for: it ends with the process.
        AutoOPlayingChess* engine = state.atpc;
        std::thread([engine] { engine->startAuto(); }).detach();
    }
}
