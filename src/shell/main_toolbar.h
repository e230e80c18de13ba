#pragma once
// The main toolbar, at the top-left corner until it is dragged elsewhere: six buttons that open and
// close the windows hanging below it at its left edge, save the auto list and the toolbars'
// positions, and quit. Of the lineup list, the champion
// browser and the item grid at most one is open at a time; they sit under the toolbar, or under
// the auto list strip when it is shown.

#include "shell/shell_state.h"

#include <QMainWindow>

#include <memory>

class QPushButton;
class Ui_MainWindow;

// The toolbar window with its widget set (ui).
class MainToolbarWindow : public QMainWindow {
public:
    MainToolbarWindow();
    ~MainToolbarWindow() override;

private:
    friend void mainWindowInitialize(MainToolbarWindow&, ShellState&);

    std::unique_ptr<Ui_MainWindow> ui;
};

// Builds the toolbar as start-up does: its widgets, then mainWindowInitialize.
std::unique_ptr<MainToolbarWindow> buildMainToolbarWindow(ShellState& state);

// Sets up the toolbar window (its widgets are built) before it is first shown; its buttons work on
// the state's windows.
void mainWindowInitialize(MainToolbarWindow& window, ShellState& state);

// The main toolbar with the shown windows that hang from it, as a band at its screen's left edge:
// what a guide panel column on the left side hangs under.
QRect lowerWindowsBand(const ShellWindows& windows);

// The click handler of all six buttons; the button's text says which one was clicked.
void buttonClick(ShellState& state, QPushButton* sender);
