#pragma once
// The item combination grid: the nine base components along the top and down the left, and where
// a row and a column cross, the item the two components combine into.

#include "gamedata/records.h"

#include <QDialog>

#include <memory>
#include <vector>

class PictureReadAhead;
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

// Starts reading the grid's pictures on a few threads, so that a grid built later finds them in the
// picture cache once they are handed over (the pictures under data/ must be up to date).
std::unique_ptr<PictureReadAhead> readItemGridPicturesAhead(const std::vector<EquipRecord>& equip);

// Builds the grid as start-up does: the grid from the item list, then equipFormInitialize under the
// main toolbar.
std::unique_ptr<ui_zb> buildItemGrid(const std::vector<EquipRecord>& equip, const QWidget& mainToolbar);

// Window settings of the grid (built), placed at the left edge under the main toolbar.
void equipFormInitialize(ui_zb& grid, const QWidget& mainToolbar);
