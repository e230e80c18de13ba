#pragma once
// What the simulated game's record says was bought, as the auto-buy tests compare it.

#include "autobuy/component/simulated/simulated_game.h"

#include <string>
#include <vector>

// The names of the champions bought, in the order of the clicks that bought them.
inline std::vector<std::string> boughtNames(const GameRecord& record)
{
    std::vector<std::string> names;
    for (const Click& click : record.purchases())
        names.push_back(click.bought);
    return names;
}
