#include "shell/main_toolbar.h"

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/saved_list.h"
#include "common/diag.h"
#include "gamedata/lookups.h"
#include "shell/data_freshness.h"
#include "shell/layout_file.h"
#include "shell/offline_badge.h"
#include "shell/toolbar_lock.h"
#include "views/looks.h"
#include "views/tool_window.h"
#include "views/on_screen.h"
#include "views/overlay_layout.h"
#include "views/toolbar_drag.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QPushButton>

#include <initializer_list>

namespace {

const QString autoListTip =
    QStringLiteral("<b>提示:</b><br>1.支持多选和Ctrl+A全选,选中多个后可以按Del键删除<br>2.双击删除指定英雄<br>"
                   "3.点击英雄左上方的灯泡可以暂时不点它");

// The lower windows cover the lowest 18 pixels of the auto list strip.
constexpr int coveredStrip = 18;

QRect toolbarArea(const ShellWindows& windows)
{
    return windows.mainWindow->frameGeometry();
}

// The screen of the toolbar, which every window hanging from it stays on.
QRect toolbarScreen(const ShellWindows& windows)
{
    return screenOf(toolbarArea(windows));
}

// Right under the toolbar at its left edge, or above it when it stands at the screen's foot.
QPoint underToolbar(const ShellWindows& windows, const QWidget& window)
{
    return hungFrom(toolbarArea(windows), window.size(), Edge::Left, toolbarScreen(windows)).topLeft();
}

// The toolbar and the strip hung from it, shown or not, less the part of the strip that the
// windows under it cover.
QRect toolbarWithStrip(const ShellWindows& windows)
{
    const QRect toolbar = toolbarArea(windows);
    const QRect strip = hungFrom(toolbar, windows.zdlistForm->size(), Edge::Left, toolbarScreen(windows));
    QRect band = toolbar.united(strip);
    if (strip.top() >= toolbar.top())
        band.setBottom(band.bottom() - coveredStrip);
    else
        band.setTop(band.top() + coveredStrip);
    return band;
}

QPoint underStrip(const ShellWindows& windows, const QWidget& window)
{
    return hungFrom(toolbarWithStrip(windows), window.size(), Edge::Left, toolbarScreen(windows)).topLeft();
}

QPoint underStripWhenShown(const ShellWindows& windows, const QWidget& window)
{
    return windows.zdlistForm->isVisible() ? underStrip(windows, window) : underToolbar(windows, window);
}

// A guide panel column at the left side hangs under the windows placed here.
void placePanelsAgain(const ShellWindows& windows)
{
    if (windows.straForm)
        placeGuidePanels(*windows.straForm);
}

// True while the first fill runs: the button then stays disabled until every guide is in.
bool toggleLineupList(ShellWindows& windows, QPushButton* button)
{
    if (windows.squadList->isVisible()) {
        windows.squadList->hide();
        return false;
    }
    windows.squadList->show();
    // Filled at the first opening only (the list keeps its rows afterwards): the guides come in
    // the background while the overlay runs.
    const bool filling = loadingList(*windows.squadList, [button] { button->setEnabled(true); });
    windows.squadList->move(underStripWhenShown(windows, *windows.squadList));
    windows.heroForm->hide();
    windows.equipForm->hide();
    return filling;
}

void toggleAutoListStrip(ShellWindows& windows)
{
    if (windows.zdlistForm->isVisible()) {
        windows.zdlistForm->hide();
        for (QDialog* lower :
            std::initializer_list<QDialog*>{windows.squadList.get(), windows.heroForm.get(), windows.equipForm.get()}) {
            if (lower->isVisible())
                lower->move(underToolbar(windows, *lower));
        }
        return;
    }
    for (QDialog* lower :
        std::initializer_list<QDialog*>{windows.heroForm.get(), windows.squadList.get(), windows.equipForm.get()})
        lower->move(underStrip(windows, *lower));
    windows.zdlistForm->show();
}

void toggleChampionBrowser(ShellWindows& windows, const Catalogue& catalogue)
{
    HeroBrowserWindow& browser = *windows.heroForm;
    if (browser.isVisible()) {
        browser.hide();
        return;
    }
    // Only a filter that matched nothing leaves the table empty: show every champion again.
    if (browser.tableIsEmpty())
        Hero_loadingList(browser, Hero_filter(catalogue.chess)); // no condition: every champion
    browser.move(underStrip(windows, browser));
    windows.squadList->hide();
    windows.equipForm->hide();
    windows.zdlistForm->show();
    browser.show();
}

void toggleItemGrid(ShellWindows& windows)
{
    if (windows.equipForm->isVisible()) {
        windows.equipForm->hide();
        return;
    }
    windows.equipForm->move(underStripWhenShown(windows, *windows.equipForm));
    windows.squadList->hide();
    windows.heroForm->hide();
    windows.equipForm->show();
}

// The strip and the shown lower windows are placed from the dragged toolbar by the rules of their
// opening, never from where they were: a window shown again may not know its place yet. A hidden
// lower window is placed when it is opened.
void followMainToolbar(const ShellWindows& windows)
{
    if (windows.zdlistForm)
        windows.zdlistForm->move(underToolbar(windows, *windows.zdlistForm));
    for (QDialog* lower :
        std::initializer_list<QDialog*>{windows.squadList.get(), windows.heroForm.get(), windows.equipForm.get()})
        if (lower && lower->isVisible() && windows.zdlistForm)
            lower->move(underStripWhenShown(windows, *lower));
    placePanelsAgain(windows);
}

// Saves the wanted list (an empty one leaves the saved file alone) and both toolbars' positions, and
// ends the event loop with 0. A list that could not be kept in the code page, or not at all, is
// said in the log.
void closeProgram(ShellState& state)
{
    switch (saveSavedList(state.atpc->chessCopy())) {
    case SavedListWrite::AsUtf8:
        diag::log("自动列表以UTF-8保存 系统代码页写不下其中的名字 " + savedListPath.string());
        break;
    case SavedListWrite::Failed:
        diag::log("自动列表没有保存 无法写入 " + savedListPath.string());
        break;
    case SavedListWrite::NotNeeded:
    case SavedListWrite::InCodePage:
        break;
    }
    if (state.windows.straForm)
        saveLayout("zandrel.ini", state.windows.mainWindow->pos(), state.windows.straForm->pos());
    state.app->exit(0);
}

} // namespace

QRect lowerWindowsBand(const ShellWindows& windows)
{
    QRect band = toolbarArea(windows);
    for (const QWidget* window : std::initializer_list<const QWidget*>{
             windows.zdlistForm.get(), windows.squadList.get(), windows.heroForm.get(), windows.equipForm.get()})
        if (window && window->isVisible())
            band = band.united(window->frameGeometry());
    return {toolbarScreen(windows).x(), band.y(), 1, band.height()};
}

MainToolbarWindow::MainToolbarWindow() : ui(std::make_unique<Ui_MainWindow>())
{
    ui->setupUi(this);
}

MainToolbarWindow::~MainToolbarWindow() = default;

std::unique_ptr<MainToolbarWindow> buildMainToolbarWindow(ShellState& state)
{
    auto window = std::make_unique<MainToolbarWindow>();
    mainWindowInitialize(*window, state);
    return window;
}

void mainWindowInitialize(MainToolbarWindow& window, ShellState& state)
{
    Ui_MainWindow& ui = *window.ui;

    window.setWindowTitle(QStringLiteral("Zandrel"));
    ui.horizontalLayout->setContentsMargins(0, 0, 1, 0);
    // Not a tool window: the toolbar is the program's task-bar entry.
    makeToolWindow(window, TaskBarEntry::Yes);
    window.setStyleSheet(look::goldButton() + look::tooltipFrame());
    if (state.data.freshness.offline)
        addOfflineBadge(window, freshnessText(state.data.freshness));
    window.resize(fittingSize(window, {500, 40}));
    window.move(startPosition(state.layout.toolbarAt, {0, 0}, window.size(), "[layout] toolbar"));
    for (QPushButton* button : {ui.bt_zdlb, ui.bt_gfzr, ui.bt_yx, ui.bt_zb, ui.bt_ds, ui.bt_gb})
        QObject::connect(button, &QPushButton::clicked, button, [&state, button] { buttonClick(state, button); });
    ui.bt_zdlb->setToolTip(autoListTip);
    // Over the other buttons, which have no tooltip of their own: which set the data is for and
    // how old it is.
    window.setToolTip(freshnessText(state.data.freshness));
    enableToolbarDrag(window, [&state] { followMainToolbar(state.windows); });
    holdWhileLocked(window, state.layout);
}

void buttonClick(ShellState& state, QPushButton* sender)
{
    sender->setEnabled(false);
    const QString text = sender->text();
    bool stillBusy = false;
    if (text == QStringLiteral("官方阵容"))
        stillBusy = toggleLineupList(state.windows, sender);
    else if (text == QStringLiteral("自动列表"))
        toggleAutoListStrip(state.windows);
    else if (text == QStringLiteral("英雄"))
        toggleChampionBrowser(state.windows, state.data.catalogue);
    else if (text == QStringLiteral("装备"))
        toggleItemGrid(state.windows);
    else if (text == QStringLiteral("关闭"))
        closeProgram(state);
    placePanelsAgain(state.windows);
    diag::log("单击了 " + text.toStdString());
    if (!stillBusy)
        sender->setEnabled(true);
}
