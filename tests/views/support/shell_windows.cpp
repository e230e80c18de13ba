#include "shell_windows.h"

#include "ui_Form_hero.h"
#include "ui_SquadFrom.h"
#include "ui_strategyForm.h"
#include "ui_zdlistForm.h"

#include "views/auto_list_strip.h"
#include "views/hero_browser.h"
#include "views/layout_window.h"
#include "views/lineup_list.h"
#include "views/strategy_toolbar.h"

void buildToolbarStandIn(ShellState& state, QSize size)
{
    state.mainWindow = std::make_unique<QMainWindow>();
    state.mainWindow->resize(size);
}

namespace {

// Builds the window of a layout into its slot, keeps its widget set in the state and initialises it.
template <class Ui, class Window>
void buildLayoutWindow(ShellState& state, std::unique_ptr<Window> ShellState::*slot, Ui* ShellState::*ui,
                       void (*initialize)(ShellState&))
{
    state.*ui = installLayoutWindow<Ui>(state.*slot);
    initialize(state);
}

} // namespace

void buildStrategyToolbar(ShellState& state)
{
    buildLayoutWindow(state, &ShellState::straForm, &ShellState::straFormUI, straFormInitialize);
}

void buildHeroBrowser(ShellState& state)
{
    buildLayoutWindow(state, &ShellState::heroForm, &ShellState::heroFormUI, heroFormInitialize);
}

void buildLineupList(ShellState& state)
{
    buildLayoutWindow(state, &ShellState::squadList, &ShellState::squadListUI, squadListInitialize);
}

void buildAutoListStrip(ShellState& state)
{
    buildLayoutWindow(state, &ShellState::zdlistForm, &ShellState::zdlistUI, zdListInitialize);
}
