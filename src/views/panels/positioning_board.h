#pragma once
// The positioning panel: the lineup's members on a board of 4 rows of 7 squares, rows 2 and 4
// shifted right as on the game board, and the guide's placement text below.

#include "gamedata/lineup.h"
#include "gamedata/records.h"
#include "views/panels/guide_panel.h"

// Built whole from the guide and the catalogue; keeps no link to either afterwards. A member
// whose location is not a square of the board, or that comes after another member on the same
// square, is not shown; a square whose member the catalogue lacks shows as empty.
class ZhengRongZW : public GuidePanel {
    Q_OBJECT

public:
    ZhengRongZW(const Strategy& guide, const Catalogue& catalogue, QWidget* parent = nullptr);

private:
    void initshow(const Strategy& guide, const Catalogue& catalogue);
};
