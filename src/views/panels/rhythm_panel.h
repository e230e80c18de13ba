#pragma once
// The rhythm and counter panel: when to roll for champions, and what the lineup counters or fears.

#include "gamedata/lineup.h"
#include "views/panels/guide_panel.h"

// Built whole from the guide's two texts; it reads no catalogue record and has no tooltips.
class SoPaiJieZou : public GuidePanel {
    Q_OBJECT

public:
    explicit SoPaiJieZou(const Strategy& guide, QWidget* parent = nullptr);

private:
    void initshow(const Strategy& guide);
};
