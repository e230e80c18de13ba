#pragma once
// The item combination grid: the nine base components along the top and down the left, and where
// a row and a column cross, the item the two components combine into.

#include "gamedata/records.h"
#include "views/shell_state.h"

#include <QDialog>

#include <vector>

class QLabel;

// The grid window, built whole in its constructor from the item list.
class ui_zb : public QDialog {
    Q_OBJECT

public:
    explicit ui_zb(const std::vector<EquipRecord>& equip, QWidget* parent = nullptr);

    const std::vector<EquipRecord> equip; // the item list the grid was built from

private:
    void initshow();

    QLabel* from_kj = nullptr; // holds the grid
};

// Window settings of the grid (built), placed at the left edge under the main toolbar.
void equipFormInitialize(ShellState& state);
