#include "shell/build_windows.h"

#include "autobuy/auto_o_playing_chess.h"
#include "shell/main_toolbar.h"
#include "shell/toolbar_lock.h"
#include "shell/window_opacity.h"
#include "views/pixmap_cache.h"
#include "views/tooltip_corners.h"
#include "views/toolbar_drag.h"

#include <QRect>

#include <thread>

namespace {

// The strip's window, whether it is set up yet or not: tests may build the browser after the set-up.
AutoListStripWindow& stripWindow(ShellWindows& windows)
{
    return windows.stripNotSetUp ? *windows.stripNotSetUp : *windows.zdlistForm;
}

} // namespace

void buildMainToolbar(ShellState& state)
{
    state.windows.mainWindow = buildMainToolbarWindow(state);
}

void buildAutoListStripWindow(ShellState& state)
{
    state.windows.stripNotSetUp = std::make_unique<AutoListStripWindow>(state.data.catalogue);
}

void buildStrategyToolbar(ShellState& state)
{
    state.windows.straForm =
        ::buildStrategyToolbar(state.data.catalogue, state.guides, state.panels, stripWindow(state.windows));
    StrategyToolbarWindow& toolbar = *state.windows.straForm;
    // At the top-right corner unless it was dragged elsewhere before; one toolbar height lower
    // where the main toolbar leaves it no room beside it.
    QPoint corner = toolbar.pos();
    if (state.windows.mainWindow && QRect(corner, toolbar.size()).intersects(state.windows.mainWindow->frameGeometry()))
        corner.ry() += toolbar.height();
    toolbar.move(startPosition(state.layout.strategyAt, corner, toolbar.size(), "[layout] strategy"));
    toolbar.setPanelColumn({state.layout.panels, [&windows = state.windows] { return lowerWindowsBand(windows); }});
    enableToolbarDrag(toolbar, [&toolbar] { placeGuidePanels(toolbar); });
    holdWhileLocked(toolbar, state.layout);
}

void buildHeroBrowser(ShellState& state)
{
    state.windows.heroForm = ::buildHeroBrowser(state.data.catalogue, state.browser, stripWindow(state.windows));
}

void buildItemGrid(ShellState& state)
{
    state.windows.equipForm = ::buildItemGrid(state.data.catalogue.equip, *state.windows.mainWindow);
}

void buildLineupList(ShellState& state)
{
    state.windows.squadList =
        ::buildLineupList(state.data, state.guides, *state.windows.straForm, *state.windows.mainWindow);
}

void buildAutoListStrip(ShellState& state)
{
    zdListInitialize(*state.windows.stripNotSetUp, *state.atpc, *state.windows.mainWindow);
    state.windows.zdlistForm = std::move(state.windows.stripNotSetUp);
}

void buildToolbarStandIn(ShellState& state, QSize size)
{
    state.windows.mainWindow = std::make_unique<QMainWindow>();
    state.windows.mainWindow->resize(size);
    buildAutoListStripWindow(state);
}

void buildWindows(ShellState& state, const EngineFactory& createEngine, ShopWatcher watcher)
{
    ShellWindows& windows = state.windows;
    // The item grid's pictures are read on a few threads while the windows before it are built.
    const std::unique_ptr<PictureReadAhead> gridPictures = readItemGridPicturesAhead(state.data.catalogue.equip);
    roundTooltipCorners();
    buildMainToolbar(state);
    // For as long as the windows live; the menu changes it while they do.
    applyWindowOpacity(*windows.mainWindow, state.layout.opacity);
    windows.mainWindow->show();

    buildAutoListStripWindow(state);
    buildStrategyToolbar(state);
    windows.straForm->show();

    // Its cards are built when they first come into sight: a start does not wait for a window that
    // stays hidden until the player opens it.
    buildHeroBrowser(state);

    // Shown and hidden at once: its native window and layout are made now, not at the first opening.
    gridPictures->handOverAll();
    buildItemGrid(state);
    windows.equipForm->show();
    windows.equipForm->hide();

    // Its table stays empty until the user first opens it: that fetches the guides.
    buildLineupList(state);

    state.atpc = &createEngine();

    buildAutoListStrip(state);
    windows.zdlistForm->show();

    // The component's result says nothing about a missing dictionary: the engine looks for the
    // files it needs itself and says what is missing.
    state.atpc->SetDict("1920.txt");
    state.atpc->checkShopFiles();

    if (watcher == ShopWatcher::Start) {
        // Never stopped or waited for: it ends with the process.
        AutoOPlayingChess* engine = state.atpc;
        std::thread([engine] { engine->startAuto(); }).detach();
    }
}
