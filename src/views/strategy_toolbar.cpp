#include "views/strategy_toolbar.h"

#include "ui_strategyForm.h"

#include "autobuy/auto_o_playing_chess.h"
#include "common/diag.h"
#include "gamedata/lookups.h"
#include "views/auto_list_strip.h"
#include "views/looks.h"
#include "views/tool_window.h"
#include "views/panels/early_transition_panel.h"
#include "views/panels/item_analysis_panel.h"
#include "views/panels/positioning_board.h"
#include "views/panels/rhythm_panel.h"
#include "views/shell_state.h"

#include <QGuiApplication>
#include <QScreen>

#include <initializer_list>

namespace {

int primaryScreenWidth()
{
    return QGuiApplication::primaryScreen()->geometry().width();
}

// Right edge on the screen's right edge, top edge on the toolbar's bottom edge.
QPoint topPosition(const ShellState& state, const QWidget& panel)
{
    return {primaryScreenWidth() - panel.width(), state.straForm->height()};
}

// Right below the early-transition panel, which is at the top position.
QPoint stackedPosition(const ShellState& state, const QWidget& panel)
{
    return {primaryScreenWidth() - panel.width(), state.straForm->height() + state.zqgdFrom->height()};
}

bool isShown(const std::unique_ptr<QDialog>& slot)
{
    return slot && slot->isVisible();
}

void hidePanels(std::initializer_list<std::unique_ptr<QDialog>*> panels)
{
    for (std::unique_ptr<QDialog>* slot : panels)
        if (*slot)
            (*slot)->hide();
}

// The panel's size follows its content only once it is shown, so it is placed afterwards.
void present(QDialog& panel)
{
    panel.show();
}

} // namespace

void straFormInitialize(ShellState& state)
{
    QDialog& toolbar = *state.straForm;
    Ui_strategyForm& ui = *state.straFormUI;
    ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);
    toolbar.setCursor(Qt::PointingHandCursor);
    toolbar.resize(504, 40);
    toolbar.move(primaryScreenWidth() - toolbar.width(), 0);
    makeToolWindow(toolbar);
    toolbar.setStyleSheet(look::goldButton());

    QObject::connect(ui.bt_zqgd, &QPushButton::clicked, &toolbar, [&state] { showZaoQiGD(state); });
    QObject::connect(ui.bt_spjz, &QPushButton::clicked, &toolbar, [&state] { showShouPaiJieZou(state); });
    QObject::connect(ui.bt_zbfx, &QPushButton::clicked, &toolbar, [&state] { showZhuangBeiFX(state); });
    QObject::connect(ui.bt_zrzw, &QPushButton::clicked, &toolbar, [&state] { showZhengRongZW(state); });
    QObject::connect(ui.bt_qrzd, &QPushButton::clicked, &toolbar, [&state] { updataAutoChess(state); });
}

void showZaoQiGD(ShellState& state, bool kg)
{
    if (!state.dangqianData)
        return;
    if (!kg && isShown(state.zqgdFrom)) {
        state.zqgdFrom->hide();
        // The item-analysis panel no longer has anything above it.
        if (state.zbfxFrom)
            state.zbfxFrom->move(topPosition(state, *state.zbfxFrom));
        return;
    }
    // Assigning the new panel destroys the one it replaces.
    state.zqgdFrom = std::make_unique<ZhaoQiGD>(*state.dangqianData, state.catalogue);
    if (kg)
        hidePanels({&state.zrzwFrom, &state.spjzFrom});
    else
        hidePanels({&state.zbfxFrom, &state.zrzwFrom, &state.spjzFrom});
    present(*state.zqgdFrom);
    state.zqgdFrom->move(topPosition(state, *state.zqgdFrom));
}

void showShouPaiJieZou(ShellState& state)
{
    if (!state.dangqianData)
        return;
    if (isShown(state.spjzFrom)) {
        state.spjzFrom->hide();
        return;
    }
    state.spjzFrom = std::make_unique<SoPaiJieZou>(*state.dangqianData);
    hidePanels({&state.zbfxFrom, &state.zrzwFrom, &state.zqgdFrom});
    present(*state.spjzFrom);
    state.spjzFrom->move(topPosition(state, *state.spjzFrom));
}

void showZhuangBeiFX(ShellState& state, bool kg)
{
    if (!state.dangqianData)
        return;
    if (!kg && isShown(state.zbfxFrom)) {
        state.zbfxFrom->hide();
        return;
    }
    state.zbfxFrom = std::make_unique<ZhuangGeiFX>(*state.dangqianData, state.catalogue);
    present(*state.zbfxFrom);
    if (kg)
        hidePanels({&state.zrzwFrom, &state.spjzFrom});
    else
        hidePanels({&state.zqgdFrom, &state.zrzwFrom, &state.spjzFrom});
    QDialog& panel = *state.zbfxFrom;
    panel.move(isShown(state.zqgdFrom) ? stackedPosition(state, panel) : topPosition(state, panel));
}

void showZhengRongZW(ShellState& state)
{
    if (!state.dangqianData)
        return;
    if (isShown(state.zrzwFrom)) {
        state.zrzwFrom->hide();
        return;
    }
    state.zrzwFrom = std::make_unique<ZhengRongZW>(*state.dangqianData, state.catalogue);
    hidePanels({&state.zbfxFrom, &state.zqgdFrom, &state.spjzFrom});
    present(*state.zrzwFrom);
    state.zrzwFrom->move(topPosition(state, *state.zrzwFrom));
}

void updataAutoChess(ShellState& state)
{
    if (!state.dangqianData)
        return;
    std::vector<std::string> names;
    for (const HeroLocation& member : state.dangqianData->hero_location())
        // A member the catalogue lacks has no display name to buy by: it is left out.
        if (const ChessRecord* chess = chessId_get_data(state.catalogue.chess, member.hero_id()))
            names.emplace_back(chess->displayName());
    if (state.catalogue.chess.empty())
        return;
    state.atpc->setChess(names);
    zdlistLoading(state, names);
    diag::log("目前的自动列表: " + diag::names(names));
}
