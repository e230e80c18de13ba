#pragma once
// The lineups' guides as the lineup list fetched them, and the one a row click selected: the list
// fills them, the strategy toolbar's panels show the selected one.

#include "gamedata/lineup.h"

#include <optional>
#include <vector>

struct LineupGuides {
    // One entry per row of the lineup list, in row order; nothing for a guide that failed.
    std::vector<std::optional<Strategy>> strategyS;
    // The guide selected in the lineup list (points into strategyS), or nothing.
    const Strategy* dangqianData = nullptr;
};
