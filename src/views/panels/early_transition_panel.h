#pragma once
// The early-transition panel: how to reach the lineup, with the early, mid-game, alternative and
// chosen champions of the guide.

#include "gamedata/lineup.h"
#include "gamedata/records.h"
#include "views/panels/guide_panel.h"

// Built whole from the guide and the catalogue; keeps no link to either afterwards. A champion or
// trait id the catalogue lacks leaves out its card or the trait's name.
class ZhaoQiGD : public GuidePanel {
    Q_OBJECT

public:
    ZhaoQiGD(const Strategy& guide, const Catalogue& catalogue, QWidget* parent = nullptr);

private:
    void initshow(const Strategy& guide, const Catalogue& catalogue);
};
