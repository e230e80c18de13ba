#pragma once
// The strategy toolbar at the top-right corner of the screen, and the rules by which the four
// guide panels of the selected lineup are built, shown, hidden and placed along the right edge.

struct ShellState;
class QWidget;

// Sets up the toolbar built from its layout (state.straForm, state.straFormUI): size, corner,
// tool-window look and the five buttons. Start-up shows it afterwards.
void straFormInitialize(ShellState& state);

// Open or close the early-transition panel. Forced mode (the lineup list's row click) always
// builds it anew and leaves the item-analysis panel alone.
void showZaoQiGD(ShellState& state, bool kg = false);
// Open or close the rhythm and counter panel.
void showShouPaiJieZou(ShellState& state);
// Open or close the item-analysis panel; in forced mode it goes right below a visible
// early-transition panel.
void showZhuangBeiFX(ShellState& state, bool kg = false);
// Open or close the positioning board.
void showZhengRongZW(ShellState& state);

// Confirm-auto: the wanted list becomes the display names of the selected lineup's members (a
// member the catalogue lacks is left out); the skip list stays; the auto list strip is redrawn.
void updataAutoChess(ShellState& state);

