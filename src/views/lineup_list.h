#pragma once
// The lineup list window: one row per official lineup with its quality badge, its name and up to
// nine member cards. A row click selects that lineup's guide and opens its early-transition and
// item-analysis panels.

#include "gamedata/game_data.h"
#include "gamedata/lineup.h"
#include "views/lineup_guides.h"

#include <QDialog>

#include <functional>
#include <memory>

class StrategyToolbarWindow;
class Ui_SquadFrom;

// The list window with its widget set (squadListUI): it fetches the guides of the game data's
// lineups into the guides and opens the selected guide's panels through the strategy toolbar.
class LineupListWindow : public QDialog {
public:
    LineupListWindow(const GameData& data, LineupGuides& guides, StrategyToolbarWindow& toolbar);
    ~LineupListWindow() override;

    const GameData& data() const { return m_data; }
    LineupGuides& guides() const { return m_guides; }
    StrategyToolbarWindow& toolbar() const { return m_toolbar; }

private:
    friend void squadListInitialize(LineupListWindow&, const QWidget&);
    friend bool loadingList(LineupListWindow&, std::function<void()>);

    const GameData& m_data;
    LineupGuides& m_guides;
    StrategyToolbarWindow& m_toolbar;
    std::unique_ptr<Ui_SquadFrom> squadListUI;
};

// Builds the list as start-up does: its widgets, then squadListInitialize under the main toolbar.
std::unique_ptr<LineupListWindow> buildLineupList(
    const GameData& data, LineupGuides& guides, StrategyToolbarWindow& toolbar, const QWidget& mainToolbar);

// Sets up the window (its widgets are built): size, place under the main toolbar, tool-window
// look, table behaviour and the row click. It stays hidden.
void squadListInitialize(LineupListWindow& list, const QWidget& mainToolbar);

// Starts filling the empty table and returns at once: every row shows its badge and name, and the
// lineups' guides are fetched on a worker thread (as many at once as the data client fetches).
// As they come in, in row order, each is appended to strategyS and its row gets its member cards.
// A guide that cannot be fetched or read leaves its entry empty, and its row is marked as not
// loaded when all are in; then `whenFilled` runs, on the GUI thread. Returns false, doing
// nothing, when the table has rows already or there is no lineup.
bool loadingList(LineupListWindow& list, std::function<void()> whenFilled = {});

// Selects the guide of the row and opens its two panels through the strategy toolbar; a row
// without a guide (one that failed, or one not in yet) selects nothing.
void tablistClick(LineupGuides& guides, StrategyToolbarWindow& toolbar, int row);
