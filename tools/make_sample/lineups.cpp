#include "lineups.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

namespace sample {
namespace {

using Json = nlohmann::ordered_json;

// Which member is the lineup's chosen champion, and how its entry says so.
struct Chosen {
    enum class Kind { Absent, Null, Job, Race };
    Kind kind = Kind::Absent;
    std::string traitId;
};

Chosen nullChosen()
{
    return {Chosen::Kind::Null, ""};
}
Chosen chosenJob(std::string id)
{
    return {Chosen::Kind::Job, std::move(id)};
}
Chosen chosenRace(std::string id)
{
    return {Chosen::Kind::Race, std::move(id)};
}

struct MemberSpec {
    std::string heroId;
    std::string location;
    std::string items;
    Chosen chosen = {};
    Json extra = Json::object(); // further keys of the entry, which readers pass over
};

// One lineup; an optional guide field left as nothing is absent from the guide object.
struct LineupSpec {
    std::string key;
    std::string lineId;
    std::string sortId;
    std::string quality;
    std::string pubTime;
    std::string extend;
    std::string lineName;
    std::string guideName;
    std::string author;
    std::vector<MemberSpec> members;
    std::optional<Json> earlyHeros = std::nullopt;
    std::optional<Json> metaphaseHeros = std::nullopt;
    std::optional<Json> level3Heros = std::nullopt;
    std::optional<Json> heroReplace = std::nullopt;
    std::optional<Json> earlyChosenHeros = std::nullopt;
    std::optional<Json> replaceChosenHeros = std::nullopt;
    std::string earlyInfo;
    std::string dTime;
    std::optional<Json> equipmentInfo = std::nullopt;
    std::optional<Json> locationInfo = std::nullopt;
    std::optional<Json> enemyInfo = std::nullopt;
};

Json replacements(std::initializer_list<std::pair<const char*, const char*>> groups)
{
    Json list = Json::array();
    for (const auto& [heroes, alternatives] : groups)
        list.push_back({{"hero_id", heroes}, {"replace_heros", alternatives}});
    return list;
}

Json ids(std::initializer_list<const char*> list)
{
    return Json(list);
}

// The list object's order is not the sorted order: two lineups share a sort key (the later one in
// the sorted result must stay later), and "10" comes before "9".
std::vector<LineupSpec> lineupTable()
{
    return {
        {.key = "2002",
            .lineId = "2002",
            .sortId = "2",
            .quality = "S",
            .pubTime = "2020-10-08 10:00:00",
            .extend = "",
            .lineName = "赤焰宗师",
            .guideName = "赤焰宗师 焱帝天选",
            .author = "弈学社",
            .members = {{"55", "1,4", "314,350", chosenRace("4")}, {"32", "1,3", "311,360"},
                {"42", "1,5", "348", nullChosen()}, {"15", "2,4", ""}, {"23", "4,3", "329"}, {"4", "4,7", ""},
                {"29", "4,4", "330,343"}, {"44", "4,5", "322"}},
            .earlyHeros = "4,15,23",
            .metaphaseHeros = "32,29,42",
            .level3Heros = "15,23",
            .heroReplace = replacements({{"4", "24"}}),
            .earlyChosenHeros = "15",
            .replaceChosenHeros = "32",
            .earlyInfo = "前期焰翎、炎拳和焚心三个赤焰单位很容易凑齐，开局拿到炎拳就可以准备走这套阵容。",
            .dTime = "3-2升6级，4-1升7级搜怒焰和千机，4-5升8级找焱帝，有钱再升9级补震霆。",
            .equipmentInfo = "焱帝优先守誓之剑和坚岩护符，&amp;nbsp;怒焰需要疾风长刃和狂徒铠甲。",
            .locationInfo = "焱帝站前排中间吸收伤害，焚心和千机站后排，注意不要和对面刺客同侧。",
            .enemyInfo = "怕幽影刺客切后排，遇到刺客阵容时把千机放到角落。"},
        {.key = "2001",
            .lineId = "2001",
            .sortId = "1",
            .quality = "S",
            .pubTime = "2020-10-08 10:00:00",
            .extend = "热门",
            .lineName = "星川剑客",
            .guideName = "星川剑客 星陨主C",
            .author = "云顶研究所",
            .members = {{"43", "1,4", "311,318,361", chosenJob("7")}, {"34", "1,3", "314", nullChosen()},
                {"21", "1,5", ""}, {"17", "2,1", ""}, {"36", "4,2", "320,327"}, {"26", "4,5", "343"}, {"14", "4,6", ""},
                {"50", "4,4", "329,330"}},
            .earlyHeros = "3,14,21,9",
            .metaphaseHeros = "22,26,36,34",
            .level3Heros = ids({"14", "21"}),
            .heroReplace = replacements({{"17", "19"}, {"50", "29"}}),
            .earlyChosenHeros = "21",
            .replaceChosenHeros = "34,47",
            .earlyInfo = "前期用诺瓦、星弩、长戟和霜月组成星川与剑客的雏形，连胜优先，经济不足时可以适当连败。",
            .dTime = "2-1升4级，3-2升6级，4-1升7级搜星陨，4-5升8级找璇玑。",
            .equipmentInfo = "星陨优先疾风长刃和无尽锋刃，璇玑&amp;nbsp;需要灭世之冠和天启法典。",
            .locationInfo = "星陨站前排中间，璇玑站后排中间，<br>梦璃放在角落，避免被刺客切入。",
            .enemyInfo = "怕寒霜控制阵容，遇到冰皇时把星陨放在边路。"},
        {.key = "2004",
            .lineId = "2004",
            .sortId = "3",
            .quality = "A",
            .pubTime = "2020-10-08 12:00:00",
            .extend = "",
            .lineName = "幽影刺客",
            .guideName = "幽影刺客 无相天选",
            .author = "暗夜小分队",
            .members = {{"53", "4,4", "318,361", chosenJob("2")}, {"28", "4,3", "311,318"}, {"6", "4,5", ""},
                {"25", "4,2", "315"}, {"39", "4,6", "329"}, {"17", "1,4", ""}, {"47", "1,3", "319"},
                {"12", "1,5", "360", {}, {{"enemy_info", "前排被控制时与夜刃换位"}}}},
            .earlyHeros = "2,6,25",
            .metaphaseHeros = "28,17,47",
            .level3Heros = "2,6,25",
            .heroReplace = Json::array(),
            .earlyChosenHeros = "6",
            .replaceChosenHeros = "",
            .earlyInfo =
                "开局墨瞳、阿琳和疾风就能组成刺客，克制说明原本写在enemy_info里，本期并入这段文字：刺客怕守护者前排。",
            .dTime = "2-5升5级，3-2升6级搜魅影，4-2升8级找无相。",
            .equipmentInfo = "无相优先无尽锋刃和折戟之锋，魅影拿疾风长刃。",
            .locationInfo = "全员站后排等待跃入，石卫单独站前排拖住对面。"},
        {.key = "2003",
            .lineId = "2003",
            .sortId = "3",
            .quality = "A",
            .pubTime = "2020-10-08 12:00:00",
            .extend = "",
            .lineName = "寒霜秘术",
            .guideName = "寒霜秘术 雪姬控场",
            .author = "冰原观察员",
            .members = {{"49", "1,4", "360,356"}, {"38", "4,3", "320,328", chosenJob("4")}, {"16", "4,5", "341"},
                {"27", "4,4", "329,335"}, {"30", "4,6", "344"}, {"45", "4,2", "343"}, {"5", "2,3", ""},
                {"33", "1,3", "314"}},
            .earlyHeros = "5,16,7",
            .metaphaseHeros = "27,30,33",
            .level3Heros = ids({"5", "16"}),
            .heroReplace = replacements({{"33", "18"}}),
            .earlyChosenHeros = "16",
            .replaceChosenHeros = "5,27",
            .earlyInfo = "寒鸦和凝霜开局即可成型，秘术师的魔抗让前期对拼很稳。",
            .dTime = "3-1升6级，4-1升7级搜冰魄和望舒，4-5升8级找冰皇。",
            .equipmentInfo = "雪姬需要连珠快弩和游侠纹章，冰魄带灭世之冠。",
            .locationInfo = "冰皇站前排中间，雪姬和冰魄站后排两侧。",
            .enemyInfo = "克制近战阵容，怕神射手远程消耗。"},
        {.key = "2005",
            .lineId = "2005",
            .sortId = "4",
            .quality = "B",
            .pubTime = "2020-10-08 14:00:00",
            .extend = "",
            .lineName = "天机法师",
            .guideName = "天机法师 璇玑九人口",
            .author = "云顶研究所",
            .members = {{"50", "4,4", "329,338,330", chosenRace("7")}, {"29", "4,3", "343"}, {"7", "4,5", ""},
                {"18", "1,4", "314"}, {"40", "1,3", "360,348"}, {"3", "4,2", ""}, {"23", "4,6", "335"},
                {"35", "2,4", "312"}, {"27", "4,7", "329"}},
            .earlyHeros = "7,3,18,13",
            .metaphaseHeros = "29,23,35",
            .level3Heros = ids({"7", "18", "3"}),
            .heroReplace = replacements({{"35", "13"}, {"27", "39"}}),
            .earlyChosenHeros = "18",
            .replaceChosenHeros = "29",
            .earlyInfo = "前期巧工、诺瓦和铁轮过渡，法师人口不够时可以用灵火补位。",
            .dTime = "3-2升6级，4-1升7级，5-1升8级找璇玑，后期升9级凑满法师。",
            .equipmentInfo = "璇玑带灭世之冠、法师纹章和天启法典，&amp;nbsp;钢擎带狂徒铠甲。",
            .locationInfo = "钢擎和铁轮站前排，法师全部站后排，璇玑放在中间。",
            .enemyInfo = "怕离子火花和刺客，遇到刺客阵容时让钢擎站到后排保护。"},
        {.key = "2006",
            .lineId = "2006",
            .sortId = "5",
            .quality = "A",
            .pubTime = "2020-10-08 14:00:00",
            .extend = "",
            .lineName = "龙裔守护",
            .guideName = "龙裔守护 苍龙独行",
            .author = "龙门客栈",
            .members = {{"51", "4,4", "329,330", chosenRace("8")}, {"42", "1,4", "350,314"}, {"35", "4,3", "329"},
                {"24", "4,5", "320"}, {"8", "1,3", ""}, {"33", "1,5", "348"}, {"18", "2,4", ""}, {"55", "1,2", "351"}},
            .earlyHeros = "8,24,1",
            .metaphaseHeros = "35,42,33",
            .level3Heros = "8,24",
            .heroReplace = replacements({{"55", "20"}}),
            .earlyChosenHeros = "8",
            .replaceChosenHeros = "35",
            .earlyInfo = "赫刃和鳞弓前期就能激活龙裔的额外生命值，守护者给足前排护甲。",
            .dTime = "3-2升6级，4-2升8级找苍龙和炎龙。",
            .equipmentInfo = "苍龙需要灭世之冠和天启法典，炎龙带坚岩护符。",
            .locationInfo = "苍龙单独站后排角落，保证独行者效果，其余单位站前排。",
            .enemyInfo = "克制法师阵容，怕沉默法冠打断苍龙施法。"},
        {.key = "2108",
            .lineId = "2008",
            .sortId = "7",
            .quality = "S",
            .pubTime = "2020-10-09 09:00:00",
            .extend = "新",
            .lineName = "月华游侠",
            .guideName = "月华游侠 银弦主C",
            .author = "月下听风",
            .members = {{"41", "4,4", "320,318,312", chosenRace("9")}, {"38", "4,3", "327"}, {"30", "4,5", "344"},
                {"52", "4,6", "329,343"}, {"19", "1,4", "311"}, {"9", "1,3", ""}, {"22", "4,2", "328"},
                {"33", "1,5", "314,350"}},
            .earlyHeros = "9,5,19",
            .metaphaseHeros = "22,30,36",
            .level3Heros = "9,19,22",
            .heroReplace = replacements({{"36", "22"}}),
            .earlyChosenHeros = "19",
            .replaceChosenHeros = "38",
            .earlyInfo = "霜月、寒鸦和月舞前期组成游侠与月华，月华的治疗让前期血量很健康。",
            .dTime = "3-2升6级，4-1升7级搜银弦，4-5升8级找嫦曦。",
            .equipmentInfo = "银弦优先连珠快弩和无尽锋刃，嫦曦带灭世之冠。",
            .locationInfo = "银弦和嫦曦站后排中间，月舞和霜月站前排吸引火力。",
            .enemyInfo = "怕冰心圣铠降低攻速，对面有冰心时优先打掉携带者。"},
        {.key = "2007",
            .lineId = "2007",
            .sortId = "6",
            .quality = "B",
            .pubTime = "2020-10-09 09:00:00",
            .extend = "",
            .lineName = "雷鸣神射",
            .guideName = "雷鸣神射 霆王天选",
            .author = "弈学社",
            .members = {{"54", "4,4", "320,318,361", chosenJob("6")}, {"31", "4,3", "322,327"}, {"44", "4,5", "329"},
                {"46", "4,2", "311"}, {"20", "1,4", "360"}, {"10", "1,3", ""}, {"14", "4,6", ""}, {"40", "1,5", "348"}},
            .earlyHeros = "10,4,20,14",
            .level3Heros = ids({"10", "20", "14"}),
            .earlyChosenHeros = "20",
            .replaceChosenHeros = "31,41",
            .earlyInfo = "鸣雷、霆锤和星弩组成前期雷鸣神射，连败攒经济也可以。",
            .dTime = "4-1升7级，4-5升8级搜霆王和震霆。",
            .equipmentInfo = "霆王带连珠快弩、无尽锋刃和折戟之锋，雷羽带震荡之弦。",
            .locationInfo = "神射手站后排一字排开，霆锤和钢擎站前排。",
            .enemyInfo = "克制前排厚的阵容，怕刺客跳后排。"},
        {.key = "2010",
            .lineId = "2010",
            .sortId = "10",
            .quality = "B",
            .pubTime = "2020-10-09 11:00:00",
            .extend = "",
            .lineName = "浪客剑豪",
            .guideName = "浪客剑豪 无锋天选",
            .author = "江湖百晓生",
            .members = {{"37", "1,4", "311,318", chosenRace("12")}, {"47", "1,3", "361,363"}, {"11", "1,5", ""},
                {"25", "2,3", ""}, {"21", "1,2", "314"}, {"43", "2,4", "311"}, {"19", "1,6", ""}, {"44", "4,4", "329"}},
            .earlyHeros = "11,25,21",
            .metaphaseHeros = "37,19,43",
            .level3Heros = "11,25",
            .heroReplace = replacements({{"44", "29"}}),
            .replaceChosenHeros = "11",
            .earlyInfo = "孤舟和疾风开局组成浪客，胜利后的金币让经济领先。",
            .dTime = "2-1升4级，3-2升6级，4-1升7级找流云，4-5升8级找星陨。",
            .equipmentInfo = "无锋带疾风长刃和无尽锋刃，流云带折戟之锋和窃贼手套。",
            .enemyInfo = "剑客叠满攻速后克制后排脆皮，怕寒霜冰冻。"},
        {.key = "2011",
            .lineId = "2011",
            .sortId = "9",
            .quality = "A",
            .pubTime = "2020-10-09 11:00:00",
            .extend = "",
            .lineName = "玄甲斗士",
            .guideName = "玄甲斗士 铁弦天选",
            .author = "铁壁营",
            .members = {{"46", "4,4", "320,318,361", chosenRace("1")}, {"12", "1,3", ""}, {"1", "1,5", ""},
                {"33", "1,4", "348,350"}, {"21", "2,2", "311"}, {"32", "1,2", "360"}, {"40", "1,6", "314"},
                {"49", "2,4", "356"}},
            .earlyHeros = "1,12,8,10",
            .metaphaseHeros = "33,21,32",
            .level3Heros = ids({"1", "12"}),
            .heroReplace = replacements({{"49", "8"}}),
            .earlyChosenHeros = "12",
            .replaceChosenHeros = "33",
            .earlyInfo = "岩铠和石卫开局就是双玄甲，斗士的生命值让前期连胜很轻松。",
            .dTime = "3-2升6级，4-1升7级搜铁弦，4-5升8级找冰皇。",
            .equipmentInfo = "铁弦需要连珠快弩、无尽锋刃和折戟之锋，&amp;nbsp;重岳带荆棘背心。",
            .locationInfo = "铁弦站后排角落，玄甲和斗士把前排站满。",
            .enemyInfo = "克制刺客阵容，怕法师的范围伤害。"},
        {.key = "2009",
            .lineId = "2009",
            .sortId = "8",
            .quality = "A",
            .pubTime = "2020-10-09 13:00:00",
            .extend = "",
            .lineName = "灵狐秘术",
            .guideName = "灵狐秘术 九尾天选",
            .author = "狐说八道",
            .members = {{"45", "4,4", "329,330", chosenJob("8")}, {"34", "1,4", "311,361"}, {"13", "4,3", "335"},
                {"2", "2,3", ""}, {"22", "4,5", "320"}, {"26", "4,6", "343"}, {"16", "4,2", ""}, {"33", "1,3", "314"}},
            .earlyHeros = "2,13,7",
            .metaphaseHeros = "22,34,16",
            .level3Heros = ids({"2", "13"}),
            .heroReplace = replacements({{"16", "7"}, {"33", "1"}}),
            .earlyChosenHeros = "13",
            .replaceChosenHeros = "2,34",
            .earlyInfo = "阿琳和灵火开局组成灵狐，被标记的敌人承受更多伤害。",
            .dTime = "3-2升6级，4-2升8级找九尾。",
            .equipmentInfo = "九尾带灭世之冠和天启法典，绯樱带疾风长刃和折戟之锋。",
            .locationInfo = "九尾站后排中间，绯樱和重岳站前排。",
            .enemyInfo = "克制单核阵容，怕龙牙高魔抗的前排。"},
        {.key = "2012",
            .lineId = "2012",
            .sortId = "11",
            .quality = "B",
            .pubTime = "2020-10-09 13:00:00",
            .extend = "",
            .lineName = "孤星帝王",
            .guideName = "孤星帝王 宗师七人口",
            .author = "江湖百晓生",
            .members = {{"48", "4,4", ""}, {"29", "4,3", "343", chosenJob("9")}, {"15", "2,4", "311"},
                {"44", "4,5", "329"}, {"55", "1,4", "350"}, {"54", "4,2", "320"}, {"33", "1,3", "314"}},
            .earlyHeros = "15,7,18",
            .metaphaseHeros = "29,44",
            .heroReplace = replacements({{"48", "51"}}),
            .earlyChosenHeros = "15",
            .earlyInfo = "前期炎拳过渡，等到孤皇出现之前保住血量。",
            .dTime = "4-1升7级，5-1升8级搜孤皇，满足孤星的站位要求。",
            .locationInfo = "孤皇周围不能有友军，单独站在后排角落。",
            .enemyInfo = "克制站位密集的阵容，怕刺客切入。"},
        {.key = "2014",
            .lineId = "2014",
            .sortId = "13",
            .quality = "S",
            .pubTime = "2020-10-09 15:00:00",
            .extend = "热门",
            .lineName = "幽影法师",
            .guideName = "幽影法师 夜魇九人口",
            .author = "暗夜小分队",
            .members = {{"39", "4,4", "329,330,343", chosenRace("6")}, {"27", "4,3", "335"}, {"23", "4,5", "329"},
                {"3", "4,2", ""}, {"6", "2,4", ""}, {"17", "1,4", "311"}, {"33", "1,3", "314,350"},
                {"42", "1,5", "348"}, {"53", "4,6", "318"}},
            .earlyHeros = "3,6,13,23",
            .metaphaseHeros = "27,39,17",
            .level3Heros = ids({"3", "23"}),
            .heroReplace = replacements({{"53", "28"}}),
            .earlyChosenHeros = "23",
            .replaceChosenHeros = "27,35",
            .earlyInfo = "诺瓦、墨瞳和焚心前期凑出法师与幽影，血量健康时再转正。",
            .dTime = "3-2升6级，4-1升7级搜夜魇，4-5升8级，5-1升9级找无相。",
            .equipmentInfo = "夜魇带灭世之冠、天启法典和沉默法冠，冰魄带炼狱之火。",
            .locationInfo = "法师站后排，重岳和炎龙站前排，<br>无相放在后排边角等待隐身。",
            .enemyInfo = "克制前排薄弱的阵容，怕离子火花。"},
        {.key = "2013",
            .lineId = "2013",
            .sortId = "12",
            .quality = "A",
            .pubTime = "2020-10-09 15:00:00",
            .extend = "",
            .lineName = "星川游侠",
            .guideName = "星川游侠 逐星天选",
            .author = "月下听风",
            .members = {{"36", "4,4", "320,327,318", chosenJob("4")}, {"22", "4,3", "328"}, {"9", "4,5", ""},
                {"38", "4,2", "341"}, {"14", "4,6", ""}, {"43", "1,4", "311,314"}, {"5", "1,3", ""},
                {"18", "1,5", "348"}},
            .earlyHeros = "5,9,14",
            .metaphaseHeros = "22,36,38",
            .level3Heros = "5,9,14",
            .heroReplace = replacements({{"18", "1"}, {"43", "26"}}),
            .earlyChosenHeros = "9",
            .replaceChosenHeros = "22,38",
            .earlyInfo = "寒鸦、霜月和星弩三个一费卡前期就能组成游侠与星川。",
            .dTime = "3-1升6级慢搜三星霜月和寒鸦，4-2升8级找星陨。",
            .equipmentInfo = "逐星带连珠快弩、穿云箭和无尽锋刃。",
            .locationInfo = "游侠站后排，星陨和铁轮站前排保护。",
            .enemyInfo = "克制慢节奏阵容，怕冰心圣铠。"},
    };
}

class GuideChecker {
public:
    GuideChecker(const SampleCatalogue& catalogue, const LineupSpec& lineup) : m_catalogue(catalogue), m_lineup(lineup)
    {
    }

    void run() const
    {
        require(m_lineup.members.size() >= 7 && m_lineup.members.size() <= 9, "7 to 9 members");
        std::set<std::string> squares;
        int chosenCount = 0;
        for (const MemberSpec& member : m_lineup.members) {
            requireChampion(member.heroId);
            requireSquare(member.location);
            require(squares.insert(member.location).second, "two members on " + member.location);
            if (!member.items.empty())
                for (const std::string& id : splitIds(member.items))
                    requireCombinedItem(id);
            if (member.chosen.kind == Chosen::Kind::Job || member.chosen.kind == Chosen::Kind::Race) {
                ++chosenCount;
                const ChampionSpec& champion = *m_catalogue.champion(member.heroId);
                const auto& traits = member.chosen.kind == Chosen::Kind::Job ? champion.jobIds : champion.raceIds;
                require(std::count(traits.begin(), traits.end(), member.chosen.traitId) == 1,
                    "chosen trait " + member.chosen.traitId + " is not one of " + member.heroId);
            }
        }
        require(chosenCount == 1, "exactly one chosen champion");
        for (const auto* field : {&m_lineup.earlyHeros, &m_lineup.metaphaseHeros, &m_lineup.level3Heros,
                 &m_lineup.earlyChosenHeros, &m_lineup.replaceChosenHeros})
            if (*field)
                requireChampionList(**field);
        if (m_lineup.heroReplace)
            for (const Json& group : *m_lineup.heroReplace) {
                requireChampionList(group["hero_id"]);
                requireChampionList(group["replace_heros"]);
            }
    }

private:
    void require(bool condition, const std::string& what) const
    {
        if (!condition)
            throw std::logic_error("sample lineup " + m_lineup.key + ": " + what);
    }

    void requireChampion(const std::string& id) const
    {
        require(m_catalogue.champion(id) != nullptr, "unknown champion " + id);
    }

    // A list of ids as a text joined by "," or as an array of texts; the empty text names nobody.
    void requireChampionList(const Json& value) const
    {
        if (value.is_array()) {
            for (const Json& id : value)
                requireChampion(id.get<std::string>());
        } else if (const std::string text = value.get<std::string>(); !text.empty()) {
            for (const std::string& id : splitIds(text))
                requireChampion(id);
        }
    }

    void requireCombinedItem(const std::string& id) const
    {
        const ItemSpec* item = m_catalogue.item(id);
        require(item != nullptr && item->type == "2" && !isExcludedItemId(id), "not a live combined item: " + id);
    }

    void requireSquare(const std::string& location) const
    {
        const std::vector<std::string> parts = splitIds(location);
        require(parts.size() == 2 && parts[0].size() == 1 && parts[1].size() == 1 && parts[0][0] >= '1' &&
                    parts[0][0] <= '4' && parts[1][0] >= '1' && parts[1][0] <= '7',
            "square outside the board: " + location);
    }

    const SampleCatalogue& m_catalogue;
    const LineupSpec& m_lineup;
};

Json memberEntry(const MemberSpec& member)
{
    Json entry = {{"hero_id", member.heroId}, {"location", member.location}, {"equipment_id", member.items}};
    switch (member.chosen.kind) {
    case Chosen::Kind::Absent:
        break;
    case Chosen::Kind::Null:
        entry["isChosenHero"] = nullptr;
        break;
    case Chosen::Kind::Job:
        entry["isChosenHero"] = {{"job", member.chosen.traitId}};
        break;
    case Chosen::Kind::Race:
        entry["isChosenHero"] = {{"race", member.chosen.traitId}};
        break;
    }
    entry.update(member.extra);
    return entry;
}

Json guideObject(const LineupSpec& lineup)
{
    Json members = Json::array();
    for (const MemberSpec& member : lineup.members)
        members.push_back(memberEntry(member));

    Json guide = {{"lineup_name", lineup.guideName}, {"author_name", lineup.author}, {"hero_location", members}};
    auto putOptional = [&](const char* key, const std::optional<Json>& value) {
        if (value)
            guide[key] = *value;
    };
    putOptional("early_heros", lineup.earlyHeros);
    putOptional("metaphase_heros", lineup.metaphaseHeros);
    putOptional("level_3_heros", lineup.level3Heros);
    putOptional("hero_replace", lineup.heroReplace);
    putOptional("early_chosen_heros", lineup.earlyChosenHeros);
    putOptional("replace_chosen_heros", lineup.replaceChosenHeros);
    guide["early_info"] = lineup.earlyInfo;
    guide["d_time"] = lineup.dTime;
    putOptional("equipment_info", lineup.equipmentInfo);
    putOptional("location_info", lineup.locationInfo);
    putOptional("enemy_info", lineup.enemyInfo);
    guide["_time"] = lineup.pubTime;
    return guide;
}

} // namespace

std::vector<LineupDocuments> sampleLineups(const SampleCatalogue& catalogue)
{
    std::vector<LineupDocuments> out;
    std::set<std::string> keys, lineIds;
    for (const LineupSpec& lineup : lineupTable()) {
        GuideChecker(catalogue, lineup).run();
        if (!keys.insert(lineup.key).second || !lineIds.insert(lineup.lineId).second)
            throw std::logic_error("sample lineup " + lineup.key + ": key or line id twice");
        const Json summary = {
            {"season", "s4"},
            {"edition", "10.19"},
            {"quality", lineup.quality},
            {"pub_time", lineup.pubTime},
            {"sortID", lineup.sortId},
            {"line_id", lineup.lineId},
            {"extend", lineup.extend},
        };
        out.push_back({lineup.key, lineup.lineId, lineup.lineName, summary,
            Json{{"line_id", lineup.lineId}, {"line_name", lineup.lineName}}, guideObject(lineup)});
    }
    return out;
}

std::vector<LineupDocuments> scaledLineups(const std::vector<LineupDocuments>& lineups, int scale)
{
    std::vector<LineupDocuments> out = lineups;
    std::set<std::string> keys, lineIds;
    for (const LineupDocuments& lineup : lineups) {
        keys.insert(lineup.key);
        lineIds.insert(lineup.lineId);
    }
    for (int copy = 2; copy <= scale; ++copy)
        for (LineupDocuments lineup : lineups) {
            const int step = 1000 * (copy - 1);
            lineup.key = std::to_string(std::stoi(lineup.key) + step);
            lineup.lineId = std::to_string(std::stoi(lineup.lineId) + step);
            lineup.lineName += std::to_string(copy);
            if (!keys.insert(lineup.key).second || !lineIds.insert(lineup.lineId).second)
                throw std::logic_error("scaled sample lineup " + lineup.key + ": key or line id twice");
            lineup.summary["line_id"] = lineup.lineId;
            lineup.nameObject = Json{{"line_id", lineup.lineId}, {"line_name", lineup.lineName}};
            out.push_back(std::move(lineup));
        }
    return out;
}

Json lineupListObject(const std::vector<LineupDocuments>& lineups)
{
    Json list = Json::object();
    for (const LineupDocuments& lineup : lineups)
        list[lineup.key] = lineup.summary;
    return list;
}

std::string lineupListPath()
{
    return "/act/AutoCMS/publish/LOLAct/TFTlinelist_set4/TFTlinelist_set4.js";
}

std::string lineupNamePath(const std::string& key)
{
    return "/act/AutoCMS/publish/LOLAct/TFTLineup_set4/TFTLineup_set4_" + key + ".js";
}

std::string lineupGuidePath(const std::string& lineId)
{
    return "/act/a2016Activity/data/ProdDetail_66_" + lineId + ".js";
}

} // namespace sample
