#pragma once
// How fresh the run's data is, in the words the main toolbar's tooltip shows.

#include "gamedata/data_set.h"

#include <QString>

#include <cstdint>

// A fetch time in the computer's local time: "2026-12-25 08:14".
QString localFetchTime(std::int64_t fetchedAt);

// "数据: 10.19-2020.S4, 2026-12-25 08:14"; a start on the kept feeds puts "离线 " in front.
// Empty while nothing is known.
QString freshnessText(const DataFreshness& freshness);
