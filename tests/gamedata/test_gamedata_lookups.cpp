// Lookups by id and name, the recipe lookup, the champion filter and id splitting.

#include "gamedata/lookups.h"
#include "gamedata/split.h"

#include "feed_fixtures.h"

#include <optional>

namespace {

using json = nlohmann::ordered_json;

ChessRecord champion(json overrides)
{
    return ChessRecord(feedElement(ChessRecord::keys, overrides));
}

EquipRecord item(std::string_view id, json type, json formula)
{
    return EquipRecord(feedElement(EquipRecord::keys, {{"equipId", id}, {"type", type}, {"formula", formula}}));
}

// The position of the record in its list, or nothing for nullptr.
template <class Record>
std::optional<size_t> indexOf(const std::vector<Record>& list, const Record* found)
{
    if (!found)
        return std::nullopt;
    return static_cast<size_t>(found - list.data());
}

template <class Record>
std::vector<size_t> indexesOf(const std::vector<Record>& list, const std::vector<const Record*>& found)
{
    std::vector<size_t> indexes;
    for (const Record* record : found)
        indexes.push_back(*indexOf(list, record));
    return indexes;
}

TEST(ChampionLookups, FindTheFirstExactMatchInFeedOrder)
{
    const std::vector<ChessRecord> chess = {
        champion({{"chessId", "7"}, {"displayName", "亚索"}}),
        champion({{"chessId", "07"}, {"displayName", "亚索"}}),
        champion({{"chessId", "8"}, {"displayName", "Ahri"}}),
        champion({{"chessId", nullptr}, {"displayName", nullptr}}),
        champion({{"chessId", ""}, {"displayName", ""}}),
    };
    struct Case {
        const char* what;
        const ChessRecord* (*lookup)(const std::vector<ChessRecord>&, std::string_view);
        std::string_view argument;
        std::optional<size_t> expected;
    };
    const Case cases[] = {
        {"duplicate name: the earlier record", chessName_get_data, "亚索", 0},
        {"name differs by case", chessName_get_data, "ahri", std::nullopt},
        {"name with a trailing blank", chessName_get_data, "Ahri ", std::nullopt},
        {"empty name: only a record whose name is the empty text", chessName_get_data, "", 4},
        {"id", chessId_get_data, "8", 2},
        {"leading zero counts", chessId_get_data, "07", 1},
        {"id with a leading blank", chessId_get_data, " 7", std::nullopt},
        {"id is compared with chessId, not with the name", chessId_get_data, "Ahri", std::nullopt},
        {"empty id: null never equals the empty text", chessId_get_data, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(indexOf(chess, c.lookup(chess, c.argument)), c.expected);
    }
}

TEST(ChampionLookups, EmptyListFindsNothing)
{
    EXPECT_EQ(chessName_get_data({}, "亚索"), nullptr);
    EXPECT_EQ(chessId_get_data({}, "1"), nullptr);
    EXPECT_EQ(equipId_get_data({}, "301"), nullptr);
    EXPECT_EQ(jobId_get_data({}, "1"), nullptr);
    EXPECT_EQ(raceName_get_data({}, "星神"), nullptr);
}

TEST(TraitAndItemLookups, CompareTheirOwnField)
{
    const std::vector<JobRecord> job = {
        JobRecord(feedElement(JobRecord::keys, {{"jobId", "1"}, {"name", "斗士"}})),
        JobRecord(feedElement(JobRecord::keys, {{"jobId", "2"}, {"name", "1"}})),
        JobRecord(feedElement(JobRecord::keys, {{"jobId", "3"}, {"name", "斗士"}})),
    };
    const std::vector<RaceRecord> race = {
        RaceRecord(feedElement(RaceRecord::keys, {{"raceId", "5"}, {"name", "星神"}})),
        RaceRecord(feedElement(RaceRecord::keys, {{"raceId", "6"}, {"name", "5"}})),
    };
    const std::vector<EquipRecord> equip = {item("301", "1", ""), item("3010", "1", ""), item("301", "1", "x")};

    EXPECT_EQ(indexOf(job, jobId_get_data(job, "1")), 0u);
    EXPECT_EQ(indexOf(job, jobId_get_data(job, "2")), 1u);
    EXPECT_EQ(indexOf(job, jobName_get_data(job, "1")), 1u);
    EXPECT_EQ(indexOf(job, jobName_get_data(job, "斗士")), 0u);
    EXPECT_EQ(jobName_get_data(job, "斗"), nullptr);
    EXPECT_EQ(indexOf(race, raceId_get_data(race, "5")), 0u);
    EXPECT_EQ(indexOf(race, raceName_get_data(race, "5")), 1u);
    EXPECT_EQ(raceId_get_data(race, "星神"), nullptr);
    EXPECT_EQ(indexOf(equip, equipId_get_data(equip, "301")), 0u);
    EXPECT_EQ(indexOf(equip, equipId_get_data(equip, "3010")), 1u);
    EXPECT_EQ(equipId_get_data(equip, "30"), nullptr);
}

TEST(RecipeLookup, FindsTheCombinedItemOfTwoComponents)
{
    const std::vector<EquipRecord> equip = {
        item("301", "1", ""), // a base component
        item("400", "2", "302,301"), // listed in the other order
        item("409", "2", "301,302"), // same pair again: never reached
        item("401", "2", "301,301"), // the same component twice
        item("402", "1", "303,304"), // fits, but is not a combined item
        item("403", "2", "305,3055"), // the second component is searched, not compared
        item("404", "2", "306"), // a single component
        item("405", 2, "307,308"), // type is not the text "2"
        item("406", "2", "307,308"),
        item("407", "2", "309,3010"),
        item("408", nullptr, "303,304"),
    };
    struct Case {
        std::string_view first, second;
        std::optional<size_t> expected;
    };
    const Case cases[] = {
        {"301", "302", 1},
        {"302", "301", 1},
        {"301", "301", 3}, // items made of 301 and 302 do not match a pair of 301
        {"303", "304", std::nullopt},
        {"305", "305", 5},
        {"306", "306", std::nullopt},
        {"307", "308", 8},
        {"308", "307", 8},
        {"309", "301", std::nullopt}, // membership is exact: 301 is not 3010
        {"309", "3010", 9},
        {"30", "302", std::nullopt},
        {"302", "302", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "+" + std::string(c.second));
        EXPECT_EQ(indexOf(equip, equip_get_dj_Data(equip, c.first, c.second)), c.expected);
    }
}

TEST(HeroFilter, SelectsByEveryActiveConditionInInputOrder)
{
    const std::vector<ChessRecord> chess = {
        champion(
            {{"displayName", "亚索"}, {"title", "疾风剑豪"}, {"price", "1"}, {"jobIds", "11,3"}, {"raceIds", "2"}}),
        champion({{"displayName", "剑圣"}, {"title", "无极剑圣"}, {"price", "2"}, {"jobIds", "1"}, {"raceIds", "2,5"}}),
        champion(
            {{"displayName", "盖伦"}, {"title", "德玛西亚之力"}, {"price", "1"}, {"jobIds", "3"}, {"raceIds", "5"}}),
        champion({{"displayName", "Ahri"}, {"title", "the Nine-Tailed Fox"}, {"price", "4"}, {"jobIds", "6"},
            {"raceIds", ""}}),
    };
    struct Case {
        const char* what;
        std::string_view price, jobId, raceId, keyword;
        std::vector<size_t> expected;
    };
    const Case cases[] = {
        {"no active condition", "0", "0", "0", "", {0, 1, 2, 3}},
        {"price", "1", "0", "0", "", {0, 2}},
        {"price is compared as text", "01", "0", "0", "", {}},
        {"class id 1 is not a member of 11,3", "0", "1", "0", "", {1}},
        {"class id as the second member", "0", "3", "0", "", {0, 2}},
        {"origin", "0", "0", "5", "", {1, 2}},
        {"empty origin id matches an empty field", "0", "0", "", "", {3}},
        {"keyword in the name or in the title", "0", "0", "0", "剑", {0, 1}},
        {"keyword only in a title", "0", "0", "0", "德玛", {2}},
        {"keyword in a title, price not matching", "2", "0", "0", "德玛", {}},
        {"keyword and price together", "2", "0", "0", "剑", {1}},
        {"keyword is case-sensitive", "0", "0", "0", "ahri", {}},
        {"keyword", "0", "0", "0", "Ahri", {3}},
        {"all four", "1", "3", "5", "盖", {2}},
        {"nothing matches", "5", "0", "0", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(indexesOf(chess, Hero_filter(chess, c.price, c.jobId, c.raceId, c.keyword)), c.expected);
    }
}

TEST(HeroFilter, DefaultsSelectEveryChampion)
{
    const std::vector<ChessRecord> chess = {champion({{"price", "3"}}), champion({{"jobIds", nullptr}})};
    EXPECT_EQ(indexesOf(chess, Hero_filter(chess)), (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(Hero_filter({}).empty());
}

TEST(HeroFilter, FieldThatIsNotATextGivesTheWholeListOnlyWhenReached)
{
    const std::vector<ChessRecord> chess = {
        champion({{"displayName", "剑圣"}, {"title", "无极剑圣"}, {"price", "2"}, {"jobIds", "1"}, {"raceIds", "5"}}),
        champion({{"displayName", "莫甘娜"}, {"title", nullptr}, {"price", "5"}, {"jobIds", nullptr}, {"raceIds", 5}}),
        champion({{"displayName", nullptr}, {"title", "皮城女警"}, {"price", 3}, {"jobIds", "1"}, {"raceIds", "5"}}),
    };
    struct Case {
        const char* what;
        std::string_view price, jobId, raceId, keyword;
        std::vector<size_t> expected;
    };
    const Case cases[] = {
        {"class test reaches a null jobIds", "0", "1", "0", "", {0, 1, 2}},
        {"price fails first, so the null jobIds is never reached", "2", "1", "0", "", {0}},
        {"price matches, so the null jobIds is reached", "5", "1", "0", "", {0, 1, 2}},
        {"origin test reaches a number", "2", "0", "5", "", {0}},
        {"origin test reaches a number", "5", "0", "5", "", {0, 1, 2}},
        {"a price that is not a text just differs", "3", "0", "0", "", {}},
        {"keyword test reaches a null display name", "0", "0", "0", "剑", {0, 1, 2}},
        {"keyword in the name: the null title is not looked at", "5", "0", "0", "莫", {1}},
        {"keyword not in the name: the null title is reached", "5", "0", "0", "剑", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(indexesOf(chess, Hero_filter(chess, c.price, c.jobId, c.raceId, c.keyword)), c.expected);
    }
}

TEST(SplitIds, SplitsAtEveryComma)
{
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(splitIds("1,5"), (Pieces{"1", "5"}));
    EXPECT_EQ(splitIds(""), (Pieces{""}));
    EXPECT_EQ(splitIds(",1,"), (Pieces{"", "1", ""}));
    EXPECT_EQ(splitIds("301"), (Pieces{"301"}));
    EXPECT_TRUE(containsId("11,3", "3"));
    EXPECT_FALSE(containsId("11,3", "1"));
    EXPECT_TRUE(containsId("", ""));
}

} // namespace
