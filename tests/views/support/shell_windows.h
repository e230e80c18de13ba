#pragma once
// The shell's windows built into a test's ShellState as start-up builds them: each window into its
// slot with its widget set in the state and its initialiser run. None is shown; the test shows the
// windows that start-up shows when that matters.

#include "views/shell_state.h"

#include <QSize>

// The main toolbar's stand-in: an empty main window of the toolbar's size, which the windows
// below it are placed under.
void buildToolbarStandIn(ShellState& state, QSize size);

void buildStrategyToolbar(ShellState& state);
void buildHeroBrowser(ShellState& state);
void buildLineupList(ShellState& state);
void buildAutoListStrip(ShellState& state);
