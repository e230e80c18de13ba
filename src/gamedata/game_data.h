#pragma once
// What start-up fetches before any window exists: the data client, the catalogue and the list of
// official lineups, with the feeds kept on disk and how fresh the data is. The catalogue and the
// list never change afterwards; the client fetches the lineups' guides later, when the lineup list
// is first filled.

#include "gamedata/data_set.h"
#include "gamedata/kept_feeds.h"
#include "gamedata/lineup.h"
#include "gamedata/records.h"
#include "gamedata/tft.h"

#include <memory>
#include <vector>

struct GameData {
    std::unique_ptr<KeptFeeds> kept; // the feeds on disk; tft reads and writes them (none in most tests)
    std::unique_ptr<TFT> tft;
    DataFreshness freshness; // which set the data is for and when it was fetched
    Catalogue catalogue; // chess, equip, job, race
    std::vector<LineSummary> line_list;
};
