#pragma once
// The champion browser: radio rows for cost, class and origin, a keyword search and a table of
// champion cards, four to a row. A double-click on a card puts that champion on the auto list.

#include "gamedata/records.h"
#include "views/shell_state.h"

#include <string_view>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QModelIndex;

// Window settings, the three filter rows and the connections (the widgets are built). Checking
// each row's "全部" runs the filter, so the table holds every champion when this returns.
void heroFormInitialize(ShellState& state);

// A filter radio gained or lost its check, or the search button was pressed (tag "keyword"):
// takes the filter value from the sender's text under the tag ("price", "job", "race") and
// rebuilds the table from the filtered champions.
void rb_click(ShellState& state, const QAbstractButton& sender, std::string_view tag);

// The keyword box finished editing: its text becomes the keyword; the table stays as it is.
void bjk_editing(ShellState& state, const QLineEdit& keywordBox);

// Rebuilds the table from the champions, in order, four to a row, and keeps them as the shown
// champions (heroItems).
void Hero_loadingList(ShellState& state, const std::vector<const ChessRecord*>& champions);

// A double-click on a table cell: puts the champion shown there on the auto list and the strip,
// unless it is already wanted. An empty cell after the last card does nothing.
void double_click_Hero_Add(ShellState& state, const QModelIndex& cell);
