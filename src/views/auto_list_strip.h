#pragma once
// The auto list strip: the wanted list as one row of champion cells under the main toolbar. Column
// i shows the champion at position i of the wanted list, and its tick box (a light bulb) carries i;
// unticking sets the champion aside, a double-click or the Delete key removes champions.

#include "gamedata/records.h"
#include "views/shell_state.h"

#include <string>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QModelIndex;

// Sets up the strip window (its widgets are built, the engine exists) and loads the saved auto
// list into the engine; when nothing can be loaded the strip shows no champion.
void zdListInitialize(ShellState& state);

// Redraws the whole strip from the names, which must all be display names of the catalogue.
void zdlistLoading(ShellState& state, const std::vector<std::string>& names);

// Builds the cell of one champion at the column; its tick box is unticked when the champion is on
// the skip list. Drawing a cell never changes the skip list.
void zidong_kuanjia(ShellState& state, const ChessRecord& chess, int column);

// A tick box changed: ticked takes the champion at the box's index off the skip list, unticked
// puts it on.
void checkBoxStateChanged(ShellState& state, const QCheckBox& sender, int newState);

// Removes the champion of the double-clicked column from the wanted list (it stays on the skip
// list) and redraws.
void double_click_Hero_remove(ShellState& state, const QModelIndex& index);

// The table's key-release handling: the Delete key removes every selected champion from both lists
// and redraws; any other key does nothing.
void keyReleaseEvent_zd(ShellState& state, const QKeyEvent& event);
