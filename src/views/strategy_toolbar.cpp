#include "views/strategy_toolbar.h"

#include "ui_strategyForm.h"

#include "autobuy/auto_o_playing_chess.h"
#include "common/diag.h"
#include "gamedata/lookups.h"
#include "views/auto_list_strip.h"
#include "views/lineup_list.h"
#include "views/looks.h"
#include "views/overlay_layout.h"
#include "views/panels/early_transition_panel.h"
#include "views/panels/item_analysis_panel.h"
#include "views/panels/positioning_board.h"
#include "views/panels/rhythm_panel.h"
#include "views/tool_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <initializer_list>

namespace {

int primaryScreenWidth()
{
    return QGuiApplication::primaryScreen()->geometry().width();
}

using PanelSlot = std::unique_ptr<QDialog> GuidePanels::*;

// Where an opened panel goes: right edge on the screen's right edge, and top edge on the toolbar's
// bottom edge, or right below a visible early-transition panel (which is at the top).
enum class Place { Top, BelowEarlyWhenShown };

// How each kind of panel opens and closes. An opening by the panel's own button hides the other
// three; the lineup list's row click opens the early-transition and item-analysis panels together
// ("forced": built anew even when shown) and hides only the other two.
struct PanelRule {
    PanelSlot slot;
    std::unique_ptr<QDialog> (*build)(const Strategy& guide, const Catalogue& catalogue);
    Place place;
    PanelSlot liftedOnClose; // the panel that moves up to the top when this one closes, or none
};

template <class Panel>
std::unique_ptr<QDialog> buildPanel(const Strategy& guide, const Catalogue& catalogue)
{
    return std::make_unique<Panel>(guide, catalogue);
}

std::unique_ptr<QDialog> buildRhythmPanel(const Strategy& guide, const Catalogue&)
{
    return std::make_unique<SoPaiJieZou>(guide);
}

const PanelRule earlyTransition{&GuidePanels::zqgdFrom, &buildPanel<ZhaoQiGD>, Place::Top, &GuidePanels::zbfxFrom};
const PanelRule rhythm{&GuidePanels::spjzFrom, &buildRhythmPanel, Place::Top, nullptr};
const PanelRule itemAnalysis{&GuidePanels::zbfxFrom, &buildPanel<ZhuangGeiFX>, Place::BelowEarlyWhenShown, nullptr};
const PanelRule positioning{&GuidePanels::zrzwFrom, &buildPanel<ZhengRongZW>, Place::Top, nullptr};

// The two panels of a row click, which a forced opening leaves alone.
bool opensWithARowClick(PanelSlot slot)
{
    return slot == earlyTransition.slot || slot == itemAnalysis.slot;
}

bool isShown(const std::unique_ptr<QDialog>& panel)
{
    return panel && panel->isVisible();
}

// The panels hang flush with the toolbar's right edge under it, wherever the toolbar stands.
QPoint topPosition(const StrategyToolbarWindow& toolbar, const QWidget& panel)
{
    return {toolbar.x() + toolbar.width() - panel.width(), toolbar.y() + toolbar.height()};
}

QPoint placeOf(const StrategyToolbarWindow& toolbar, const QWidget& panel, Place place)
{
    const std::unique_ptr<QDialog>& early = toolbar.panels().*earlyTransition.slot;
    if (place == Place::BelowEarlyWhenShown && isShown(early))
        return topPosition(toolbar, panel) + QPoint(0, early->height());
    return topPosition(toolbar, panel);
}

// Opens the panel of the rule for the selected guide, or closes it when it is shown and the
// opening is not forced. Assigning the new panel destroys the one it replaces.
void togglePanel(StrategyToolbarWindow& toolbar, const PanelRule& rule, bool forced)
{
    const Strategy* dangqianData = toolbar.guides().dangqianData;
    if (!dangqianData)
        return;
    GuidePanels& panels = toolbar.panels();
    std::unique_ptr<QDialog>& panel = panels.*rule.slot;
    if (!forced && isShown(panel)) {
        panel->hide();
        if (rule.liftedOnClose && panels.*rule.liftedOnClose)
            (panels.*rule.liftedOnClose)->move(topPosition(toolbar, *(panels.*rule.liftedOnClose)));
        return;
    }
    panel = rule.build(*dangqianData, toolbar.catalogue());
    for (const PanelRule* other : {&earlyTransition, &rhythm, &itemAnalysis, &positioning}) {
        std::unique_ptr<QDialog>& hidden = panels.*other->slot;
        if (other != &rule && hidden && !(forced && opensWithARowClick(other->slot)))
            hidden->hide();
    }
    // The panel's size follows its content only once it is shown, so it is placed afterwards.
    panel->show();
    panel->move(placeOf(toolbar, *panel, rule.place));
}

// A dialog hides itself on Escape, and nothing would ever show the toolbar again: Escape reaches
// the toolbar and ends there.
class KeepOnEscape final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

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

void followStrategyToolbar(GuidePanels& panels, const QPoint& distance)
{
    for (const PanelRule* rule : {&earlyTransition, &rhythm, &itemAnalysis, &positioning})
        if (const std::unique_ptr<QDialog>& panel = panels.*rule->slot)
            panel->move(panel->pos() + distance);
}

void straFormInitialize(StrategyToolbarWindow& toolbar)
{
    Ui_strategyForm& ui = *toolbar.straFormUI;
    ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);
    toolbar.setCursor(Qt::PointingHandCursor);
    toolbar.setStyleSheet(look::goldButton());
    toolbar.resize(fittingSize(toolbar, {504, 40}));
    toolbar.move(primaryScreenWidth() - toolbar.width(), 0);
    makeToolWindow(toolbar);
    toolbar.installEventFilter(new KeepOnEscape(&toolbar));

    QObject::connect(ui.bt_zqgd, &QPushButton::clicked, &toolbar, [&toolbar] { showZaoQiGD(toolbar); });
    QObject::connect(ui.bt_spjz, &QPushButton::clicked, &toolbar, [&toolbar] { showShouPaiJieZou(toolbar); });
    QObject::connect(ui.bt_zbfx, &QPushButton::clicked, &toolbar, [&toolbar] { showZhuangBeiFX(toolbar); });
    QObject::connect(ui.bt_zrzw, &QPushButton::clicked, &toolbar, [&toolbar] { showZhengRongZW(toolbar); });
    QObject::connect(ui.bt_qrzd, &QPushButton::clicked, &toolbar, [&toolbar] { updataAutoChess(toolbar); });
}

void showZaoQiGD(StrategyToolbarWindow& toolbar, bool kg)
{
    togglePanel(toolbar, earlyTransition, kg);
}

void showShouPaiJieZou(StrategyToolbarWindow& toolbar)
{
    togglePanel(toolbar, rhythm, false);
}

void showZhuangBeiFX(StrategyToolbarWindow& toolbar, bool kg)
{
    togglePanel(toolbar, itemAnalysis, kg);
}

void showZhengRongZW(StrategyToolbarWindow& toolbar)
{
    togglePanel(toolbar, positioning, false);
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
