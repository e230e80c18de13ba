#pragma once
// The strategy toolbar, at the top-right corner of the screen until it is dragged elsewhere, and the
// rules by which the four guide panels of the selected lineup are built, shown, hidden and placed
// flush with its right edge.

#include "gamedata/records.h"
#include "views/lineup_guides.h"
#include "views/overlay_layout.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>

class AutoListStripWindow;
class Ui_strategyForm;

// The open guide panels, one slot per kind; opening a panel replaces the one in its slot.
struct GuidePanels {
    std::unique_ptr<QDialog> spjzFrom; // the rhythm and counter panel (SoPaiJieZou)
    std::unique_ptr<QDialog> zrzwFrom; // the positioning board (ZhengRongZW)
    std::unique_ptr<QDialog> zqgdFrom; // the early-transition panel (ZhaoQiGD)
    std::unique_ptr<QDialog> zbfxFrom; // the item analysis panel (ZhuangGeiFX)
};

// Where the guide panels' column opens. On the left, it hangs under the rectangle that leftAnchor
// gives (the band of the windows below the main toolbar), at the rectangle's left edge.
struct PanelColumn {
    PanelSide side = PanelSide::Right;
    std::function<QRect()> leftAnchor;
};

// The toolbar window with its widget set (straFormUI). Its panels show the selected guide
// (dangqianData of the guides); confirm-auto fills the auto list strip.
class StrategyToolbarWindow : public QDialog {
public:
    StrategyToolbarWindow(
        const Catalogue& catalogue, const LineupGuides& guides, GuidePanels& panels, AutoListStripWindow& strip);
    ~StrategyToolbarWindow() override;

    const Catalogue& catalogue() const { return m_catalogue; }
    const LineupGuides& guides() const { return m_guides; }
    GuidePanels& panels() const { return m_panels; }
    AutoListStripWindow& strip() const { return m_strip; }

    void setPanelColumn(PanelColumn column) { m_column = std::move(column); }
    const PanelColumn& panelColumn() const { return m_column; }

private:
    friend void straFormInitialize(StrategyToolbarWindow&);

    const Catalogue& m_catalogue;
    const LineupGuides& m_guides;
    GuidePanels& m_panels;
    AutoListStripWindow& m_strip;
    PanelColumn m_column;
    std::unique_ptr<Ui_strategyForm> straFormUI;
};

// Builds the toolbar as start-up does: its widgets, then straFormInitialize.
std::unique_ptr<StrategyToolbarWindow> buildStrategyToolbar(
    const Catalogue& catalogue, const LineupGuides& guides, GuidePanels& panels, AutoListStripWindow& strip);

// Sets up the toolbar (its widgets are built): size, corner, tool-window look and the five
// buttons. Start-up shows it afterwards.
void straFormInitialize(StrategyToolbarWindow& toolbar);

// Places every shown panel by the column's rules: stacked away from the toolbar in a fixed order
// (the item-analysis panel right after a shown early-transition panel), each wholly on the
// toolbar's screen, moved in at its edges, and none over another: a column taller than the room
// beside the toolbar (below it, or above when there is more room there) has its panels capped,
// the rest of each scrolling. Called after every opening and closing and after every drag.
void placeGuidePanels(StrategyToolbarWindow& toolbar);

// Open or close the early-transition panel. Forced mode (the lineup list's row click) always
// builds it anew and leaves the item-analysis panel alone.
void showZaoQiGD(StrategyToolbarWindow& toolbar, bool kg = false);
// Open or close the rhythm and counter panel.
void showShouPaiJieZou(StrategyToolbarWindow& toolbar);
// Open or close the item-analysis panel; in forced mode it goes right below a visible
// early-transition panel.
void showZhuangBeiFX(StrategyToolbarWindow& toolbar, bool kg = false);
// Open or close the positioning board.
void showZhengRongZW(StrategyToolbarWindow& toolbar);

// Confirm-auto: the wanted list becomes the display names of the selected lineup's members (a
// member the catalogue lacks is left out); the skip list stays; the auto list strip is redrawn.
void updataAutoChess(StrategyToolbarWindow& toolbar);
