#pragma once
// The tier badges of the trait tally: which background and icon a class or origin shows for the
// number of units that count for it, or no badge when the count reaches no tier. Classes and
// origins differ in two cases: a chosen class and a single-tier class always get their badge, a
// chosen or single-tier origin only once its count reaches its first threshold.

#include "gamedata/records.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A badge's pictures and the trait it stands for.
template <class Trait>
struct TraitBadge {
    std::string background; // "data/img/bg1.png" to "data/img/bg4.png"
    std::string icon; // the white icon; the icon as downloaded on bg4
    const Trait* record; // points into the list passed in
};

// Nothing when the id is not in the list, when the count reaches no tier, or when a key of the
// trait's level map is not a whole number (a chosen class reads no key and keeps its badge).
std::optional<TraitBadge<JobRecord>> job_get_background_sf(
    const std::vector<JobRecord>& job, std::string_view jobId, int count, bool chosen);
std::optional<TraitBadge<RaceRecord>> race_get_background_sf(
    const std::vector<RaceRecord>& race, std::string_view raceId, int count, bool chosen);
