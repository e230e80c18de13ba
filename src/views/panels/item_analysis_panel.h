#pragma once
// The item analysis panel: the guide's item advice, one row per member with recommended items
// (each item with its components), and the traits the lineup reaches as tier badges.

#include "gamedata/lineup.h"
#include "gamedata/records.h"
#include "views/panels/guide_panel.h"

// Built whole from the guide and the catalogue; keeps no link to either afterwards. A champion,
// item or component the catalogue lacks leaves out its picture and counts for nothing; a trait
// id it lacks gets no badge.
class ZhuangGeiFX : public GuidePanel {
    Q_OBJECT

public:
    ZhuangGeiFX(const Strategy& guide, const Catalogue& catalogue, QWidget* parent = nullptr);

private:
    void initshow(const Strategy& guide, const Catalogue& catalogue);
};
