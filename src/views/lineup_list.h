#pragma once
// The lineup list window: one row per official lineup with its quality badge, its name and up to
// nine member cards. A row click selects that lineup's guide and opens its early-transition and
// item-analysis panels.

struct ShellState;

// Sets up the window built from its layout (state.squadList, state.squadListUI): size, place
// under the main toolbar, tool-window look, table behaviour and the row click. It stays hidden.
void squadListInitialize(ShellState& state);

// Fills the empty table: fetches every lineup's guide in row order (blocking, on the GUI thread)
// into state.strategyS and builds the rows. A guide that cannot be fetched or read leaves its
// entry empty and its row marked as not loaded. Does nothing once the table has rows.
void loadingList(ShellState& state);

// Selects the guide of the row and opens its two panels; a row without a guide selects nothing.
void tablistClick(ShellState& state, int row);
