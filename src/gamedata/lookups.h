#pragma once
// Finding catalogue records by id or name, the recipe lookup and the champion filter. Every
// lookup scans its list from the start and returns the first exact text match, or nullptr; the
// pointers refer into the list passed in.

#include "gamedata/records.h"

#include <string_view>
#include <vector>

const ChessRecord* chessName_get_data(const std::vector<ChessRecord>& chess, std::string_view hero_name);
const ChessRecord* chessId_get_data(const std::vector<ChessRecord>& chess, std::string_view hero_id);
const EquipRecord* equipId_get_data(const std::vector<EquipRecord>& equip, std::string_view equip_id);
const JobRecord* jobId_get_data(const std::vector<JobRecord>& job, std::string_view job_id);
const RaceRecord* raceId_get_data(const std::vector<RaceRecord>& race, std::string_view race_id);
const JobRecord* jobName_get_data(const std::vector<JobRecord>& job, std::string_view job_name);
const RaceRecord* raceName_get_data(const std::vector<RaceRecord>& race, std::string_view race_name);

// The combined item (type "2") made of the two components, in either order, or nullptr.
const EquipRecord* equip_get_dj_Data(
    const std::vector<EquipRecord>& equip, std::string_view first, std::string_view second);

// The champions that meet every active condition, in input order. A condition is active when
// its value is not "0" ("" for the keyword). With no active condition, or when a test reaches a
// class, origin, name or title field that is not a text, every champion is returned.
std::vector<const ChessRecord*> Hero_filter(const std::vector<ChessRecord>& chess, std::string_view price = "0",
    std::string_view jobId = "0", std::string_view raceId = "0", std::string_view keyword = "");
