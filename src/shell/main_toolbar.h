#pragma once
// The main toolbar at the top-left corner: six buttons that open and close the windows hanging
// below it at the left screen edge, save the auto list and quit. Of the lineup list, the champion
// browser and the item grid at most one is open at a time; they sit under the toolbar, or under
// the auto list strip when it is shown.

#include "views/shell_state.h"

class QPushButton;

// Sets up the toolbar window (its widgets are built) before it is first shown.
void mainWindowInitialize(ShellState& state);

// The click handler of all six buttons; the button's text says which one was clicked.
void buttonClick(ShellState& state, QPushButton* sender);
