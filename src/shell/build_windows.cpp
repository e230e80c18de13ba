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
    auto mainWindow = std::make_unique<LayoutMainWindow<Ui_MainWindow>>();
    state.ui = &mainWindow->ui();
    state.mainWindow = std::move(mainWindow);
    mainWindowInitialize(state);
    state.mainWindow->show();

    auto straForm = std::make_unique<LayoutDialog<Ui_strategyForm>>();
    state.straFormUI = &straForm->ui();
    state.straForm = std::move(straForm);
    straFormInitialize(state);
    state.straForm->show();

    // Shown and hidden at once: their native windows and layouts are made now, not at the first opening.
    auto heroForm = std::make_unique<LayoutDialog<Ui_Form_hero>>();
    state.heroFormUI = &heroForm->ui();
    state.heroForm = std::move(heroForm);
    heroFormInitialize(state);
    state.heroForm->show();
    state.heroForm->hide();

    state.equipForm = std::make_unique<ui_zb>(state.catalogue.equip);
    equipFormInitialize(state);
    state.equipForm->show();
    state.equipForm->hide();

    // Its table stays empty until the user first opens it: that fetches the guides.
    auto squadList = std::make_unique<LayoutDialog<Ui_SquadFrom>>();
    state.squadListUI = &squadList->ui();
    state.squadList = std::move(squadList);
    squadListInitialize(state);

    state.atpc = &createEngine();

    auto zdlistForm = std::make_unique<LayoutDialog<Ui_zdlistForm>>();
    state.zdlistUI = &zdlistForm->ui();
    state.zdlistForm = std::move(zdlistForm);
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
