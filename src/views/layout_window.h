#pragma once
// A window built from a Designer layout: it owns its generated widget set, built in the
// constructor (the widgets, then their texts), and hands it out for the window's initialiser.

#include <QDialog>
#include <QMainWindow>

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
template <class Ui>
using LayoutMainWindow = LayoutWindow<QMainWindow, Ui>;
