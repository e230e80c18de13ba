#pragma once
// The rich-text tooltips of champions, items and traits, built once when their widget is built.
// Record values go in unescaped, so markup in a description is rendered. An id that the
// catalogue lacks is left out of the text; a tooltip never fails.

#include "gamedata/records.h"

#include <QString>

// The champion tooltip: title and name, class and origin names, cost, ability.
QString tanChudataForm(
    const ChessRecord& chess, const std::vector<JobRecord>& job, const std::vector<RaceRecord>& race);

// The item tooltip of a combined item: its name, the pictures of its first two components, its
// effect.
QString tanChu_EquipData(const std::vector<EquipRecord>& equip, const EquipRecord& item);

// The trait tooltip: the description, then the level text.
QString traitTooltip(const JobRecord& trait);
QString traitTooltip(const RaceRecord& trait);

// A trait's tiers as one text: every entry quoted as '2': 'effect', braces removed and every
// comma, the separators' and the descriptions' alike, made a line break.
QString levelText(const std::vector<TraitLevel>& level);
