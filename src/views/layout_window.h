#pragma once
// A window built from a Designer layout: it owns its generated widget set, built in the
// constructor (the widgets, then their texts), and hands it out for the window's initialiser.

#include <QDialog>
#include <QMainWindow>

#include <memory>

template <class Base, class Ui>
class LayoutWindow : public Base {
public:
    LayoutWindow() { m_ui.setupUi(this); }
    Ui& ui() { return m_ui; }

private:
    Ui m_ui;
};

template <class Ui>
using LayoutDialog = LayoutWindow<QDialog, Ui>;

// Builds the window of a layout into its slot and gives its widget set, e.g.
// `state.heroFormUI = installLayoutWindow<Ui_Form_hero>(state.heroForm);`
template <class Ui, class Base>
Ui* installLayoutWindow(std::unique_ptr<Base>& slot)
{
    auto window = std::make_unique<LayoutWindow<Base, Ui>>();
    Ui* ui = &window->ui();
    slot = std::move(window);
    return ui;
}
