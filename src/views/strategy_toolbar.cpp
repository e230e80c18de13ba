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
#include "views/lineup_list.h"
#include "views/panels/rhythm_panel.h"

#include <QGuiApplication>
#include <QScreen>

#include <initializer_list>

namespace {

int primaryScreenWidth()
{
    return QGuiApplication::primaryScreen()->geometry().width();
}

// Right edge on the screen's right edge, top edge on the toolbar's bottom edge.
QPoint topPosition(const StrategyToolbarWindow& toolbar, const QWidget& panel)
{
    return {primaryScreenWidth() - panel.width(), toolbar.height()};
}

// Right below the early-transition panel, which is at the top position.
QPoint stackedPosition(const StrategyToolbarWindow& toolbar, const QWidget& panel)
{
    return {primaryScreenWidth() - panel.width(), toolbar.height() + toolbar.panels().zqgdFrom->height()};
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

StrategyToolbarWindow::StrategyToolbarWindow(const Catalogue& catalogue, const LineupGuides& guides,
                                             GuidePanels& panels)
    : m_catalogue(catalogue), m_guides(guides), m_panels(panels), straFormUI(std::make_unique<Ui_strategyForm>())
{
    straFormUI->setupUi(this);
}

StrategyToolbarWindow::~StrategyToolbarWindow() = default;

std::unique_ptr<StrategyToolbarWindow> buildStrategyToolbar(const Catalogue& catalogue, const LineupGuides& guides,
                                                            GuidePanels& panels)
{
    auto toolbar = std::make_unique<StrategyToolbarWindow>(catalogue, guides, panels);
    straFormInitialize(*toolbar);
    return toolbar;
}

void straFormInitialize(StrategyToolbarWindow& toolbar)
{
    Ui_strategyForm& ui = *toolbar.straFormUI;
    ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);
    toolbar.setCursor(Qt::PointingHandCursor);
    toolbar.resize(504, 40);
    toolbar.move(primaryScreenWidth() - toolbar.width(), 0);
    makeToolWindow(toolbar);
    toolbar.setStyleSheet(look::goldButton());

    QObject::connect(ui.bt_zqgd, &QPushButton::clicked, &toolbar, [&toolbar] { showZaoQiGD(toolbar); });
    QObject::connect(ui.bt_spjz, &QPushButton::clicked, &toolbar, [&toolbar] { showShouPaiJieZou(toolbar); });
    QObject::connect(ui.bt_zbfx, &QPushButton::clicked, &toolbar, [&toolbar] { showZhuangBeiFX(toolbar); });
    QObject::connect(ui.bt_zrzw, &QPushButton::clicked, &toolbar, [&toolbar] { showZhengRongZW(toolbar); });
    QObject::connect(ui.bt_qrzd, &QPushButton::clicked, &toolbar, [&toolbar] { updataAutoChess(toolbar); });
}

void showZaoQiGD(StrategyToolbarWindow& toolbar, bool kg)
{
    const Strategy* dangqianData = toolbar.guides().dangqianData;
    if (!dangqianData)
        return;
    GuidePanels& panels = toolbar.panels();
    if (!kg && isShown(panels.zqgdFrom)) {
        panels.zqgdFrom->hide();
        // The item-analysis panel no longer has anything above it.
        if (panels.zbfxFrom)
            panels.zbfxFrom->move(topPosition(toolbar, *panels.zbfxFrom));
        return;
    }
    // Assigning the new panel destroys the one it replaces.
    panels.zqgdFrom = std::make_unique<ZhaoQiGD>(*dangqianData, toolbar.catalogue());
    if (kg)
        hidePanels({&panels.zrzwFrom, &panels.spjzFrom});
    else
        hidePanels({&panels.zbfxFrom, &panels.zrzwFrom, &panels.spjzFrom});
    present(*panels.zqgdFrom);
    panels.zqgdFrom->move(topPosition(toolbar, *panels.zqgdFrom));
}

void showShouPaiJieZou(StrategyToolbarWindow& toolbar)
{
    const Strategy* dangqianData = toolbar.guides().dangqianData;
    if (!dangqianData)
        return;
    GuidePanels& panels = toolbar.panels();
    if (isShown(panels.spjzFrom)) {
        panels.spjzFrom->hide();
        return;
    }
    panels.spjzFrom = std::make_unique<SoPaiJieZou>(*dangqianData);
    hidePanels({&panels.zbfxFrom, &panels.zrzwFrom, &panels.zqgdFrom});
    present(*panels.spjzFrom);
    panels.spjzFrom->move(topPosition(toolbar, *panels.spjzFrom));
}

void showZhuangBeiFX(StrategyToolbarWindow& toolbar, bool kg)
{
    const Strategy* dangqianData = toolbar.guides().dangqianData;
    if (!dangqianData)
        return;
    GuidePanels& panels = toolbar.panels();
    if (!kg && isShown(panels.zbfxFrom)) {
        panels.zbfxFrom->hide();
        return;
    }
    panels.zbfxFrom = std::make_unique<ZhuangGeiFX>(*dangqianData, toolbar.catalogue());
    present(*panels.zbfxFrom);
    if (kg)
        hidePanels({&panels.zrzwFrom, &panels.spjzFrom});
    else
        hidePanels({&panels.zqgdFrom, &panels.zrzwFrom, &panels.spjzFrom});
    QDialog& panel = *panels.zbfxFrom;
    panel.move(isShown(panels.zqgdFrom) ? stackedPosition(toolbar, panel) : topPosition(toolbar, panel));
}

void showZhengRongZW(StrategyToolbarWindow& toolbar)
{
    const Strategy* dangqianData = toolbar.guides().dangqianData;
    if (!dangqianData)
        return;
    GuidePanels& panels = toolbar.panels();
    if (isShown(panels.zrzwFrom)) {
        panels.zrzwFrom->hide();
        return;
    }
    panels.zrzwFrom = std::make_unique<ZhengRongZW>(*dangqianData, toolbar.catalogue());
    hidePanels({&panels.zbfxFrom, &panels.zqgdFrom, &panels.spjzFrom});
    present(*panels.zrzwFrom);
    panels.zrzwFrom->move(topPosition(toolbar, *panels.zrzwFrom));
}

void updataAutoChess(StrategyToolbarWindow& toolbar)
{
    const Strategy* dangqianData = toolbar.guides().dangqianData;
    if (!dangqianData)
        return;
    const Catalogue& catalogue = toolbar.catalogue();
    std::vector<std::string> names;
    for (const HeroLocation& member : dangqianData->hero_location())
        // A member the catalogue lacks has no display name to buy by: it is left out.
        if (const ChessRecord* chess = chessId_get_data(catalogue.chess, member.hero_id()))
            names.emplace_back(chess->displayName());
    if (catalogue.chess.empty())
        return;
    AutoListStripWindow& strip = *toolbar.strip();
    strip.atpc().setChess(names);
    zdlistLoading(strip, names);
    diag::log("目前的自动列表: " + diag::names(names));
}
