#pragma once
// Small catalogues that window tests build for themselves. The test keeps its own data (names,
// prices, traits); these give the records the form the windows read.

#include "gamedata/records.h"

#include <string>
#include <vector>

// Champion `number` with the nine fields the windows read: chessId "<number>", title
// "称号<number>", square picture "<number>.png" and no skill, besides the values given.
ChessRecord numberedChampion(int number, const std::string& displayName, const std::string& price,
    const std::string& jobIds, const std::string& raceIds);

// A catalogue of one class (1, 法师) and one origin (101, 灵魂莲华) that every champion has: champion
// n (from 1) has the n-th name and the n-th price.
Catalogue oneTraitCatalogue(const std::vector<std::string>& names, const std::vector<std::string>& prices);
