#include "views/strategy_toolbar.h"

#include "ui_strategyForm.h"

#include "autobuy/auto_o_playing_chess.h"
#include "common/diag.h"
#include "gamedata/lookups.h"
#include "views/auto_list_strip.h"
#include "views/looks.h"
#include "views/on_screen.h"
#include "views/overlay_layout.h"
#include "views/panels/guide_panel.h"
#include "views/panels/early_transition_panel.h"
#include "views/panels/item_analysis_panel.h"
#include "views/panels/positioning_board.h"
#include "views/panels/rhythm_panel.h"
#include "views/tool_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using PanelSlot = std::unique_ptr<QDialog> GuidePanels::*;

// How each kind of panel opens and closes. An opening by the panel's own button hides the other
// three; the lineup list's row click opens the early-transition and item-analysis panels together
// ("forced": built anew even when shown) and hides only the other two.
struct PanelRule {
    PanelSlot slot;
    std::unique_ptr<QDialog> (*build)(const Strategy& guide, const Catalogue& catalogue);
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

const PanelRule earlyTransition{&GuidePanels::zqgdFrom, &buildPanel<ZhaoQiGD>, &GuidePanels::zbfxFrom};
const PanelRule rhythm{&GuidePanels::spjzFrom, &buildRhythmPanel, nullptr};
const PanelRule itemAnalysis{&GuidePanels::zbfxFrom, &buildPanel<ZhuangGeiFX>, nullptr};
const PanelRule positioning{&GuidePanels::zrzwFrom, &buildPanel<ZhengRongZW>, nullptr};

// The two panels of a row click, which a forced opening leaves alone.
bool opensWithARowClick(PanelSlot slot)
{
    return slot == earlyTransition.slot || slot == itemAnalysis.slot;
}

bool isShown(const std::unique_ptr<QDialog>& panel)
{
    return panel && panel->isVisible();
}

// The panels of the column in the order they stack away from the toolbar: the item-analysis panel
// comes right after a shown early-transition panel.
const PanelRule* const columnOrder[] = {&earlyTransition, &rhythm, &positioning, &itemAnalysis};

// What the column hangs from, and at which of its edges.
struct ColumnAnchor {
    QRect anchor;
    Edge edge;
};

ColumnAnchor columnAnchor(const StrategyToolbarWindow& toolbar)
{
    const PanelColumn& column = toolbar.panelColumn();
    if (column.side == PanelSide::Left && column.leftAnchor)
        return {column.leftAnchor(), Edge::Left};
    return {toolbar.frameGeometry(), Edge::Right};
}

// The column's corner for a panel of the given width that stands alone: flush with the toolbar's
// right edge under it, or as the column's side and the screen's edges put it.
QPoint topPosition(const StrategyToolbarWindow& toolbar, const QWidget& panel)
{
    const ColumnAnchor column = columnAnchor(toolbar);
    return hungFrom(column.anchor, panel.size(), column.edge, screenOf(column.anchor)).topLeft();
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
        placeGuidePanels(toolbar);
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
    placeGuidePanels(toolbar);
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

StrategyToolbarWindow::StrategyToolbarWindow(
    const Catalogue& catalogue, const LineupGuides& guides, GuidePanels& panels, AutoListStripWindow& strip)
    : QDialog(nullptr, toolWindowFlags()), // its buttons are then polished under its sheet once
      m_catalogue(catalogue),
      m_guides(guides),
      m_panels(panels),
      m_strip(strip),
      straFormUI(std::make_unique<Ui_strategyForm>())
{
    straFormUI->setupUi(this);
}

StrategyToolbarWindow::~StrategyToolbarWindow() = default;

std::unique_ptr<StrategyToolbarWindow> buildStrategyToolbar(
    const Catalogue& catalogue, const LineupGuides& guides, GuidePanels& panels, AutoListStripWindow& strip)
{
    auto toolbar = std::make_unique<StrategyToolbarWindow>(catalogue, guides, panels, strip);
    straFormInitialize(*toolbar);
    return toolbar;
}

void placeGuidePanels(StrategyToolbarWindow& toolbar)
{
    std::vector<GuidePanel*> shown;
    for (const PanelRule* rule : columnOrder)
        if (const std::unique_ptr<QDialog>& panel = toolbar.panels().*rule->slot; isShown(panel))
            shown.push_back(static_cast<GuidePanel*>(panel.get()));
    if (shown.empty())
        return;
    const auto [anchor, edge] = columnAnchor(toolbar);
    const QRect area = screenOf(anchor);
    // Qt rounds a window's top and its height to screen pixels each on its own: at a scale such as
    // 125 % a column that ends at the screen's foot could end one screen pixel below it.
    const double ratio = toolbar.devicePixelRatioF();
    const int rounding = ratio == std::floor(ratio) ? 0 : 1;
    const int below = area.y() + area.height() - rounding - (anchor.y() + anchor.height());
    const int above = anchor.y() - area.y();
    std::vector<int> wanted;
    int wantedInAll = 0;
    for (GuidePanel* panel : shown)
        wantedInAll += wanted.emplace_back(panel->contentHeight());
    // Down from the toolbar while the column fits there or has the larger room, else up from it.
    const bool down = wantedInAll <= below || below >= above;
    int room = down ? below : above;
    int edgeY = down ? anchor.y() + anchor.height() : anchor.y();
    for (size_t i = 0; i < shown.size(); ++i) {
        GuidePanel& panel = *shown[i];
        wantedInAll -= wanted[i];
        // What the later panels want is left for them, yet every panel gets at least an even share
        // of the room: none ever runs past the screen or over another.
        const int share = room / int(shown.size() - i);
        panel.fitHeight(std::max(room - wantedInAll, share));
        room -= panel.height();
        const int x = edge == Edge::Left ? anchor.x() : anchor.x() + anchor.width() - panel.width();
        const int y = down ? edgeY : edgeY - panel.height();
        panel.move(QPoint(movedInside(QRect(QPoint(x, y), panel.size()), area).x(), y));
        edgeY = down ? y + panel.height() : y;
    }
}

void straFormInitialize(StrategyToolbarWindow& toolbar)
{
    Ui_strategyForm& ui = *toolbar.straFormUI;
    ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);
    toolbar.setCursor(Qt::PointingHandCursor);
    toolbar.setStyleSheet(look::goldButton());
    toolbar.resize(fittingSize(toolbar, {504, 40}));
    toolbar.move(QGuiApplication::primaryScreen()->geometry().right() + 1 - toolbar.width(), 0);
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
    AutoListStripWindow& strip = toolbar.strip();
    strip.atpc().setChess(names);
    zdlistLoading(strip, names);
    diag::log("目前的自动列表: " + diag::names(names));
}
