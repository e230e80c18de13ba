#pragma once
// The official lineups of the offline mirror: the list object, one name object per lineup and one
// guide object per lineup, all checked against the invented catalogue.

#include "catalogue.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace sample {

// One lineup as the mirror publishes it.
struct LineupDocuments {
    std::string key; // member key in the list object; addresses the name script
    std::string lineId; // addresses the guide script
    std::string lineName;
    nlohmann::ordered_json summary; // the list member: season, edition, quality, pub_time, sortID, line_id, extend
    nlohmann::ordered_json nameObject;
    nlohmann::ordered_json guide;
};

// All lineups in the order of the list object; throws std::logic_error when a guide names a
// champion, item or trait that the catalogue lacks, or breaks a board or chosen-champion rule.
std::vector<LineupDocuments> sampleLineups(const SampleCatalogue& catalogue);

// The lineups `scale` times over: copy k (from 2) of a lineup has its key and line id advanced by
// 1000 times k - 1 and the k appended to its name; its guide is the original's, so it names the
// same champions.
std::vector<LineupDocuments> scaledLineups(const std::vector<LineupDocuments>& lineups, int scale);

// The list object: members keyed by lineup key, in the order of `lineups`.
nlohmann::ordered_json lineupListObject(const std::vector<LineupDocuments>& lineups);

// Request paths on the site host.
std::string lineupListPath();
std::string lineupNamePath(const std::string& key);
std::string lineupGuidePath(const std::string& lineId);

} // namespace sample
