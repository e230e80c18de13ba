#include "gamedata/lookups.h"

#include "gamedata/split.h"

#include <optional>

namespace {

// The first record whose field equals the value exactly; a field holding nothing never matches.
template <class Record>
const Record* firstWith(const std::vector<Record>& list, std::string_view key, std::string_view value)
{
    for (const Record& record : list)
        if (record.text(key) == value)
            return &record;
    return nullptr;
}

// Why a champion is left out, or that one of its fields cannot be tested at all.
enum class Verdict { Selected, LeftOut, Untestable };

struct Conditions {
    std::string_view price, jobId, raceId, keyword;
};

// The class or origin test on one champion: whether the id is one of the field's ids.
Verdict judgeTrait(const ChessRecord& chess, std::string_view key, std::string_view id)
{
    const std::optional<std::string_view> ids = chess.text(key);
    if (!ids)
        return Verdict::Untestable;
    return containsId(*ids, id) ? Verdict::Selected : Verdict::LeftOut;
}

// The keyword test: the display name first, the title only when the name lacks the keyword.
Verdict judgeKeyword(const ChessRecord& chess, std::string_view keyword)
{
    for (const std::string_view key : {"displayName", "title"}) {
        const std::optional<std::string_view> value = chess.text(key);
        if (!value)
            return Verdict::Untestable;
        if (value->find(keyword) != std::string_view::npos)
            return Verdict::Selected;
    }
    return Verdict::LeftOut;
}

// The conditions in their fixed order; the first one that does not select the champion decides.
Verdict judge(const ChessRecord& chess, const Conditions& wanted)
{
    // A price that is not a text simply differs from the wanted one.
    if (wanted.price != "0" && chess.text("price") != wanted.price)
        return Verdict::LeftOut;
    if (wanted.jobId != "0")
        if (const Verdict v = judgeTrait(chess, "jobIds", wanted.jobId); v != Verdict::Selected)
            return v;
    if (wanted.raceId != "0")
        if (const Verdict v = judgeTrait(chess, "raceIds", wanted.raceId); v != Verdict::Selected)
            return v;
    if (!wanted.keyword.empty())
        return judgeKeyword(chess, wanted.keyword);
    return Verdict::Selected;
}

std::vector<const ChessRecord*> everyChampion(const std::vector<ChessRecord>& chess)
{
    std::vector<const ChessRecord*> all;
    all.reserve(chess.size());
    for (const ChessRecord& record : chess)
        all.push_back(&record);
    return all;
}

} // namespace

const ChessRecord* chessName_get_data(const std::vector<ChessRecord>& chess, std::string_view hero_name)
{
    return firstWith(chess, "displayName", hero_name);
}

const ChessRecord* chessId_get_data(const std::vector<ChessRecord>& chess, std::string_view hero_id)
{
    return firstWith(chess, "chessId", hero_id);
}

const EquipRecord* equipId_get_data(const std::vector<EquipRecord>& equip, std::string_view equip_id)
{
    return firstWith(equip, "equipId", equip_id);
}

const JobRecord* jobId_get_data(const std::vector<JobRecord>& job, std::string_view job_id)
{
    return firstWith(job, JobIdField::key, job_id);
}

const RaceRecord* raceId_get_data(const std::vector<RaceRecord>& race, std::string_view race_id)
{
    return firstWith(race, RaceIdField::key, race_id);
}

const JobRecord* jobName_get_data(const std::vector<JobRecord>& job, std::string_view job_name)
{
    return firstWith(job, "name", job_name);
}

const RaceRecord* raceName_get_data(const std::vector<RaceRecord>& race, std::string_view race_name)
{
    return firstWith(race, "name", race_name);
}

const EquipRecord* equip_get_dj_Data(
    const std::vector<EquipRecord>& equip, std::string_view first, std::string_view second)
{
    for (const EquipRecord& item : equip) {
        if (item.text("type") != "2")
            continue;
        const std::vector<std::string_view> parts = splitIds(item.formula());
        const bool matches =
            first == second
                // Same component twice: the second component is searched, not compared, and a
                // formula with a single component never matches.
                ? parts.size() >= 2 && parts[0] == first && parts[1].find(first) != std::string_view::npos
                : containsId(item.formula(), first) && containsId(item.formula(), second);
        if (matches)
            return &item;
    }
    return nullptr;
}

std::vector<const ChessRecord*> Hero_filter(const std::vector<ChessRecord>& chess, std::string_view price,
    std::string_view jobId, std::string_view raceId, std::string_view keyword)
{
    const Conditions wanted{price, jobId, raceId, keyword};
    if (price == "0" && jobId == "0" && raceId == "0" && keyword.empty())
        return everyChampion(chess);

    std::vector<const ChessRecord*> selected;
    for (const ChessRecord& record : chess) {
        switch (judge(record, wanted)) {
        case Verdict::Selected:
            selected.push_back(&record);
            break;
        case Verdict::LeftOut:
            break;
        case Verdict::Untestable:
            return everyChampion(chess);
        }
    }
    return selected;
}
