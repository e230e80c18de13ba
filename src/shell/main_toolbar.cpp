#include "shell/main_toolbar.h"

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/saved_list.h"
#include "common/diag.h"
#include "gamedata/lookups.h"
#include "shell/data_freshness.h"
#include "views/hero_browser.h"
#include "views/lineup_list.h"
#include "views/looks.h"

#include "ui_Form_hero.h"
#include "ui_MainWindow.h"
#include "ui_SquadFrom.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString autoListTip = QStringLiteral(
    "<b>提示:</b><br>1.支持多选和Ctrl+A全选,选中多个后可以按Del键删除<br>2.双击删除指定英雄<br>"
    "3.点击英雄左上方的灯泡可以暂时不点它");

// The lower windows hang at the left screen edge, under the toolbar or overlapping the lowest 18
// pixels of the auto list strip (whose height counts whether it is shown or not).
int underToolbar(const ShellState& state)
{
    return state.mainWindow->height();
}

int underStrip(const ShellState& state)
{
    return underToolbar(state) + state.zdlistForm->height() - 18;
}

int underStripWhenShown(const ShellState& state)
{
    return state.zdlistForm->isVisible() ? underStrip(state) : underToolbar(state);
}

void toggleLineupList(ShellState& state)
{
    if (state.squadList->isVisible()) {
        state.squadList->hide();
        return;
    }
    state.squadList->show();
    // Filled at the first opening only: that fetches every lineup's guide while the click waits.
    if (state.squadListUI->tabZhengR->rowCount() == 0)
        loadingList(state);
    state.squadList->move(0, underStripWhenShown(state));
    state.heroForm->hide();
    state.equipForm->hide();
}

void toggleAutoListStrip(ShellState& state)
{
    if (state.zdlistForm->isVisible()) {
        state.zdlistForm->hide();
        for (QDialog* lower : {state.squadList.get(), state.heroForm.get(), state.equipForm.get()}) {
            if (lower->isVisible())
                lower->move(0, underToolbar(state));
        }
        return;
    }
    for (QDialog* lower : {state.heroForm.get(), state.squadList.get(), state.equipForm.get()})
        lower->move(0, underStrip(state));
    state.zdlistForm->show();
}

void toggleChampionBrowser(ShellState& state)
{
    if (state.heroForm->isVisible()) {
        state.heroForm->hide();
        return;
    }
    // Only a filter that matched nothing leaves the table empty: show every champion again.
    if (state.heroFormUI->tabHero->rowCount() == 0)
        Hero_loadingList(state, Hero_filter(state.catalogue.chess)); // no condition: every champion
    state.heroForm->move(0, underStrip(state));
    state.squadList->hide();
    state.equipForm->hide();
    state.zdlistForm->show();
    state.heroForm->show();
}

void toggleItemGrid(ShellState& state)
{
    if (state.equipForm->isVisible()) {
        state.equipForm->hide();
        return;
    }
    state.equipForm->move(0, underStripWhenShown(state));
    state.squadList->hide();
    state.heroForm->hide();
    state.equipForm->show();
}

// Saves the wanted list (an empty one leaves the saved file alone) and ends the event loop with 0.
void closeProgram(ShellState& state)
{
    saveSavedList(state.atpc->chessCopy());
    state.app->exit(0);
}

} // namespace

void mainWindowInitialize(ShellState& state)
{
    QMainWindow& window = *state.mainWindow;
    Ui_MainWindow& ui = *state.ui;

    window.move(0, 0);
    window.setWindowTitle(QStringLiteral("Zandrel"));
    ui.horizontalLayout->setContentsMargins(0, 0, 1, 0);
    window.resize(500, 40);
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setStyleSheet(look::goldButton());
    for (QPushButton* button : {ui.bt_zdlb, ui.bt_gfzr, ui.bt_yx, ui.bt_zb, ui.bt_ds, ui.bt_gb})
        QObject::connect(button, &QPushButton::clicked, button, [&state, button] { buttonClick(state, button); });
    ui.bt_zdlb->setToolTip(autoListTip);
    // Over the other buttons, which have no tooltip of their own: which set the data is for and
    // how old it is.
    window.setToolTip(freshnessText(state.freshness));
}

void buttonClick(ShellState& state, QPushButton* sender)
{
    sender->setEnabled(false);
    const QString text = sender->text();
    if (text == QStringLiteral("官方阵容"))
        toggleLineupList(state);
    else if (text == QStringLiteral("自动列表"))
        toggleAutoListStrip(state);
    else if (text == QStringLiteral("英雄"))
        toggleChampionBrowser(state);
    else if (text == QStringLiteral("装备"))
        toggleItemGrid(state);
    else if (text == QStringLiteral("关闭"))
        closeProgram(state);
    diag::log("单击了 " + text.toStdString());
    sender->setEnabled(true);
}
