// The lineup list, names and guides against a real loopback server, and the lineup sort.

#include "gamedata/feed_error.h"
#include "gamedata/tft.h"

#include "mirror_server.h"
#include "feed_fixtures.h"

#include <algorithm>

namespace {

using json = nlohmann::ordered_json;

constexpr char ListPath[] = "/act/AutoCMS/publish/LOLAct/TFTlinelist_set4/TFTlinelist_set4.js";
constexpr char NamePath[] = "/act/AutoCMS/publish/LOLAct/TFTLineup_set4/TFTLineup_set4_";
constexpr char GuidePath[] = "/act/a2016Activity/data/ProdDetail_66_";

json lineup(const json& lineId, const json& sortId)
{
    return {{"season", "s4"}, {"edition", "10.19"}, {"quality", "S"}, {"pub_time", "2020-10-01"}, {"sortID", sortId},
        {"line_id", lineId}, {"extend", json::object()}};
}

std::string listScript(const json& list)
{
    return "/* lineups */define(function(){return " + list.dump() + ";});/* end */";
}

std::string nameScript(const json& name)
{
    return "define(function(){return " + name.dump() + ";});/*name*/";
}

// A guide as the site writes it: the guide object with single quotes, as the text of
// msg.detail.sProdDetail inside the script's variable.
std::string guideScriptOf(const std::string& lineId, const std::string& detail)
{
    const json wrapper = {
        {"status", 0}, {"msg", {{"detail", {{"sProdDetail", detail}}}, {"related", json::array({{{"id", 1}}})}}}};
    return "var ProdDetail_66_" + lineId + "=" + wrapper.dump() + ";\n/* served */";
}

std::string guideScript(const std::string& lineId, const json& guide)
{
    std::string detail = guide.dump();
    std::replace(detail.begin(), detail.end(), '"', '\'');
    return guideScriptOf(lineId, detail);
}

json completeGuide()
{
    return {
        {"lineup_name", "星神刺客"},
        {"author_name", "官方"},
        {"hero_location",
            json::array({
                {{"hero_id", "12"}, {"location", "1,3"}, {"equipment_id", "401,402"},
                    {"isChosenHero", {{"race", "5"}}}},
                {{"hero_id", "7"}, {"location", "4,7"}, {"equipment_id", ""}, {"isChosenHero", nullptr}},
                {{"hero_id", "9"}, {"location", "2,1"}, {"equipment_id", "405"}, {"isChosenHero", {{"job", "3"}}}},
                {{"hero_id", "3"}, {"location", "3,3"}, {"equipment_id", ""}},
            })},
        {"early_heros", "12,7"},
        {"metaphase_heros", "9,3"},
        {"level_3_heros", "12"},
        {"hero_replace", json::array({{{"hero_id", "12,7"}, {"replace_heros", "20"}}})},
        {"early_chosen_heros", "7"},
        {"replace_chosen_heros", "20,21"},
        {"early_info", "&lt;p&gt;前期过渡&lt;/p&gt;"},
        {"d_time", "6级搜牌"},
        {"equipment_info", "装备"},
        {"location_info", "站位"},
        {"enemy_info", "克制"},
        {"_time", "2020-10-01"},
    };
}

class LineupFeeds : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_server.start();
        m_tft = std::make_unique<TFT>(*m_http, m_server.baseUrl(), m_server.baseUrl());
    }
    void serve(const std::string& path, const std::string& body)
    {
        MirrorFault fault;
        fault.body = body;
        m_server.setFault(path, fault);
    }
    void serveName(const std::string& key, const json& name) { serve(NamePath + key + ".js", nameScript(name)); }
    void serveGuide(const std::string& lineId, const std::string& script) { serve(GuidePath + lineId + ".js", script); }

    TempDir m_root;
    MirrorServer m_server{m_root.path()};
    std::unique_ptr<HttpClient> m_http = createCurlHttpClient();
    std::unique_ptr<TFT> m_tft;
};

TEST_F(LineupFeeds, ListComesWithEveryNameSortedBySortID)
{
    json list = json::object();
    list["a1"] = lineup("101", "10");
    list["b2"] = lineup("102", "9");
    list["c3"] = lineup("103", "9");
    list["d4"] = lineup("104", 2);
    serve(ListPath, listScript(list));
    // Names go by the key in the list, never by line_id.
    for (const char* key : {"a1", "b2", "c3", "d4"})
        serveName(key, {{"line_name", std::string("阵容 ") + key}, {"other", 1}});
    serveName("101", {{"line_name", "wrong: addressed by line_id"}});

    const std::vector<LineSummary> lines = m_tft->get_linelist();

    ASSERT_EQ(lines.size(), 4u);
    std::vector<std::string_view> names, ids;
    for (const LineSummary& line : lines) {
        names.push_back(line.line_name());
        ids.push_back(line.line_id());
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"阵容 d4", "阵容 b2", "阵容 c3", "阵容 a1"}));
    EXPECT_EQ(ids, (std::vector<std::string_view>{"104", "102", "103", "101"}));
    EXPECT_EQ(lines[1].quality(), "S");
    EXPECT_EQ(lines[1].season(), "s4");
    EXPECT_EQ(lines[1].pub_time(), "2020-10-01");
    EXPECT_EQ(lines[0].fields().at("sortID"), 2);
    EXPECT_EQ(lines[0].fields().at("extend"), json::object());
    EXPECT_EQ(lines[0].fields().size(), 8u);

    const std::vector<MirrorRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].path, ListPath);
    const char* keys[] = {"a1", "b2", "c3", "d4"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(requests[i + 1].path, std::string(NamePath) + keys[i] + ".js");
    for (const MirrorRequest& request : requests)
        EXPECT_EQ(request.userAgent, BrowserUserAgent) << request.path;
}

TEST_F(LineupFeeds, AnyBadPieceFailsTheWholeList)
{
    json lacking = lineup("1", "1");
    lacking.erase("extend");
    const json good = lineup("2", "2");
    struct Case {
        const char* what;
        std::string list;
        json secondName;
    };
    const Case cases[] = {
        {"a lineup lacks extend", listScript({{"k1", good}, {"k2", lacking}}), {{"line_name", "n"}}},
        {"a name lacks line_name", listScript({{"k1", good}, {"k2", good}}), {{"name", "n"}}},
        {"a sortID is not an integer", listScript({{"k1", good}, {"k2", lineup("3", "9a")}}), {{"line_name", "n"}}},
        {"a sortID is a fraction", listScript({{"k1", good}, {"k2", lineup("3", 1.5)}}), {{"line_name", "n"}}},
        {"the list has no end marker", "define(function(){return {};})", {{"line_name", "n"}}},
        {"the list has no start marker", "define(function(){ {}};});/*", {{"line_name", "n"}}},
        {"the list is not an object", listScript(json::array({good})), {{"line_name", "n"}}},
        {"a lineup is not an object", listScript({{"k1", good}, {"k2", "text"}}), {{"line_name", "n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serve(ListPath, c.list);
        serveName("k1", {{"line_name", "n"}});
        serveName("k2", c.secondName);
        EXPECT_THROW(m_tft->get_linelist(), FeedError);
    }
}

TEST_F(LineupFeeds, MissingNameScriptFailsTheList)
{
    serve(ListPath, listScript({{"k1", lineup("1", "1")}}));
    // Nothing is served for k1's name: the server's 404 page has no markers.
    EXPECT_THROW(m_tft->get_linelist(), FeedError);
}

TEST_F(LineupFeeds, KeyGoesIntoTheAddressAsOneEncodedSegment)
{
    const std::string key = "x/../../y?z=1#w 空";
    serve(ListPath, listScript({{key, lineup("1", "1")}}));
    serveName(key, {{"line_name", "encoded"}});

    const std::vector<LineSummary> lines = m_tft->get_linelist();

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line_name(), "encoded");
    const std::vector<MirrorRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, std::string(NamePath) + key + ".js");
}

TEST_F(LineupFeeds, NameScriptMayBeginWithABlankAfterItsMarker)
{
    serve(std::string(NamePath) + "k.js", "define(function(){return   {\"line_name\":\"名字\"};});/");
    EXPECT_EQ(m_tft->get_lineName("k"), "名字");
}

TEST_F(LineupFeeds, GuideKeepsEveryFieldAndItsMembers)
{
    serveGuide("55", guideScript("55", completeGuide()));

    const Strategy guide = m_tft->get_strategy("55");

    EXPECT_EQ(guide.lineup_name(), "星神刺客");
    EXPECT_EQ(guide.author_name(), "官方");
    EXPECT_EQ(guide.early_heros(), "12,7");
    EXPECT_EQ(guide.metaphase_heros(), "9,3");
    EXPECT_EQ(guide.level_3_heros(), "12");
    EXPECT_EQ(guide.early_chosen_heros(), "7");
    EXPECT_EQ(guide.replace_chosen_heros(), "20,21");
    EXPECT_EQ(guide.early_info(), "前期过渡}");
    EXPECT_EQ(guide.d_time(), "6级搜牌");
    EXPECT_EQ(guide.equipment_info(), "装备");
    EXPECT_EQ(guide.location_info(), "站位");
    EXPECT_EQ(guide.enemy_info(), "克制");
    EXPECT_EQ(guide._time(), "2020-10-01");
    EXPECT_EQ(guide.fields().size(), 15u);

    const std::vector<HeroLocation> members = guide.hero_location();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].hero_id(), "12");
    EXPECT_EQ(members[0].location(), "1,3");
    EXPECT_EQ(members[0].equipment_id(), "401,402");
    ASSERT_TRUE(members[0].isChosenHero());
    ASSERT_EQ(members[0].isChosenHero()->size(), 1u);
    EXPECT_EQ(members[0].isChosenHero()->front().kind, "race");
    EXPECT_EQ(chosenTextId(*members[0].isChosenHero(), "race"), "5");
    EXPECT_FALSE(members[1].isChosenHero());
    EXPECT_EQ(members[1].equipment_id(), "");
    ASSERT_TRUE(members[2].isChosenHero());
    EXPECT_EQ(chosenTextId(*members[2].isChosenHero(), "job"), "3");
    EXPECT_EQ(chosenTextId(*members[2].isChosenHero(), "race"), std::nullopt);
    EXPECT_FALSE(members[3].isChosenHero());

    const std::vector<HeroReplace> alternatives = guide.hero_replace();
    ASSERT_EQ(alternatives.size(), 1u);
    EXPECT_EQ(alternatives[0].hero_id(), "12,7");
    EXPECT_EQ(alternatives[0].replace_heros(), "20");

    ASSERT_EQ(m_server.requests().size(), 1u);
    EXPECT_EQ(m_server.requests()[0].userAgent, BrowserUserAgent);
}

TEST_F(LineupFeeds, OptionalFieldsCountOnlyAtTheTopLevel)
{
    json guide = completeGuide();
    for (const char* key : {"early_heros", "metaphase_heros", "level_3_heros", "hero_replace", "early_chosen_heros",
             "replace_chosen_heros", "equipment_info", "location_info", "enemy_info"})
        guide.erase(key);
    guide["hero_location"][1]["enemy_info"] = "deeper";
    guide["hero_location"][1]["hero_replace"] = json::array({{{"hero_id", "1"}}});
    guide["early_info"] = "see enemy_info and equipment_info";
    guide["d_time"] = {{"location_info", "nested"}};
    serveGuide("56", guideScript("56", guide));

    const Strategy strategy = m_tft->get_strategy("56");

    for (const char* key : {"early_heros", "metaphase_heros", "level_3_heros", "hero_replace", "early_chosen_heros",
             "replace_chosen_heros", "equipment_info", "location_info", "enemy_info"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(strategy.text(key), std::optional<std::string_view>(""));
    }
    EXPECT_TRUE(strategy.hero_replace().empty());
    EXPECT_EQ(strategy.early_info(), "see enemy_info and equipment_info");
    EXPECT_EQ(strategy.fields().at("d_time"), json({{"location_info", "nested"}}));
}

TEST_F(LineupFeeds, ApostropheEntityInTheTextsLoadsAsAnApostrophe)
{
    json guide = completeGuide();
    guide["enemy_info"] = "don&amp;#39;t";
    guide["hero_location"][1]["note"] = "it&amp;#39;s &amp;#39;the&amp;#39; one";
    guide["early_info"] = "&lt;p&gt;rock&amp;#39;n&amp;#39;roll&lt;/p&gt;";
    serveGuide("57", guideScript("57", guide));

    const Strategy strategy = m_tft->get_strategy("57");

    EXPECT_EQ(strategy.text("enemy_info"), std::optional<std::string_view>("don't"));
    EXPECT_EQ(strategy.early_info(), "rock'n'roll}");
    EXPECT_EQ(strategy.fields().at("hero_location")[1].at("note"), "it's 'the' one");
    EXPECT_EQ(strategy.fields().at("lineup_name"), "星神刺客");
}

// Where the entity stands for the guide's own quotes, the guide reads as it always did.
TEST_F(LineupFeeds, EntitiesThatAreTheGuidesQuotesReadAsBefore)
{
    std::string detail = completeGuide().dump();
    std::string quoted;
    for (const char c : detail)
        quoted += c == '"' ? std::string("&amp;#39;") : std::string(1, c);
    serveGuide("59", guideScriptOf("59", quoted));

    const Strategy strategy = m_tft->get_strategy("59");

    EXPECT_EQ(strategy.text("enemy_info"), std::optional<std::string_view>("克制"));
    EXPECT_EQ(strategy.early_info(), "前期过渡}");
}

TEST_F(LineupFeeds, PlainSingleQuoteInAGuideTextStillBreaksTheGuide)
{
    const std::string detail = "{'lineup_name':'n','author_name':'a','hero_location':[],'early_info':'don't',"
                               "'d_time':'','_time':''}";
    serveGuide("57", guideScriptOf("57", detail));
    try {
        m_tft->get_strategy("57");
        ADD_FAILURE() << "read";
    } catch (const FeedError& e) {
        EXPECT_NE(std::string(e.what()).find("sProdDetail: not JSON"), std::string::npos) << e.what();
    }
}

TEST_F(LineupFeeds, GuideLackingARequiredFieldFails)
{
    for (const char* key : {"lineup_name", "author_name", "hero_location", "early_info", "d_time", "_time"}) {
        SCOPED_TRACE(key);
        json guide = completeGuide();
        guide.erase(key);
        serveGuide("58", guideScript("58", guide));
        EXPECT_THROW(m_tft->get_strategy("58"), FeedError);
    }
}

TEST_F(LineupFeeds, GuideScriptThatCannotBeCutOrReadFails)
{
    const std::string detail =
        "{'lineup_name':'n','author_name':'a','hero_location':[],'early_info':'','d_time':'','_time':''}";
    const json related = json::array({{{"id", 1}}});
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"start marker of another lineup", guideScript("99", completeGuide())},
        {"no end marker", "var ProdDetail_66_59={\"msg\":{}}"},
        {"no msg", "var ProdDetail_66_59=" +
                       json{{"x", {{"detail", {{"sProdDetail", detail}}}, {"r", related}}}}.dump() + ";"},
        {"no detail",
            "var ProdDetail_66_59=" + json{{"msg", {{"d", {{"sProdDetail", detail}}}, {"r", related}}}}.dump() + ";"},
        {"no sProdDetail",
            "var ProdDetail_66_59=" + json{{"msg", {{"detail", {{"s", detail}}}, {"r", related}}}}.dump() + ";"},
        {"sProdDetail not a text",
            "var ProdDetail_66_59=" + json{{"msg", {{"detail", {{"sProdDetail", 1}}}, {"r", related}}}}.dump() + ";"},
        {"sProdDetail not an object",
            "var ProdDetail_66_59=" + json{{"msg", {{"detail", {{"sProdDetail", "[1]"}}}, {"r", related}}}}.dump() +
                ";"},
        // Numbers too large for a double, in the script and in the guide.
        {"number too large in the script", "var ProdDetail_66_59={\"n\":1e400,\"msg\":{\"r\":[{\"id\":1}]}};"},
        {"number too large in the guide",
            "var ProdDetail_66_59=" +
                json{{"msg", {{"detail", {{"sProdDetail", "{'_time':1e400}"}}}, {"r", related}}}}.dump() + ";"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveGuide("59", c.script);
        EXPECT_THROW(m_tft->get_strategy("59"), FeedError);
    }
    // The same wrapper with every piece in place is read: the failures above are the pieces'.
    serveGuide("59",
        "var ProdDetail_66_59=" + json{{"msg", {{"detail", {{"sProdDetail", detail}}}, {"r", related}}}}.dump() + ";");
    EXPECT_EQ(m_tft->get_strategy("59").lineup_name(), "n");
}

TEST_F(LineupFeeds, LineIdGoesIntoTheAddressEncodedAndIntoTheMarkerAsIs)
{
    const std::string lineId = "7 8/../9";
    serveGuide(lineId, guideScript(lineId, completeGuide()));

    EXPECT_EQ(m_tft->get_strategy(lineId).lineup_name(), "星神刺客");
    ASSERT_EQ(m_server.requests().size(), 1u);
    EXPECT_EQ(m_server.requests()[0].path, std::string(GuidePath) + lineId + ".js");
}

TEST_F(LineupFeeds, NoServerFailsWithTheFeedError)
{
    m_server.stop();
    EXPECT_THROW(m_tft->get_linelist(), FeedError);
    EXPECT_THROW(m_tft->get_strategy("1"), FeedError);
}

std::vector<LineSummary> summaries(const std::vector<std::pair<std::string, json>>& idAndSort)
{
    std::vector<LineSummary> list;
    for (const auto& [id, sort] : idAndSort)
        list.emplace_back(json{{"sortID", sort}, {"line_id", id}});
    return list;
}

std::vector<std::string_view> lineIds(const std::vector<LineSummary>& list)
{
    std::vector<std::string_view> ids;
    for (const LineSummary& line : list)
        ids.push_back(line.line_id());
    return ids;
}

TEST(Maopao, SortsStablyByTheIntegerValue)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, json>> input;
        std::vector<std::string_view> expected;
    };
    const Case cases[] = {
        {"10 sorts after 9", {{"a", "10"}, {"b", "9"}}, {"b", "a"}},
        {"equal keys keep their order", {{"a", "3"}, {"b", "1"}, {"c", "3"}, {"d", "1"}}, {"b", "d", "a", "c"}},
        {"numbers and texts compare by value", {{"a", 12}, {"b", "011"}, {"c", "-2"}, {"d", " 7 "}, {"e", "+8"}},
            {"c", "d", "e", "b", "a"}},
        {"leading zeros do not matter", {{"a", "010"}, {"b", "10"}, {"c", "9"}}, {"c", "a", "b"}},
        {"one lineup", {{"a", "5"}}, {"a"}},
        {"no lineup", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LineSummary> list = summaries(c.input);
        std::vector<LineSummary>& sorted = maopao(list);
        EXPECT_EQ(&sorted, &list);
        EXPECT_EQ(lineIds(list), c.expected);
    }
}

TEST(Maopao, SortIdThatIsNotAnIntegerFailsAndLeavesTheList)
{
    for (const json& bad : {json("9a"), json(""), json("1.0"), json(2.5), json(nullptr), json::array({1}), json("1 2"),
             json("+-1"), json("+")}) {
        SCOPED_TRACE(bad.dump());
        std::vector<LineSummary> list = summaries({{"a", "3"}, {"b", bad}, {"c", "1"}});
        EXPECT_THROW(maopao(list), FeedError);
        EXPECT_EQ(lineIds(list), (std::vector<std::string_view>{"a", "b", "c"}));
    }
}

} // namespace
