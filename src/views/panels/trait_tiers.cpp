#include "views/panels/trait_tiers.h"

#include "gamedata/lookups.h"
#include "gamedata/paths.h"
#include "views/panels/whole_number.h"

#include <array>

namespace {

// The two places where origins ask more than classes.
struct TierRules {
    bool chosenNeedsFirstTier;
    bool singleTierNeedsThreshold;
};
constexpr TierRules ClassRules{false, false};
constexpr TierRules OriginRules{true, true};

// The backgrounds of the tiers, by the number of tiers (2 to 4); with four tiers the second
// tier's picture is bg1, which ranks between bg2 and bg3.
constexpr std::array<std::array<int, 4>, 3> TierBackgrounds = {{{2, 3}, {2, 3, 4}, {2, 1, 3, 4}}};

// The keys of the level map in map order, read as whole numbers; nothing when one is not.
std::optional<std::vector<long long>> thresholdsOf(const std::vector<TraitLevel>& level)
{
    std::vector<long long> thresholds;
    thresholds.reserve(level.size());
    for (const TraitLevel& tier : level) {
        const std::optional<long long> least = wholeNumber(tier.count);
        if (!least)
            return std::nullopt;
        thresholds.push_back(*least);
    }
    return thresholds;
}

// The number of the background picture the count reaches, or nothing.
std::optional<int> backgroundNumber(
    const std::vector<TraitLevel>& level, long long count, bool chosen, const TierRules& rules)
{
    // A chosen class reads no threshold: its badge stands even when the level map is unreadable.
    if (chosen && !rules.chosenNeedsFirstTier)
        return 4;
    const std::optional<std::vector<long long>> thresholds = thresholdsOf(level);
    if (!thresholds)
        return std::nullopt;
    const std::vector<long long>& t = *thresholds;
    const bool reachesFirst = !t.empty() && count >= t.front();

    if (chosen)
        return reachesFirst ? std::optional(4) : std::nullopt;
    if (t.size() == 1)
        return !rules.singleTierNeedsThreshold || reachesFirst ? std::optional(3) : std::nullopt;
    if (t.size() < 2 || t.size() > 4)
        return std::nullopt;

    const std::array<int, 4>& backgrounds = TierBackgrounds[t.size() - 2];
    for (size_t tier = 0; tier + 1 < t.size(); ++tier)
        if (t[tier] <= count && count < t[tier + 1])
            return backgrounds[tier];
    if (count >= t.back())
        return backgrounds[t.size() - 1];
    return std::nullopt;
}

template <class Trait>
std::optional<TraitBadge<Trait>> badgeOf(const Trait* record, int count, bool chosen, const TierRules& rules)
{
    if (!record)
        return std::nullopt;
    const std::optional<int> background = backgroundNumber(record->level(), count, chosen, rules);
    if (!background)
        return std::nullopt;
    std::string picture = std::string(Path_img) + "bg" + std::to_string(*background) + ".png";
    std::string icon = *background == 4 ? traitOriginalIconPath(*record) : traitIconPath(*record);
    return TraitBadge<Trait>{std::move(picture), std::move(icon), record};
}

} // namespace

std::optional<TraitBadge<JobRecord>> job_get_background_sf(
    const std::vector<JobRecord>& job, std::string_view jobId, int count, bool chosen)
{
    return badgeOf(jobId_get_data(job, jobId), count, chosen, ClassRules);
}

std::optional<TraitBadge<RaceRecord>> race_get_background_sf(
    const std::vector<RaceRecord>& race, std::string_view raceId, int count, bool chosen)
{
    return badgeOf(raceId_get_data(race, raceId), count, chosen, OriginRules);
}
