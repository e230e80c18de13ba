// The four catalogue fetches against a real loopback server.

#include "gamedata/feed_error.h"
#include "gamedata/tft.h"

#include "mirror_server.h"
#include "feed_fixtures.h"

#include <set>

namespace {

using json = nlohmann::ordered_json;

constexpr char Documents[] = "/images/lol/act/img/tft/js/10.19-2020.S4/";

class CatalogueFeeds : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_server.start();
        m_tft = std::make_unique<TFT>(*m_http, m_server.baseUrl(), m_server.baseUrl());
    }

    // Serves `body` as the named document ("chess.js" and so on).
    void serve(const std::string& document, const std::string& body, std::optional<int> status = {})
    {
        MirrorFault fault;
        fault.status = status;
        fault.body = body;
        m_server.setFault(Documents + document, fault);
    }
    void serveData(const std::string& document, const json& data)
    {
        serve(document, json{{"success", true}, {"data", data}, {"version", "10.19"}}.dump());
    }

    TempDir m_root;
    MirrorServer m_server{m_root.path()};
    std::unique_ptr<HttpClient> m_http = createCurlHttpClient();
    std::unique_ptr<TFT> m_tft;
};

TEST_F(CatalogueFeeds, KeepsEveryListedFieldAsDeliveredAndNothingElse)
{
    json champion =
        feedElement(ChessRecord::keys, {{"chessId", "12"}, {"displayName", "亚索"}, {"races", json::array({"浪人"})},
                                           {"lifeData", 650}, {"skillDetail", nullptr}});
    champion["unlisted"] = "dropped";
    serveData("chess.js", json::array({champion}));

    const std::vector<ChessRecord> chess = m_tft->get_chess();

    ASSERT_EQ(chess.size(), 1u);
    EXPECT_EQ(chess[0].chessId(), "12");
    EXPECT_EQ(chess[0].displayName(), "亚索");
    EXPECT_EQ(chess[0].fields().at("races"), json::array({"浪人"}));
    EXPECT_EQ(chess[0].fields().at("lifeData"), 650);
    EXPECT_TRUE(chess[0].has("skillDetail"));
    EXPECT_EQ(chess[0].text("skillDetail"), std::nullopt);
    EXPECT_FALSE(chess[0].has("unlisted"));
    EXPECT_EQ(chess[0].fields().size(), ChessRecord::keys.size());
}

TEST_F(CatalogueFeeds, ElementLackingAListedKeyFailsTheFetch)
{
    struct Case {
        std::string document;
        std::string key;
        std::function<void(const TFT&)> fetch;
        json element;
    };
    const std::vector<Case> cases = {
        {"chess.js", "skillImage", [](const TFT& t) { t.get_chess(); }, feedElement(ChessRecord::keys)},
        {"chess.js", "displayName", [](const TFT& t) { t.get_chess(); }, feedElement(ChessRecord::keys)},
        {"equip.js", "jobId", [](const TFT& t) { t.get_equip(); }, feedElement(EquipRecord::keys)},
        {"job.js", "level", [](const TFT& t) { t.get_job(); }, feedElement(JobRecord::keys)},
        {"race.js", "raceId", [](const TFT& t) { t.get_race(); }, feedElement(RaceRecord::keys)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document + " without " + c.key);
        json lacking = c.element;
        lacking.erase(c.key);
        // The faulty element comes second: no partial list may come out either.
        serveData(c.document, json::array({c.element, lacking}));
        try {
            c.fetch(*m_tft);
            ADD_FAILURE() << "the fetch succeeded";
        } catch (const FeedError& e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

TEST_F(CatalogueFeeds, BodyThatIsNoCompleteDocumentFails)
{
    const std::string bodies[] = {
        "", "var chess = {\"data\": []};", R"({"data": [)", R"({"list": []})", R"({"data": {"1": {}}})",
        R"([{"data": []}])", R"({"data": [5]})",
        R"({"data": [{"price": 1e400}]})", // a number too large for a double
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        serve("race.js", body);
        EXPECT_THROW(m_tft->get_race(), FeedError);
    }
}

// Copying a value recurses once per level: a document nested without end must fail like any
// other bad body instead of overflowing the stack, while ordinary nesting still reads.
TEST_F(CatalogueFeeds, ValueNestedWithoutEndFailsAndOrdinaryNestingReads)
{
    const auto jobWithIdNested = [](size_t depth) {
        return R"({"data":[{"name":"n","introduce":"i","alias":"a","level":{},"TFTID":"1","imagePath":"p","jobId":)" +
               std::string(depth, '[') + std::string(depth, ']') + "}]}";
    };
    serve("job.js", jobWithIdNested(100));
    EXPECT_EQ(m_tft->get_job().size(), 1u);

    serve("job.js", jobWithIdNested(1'000'000));
    EXPECT_THROW(m_tft->get_job(), FeedError);
}

TEST_F(CatalogueFeeds, EmptyDataGivesAnEmptyList)
{
    serveData("job.js", json::array());
    EXPECT_TRUE(m_tft->get_job().empty());
}

TEST_F(CatalogueFeeds, ExcludedItemIdsAreDroppedByExactText)
{
    json data = json::array();
    for (const char* id : {"301", "212", "213", "2120", "201", "355", "0212", "356", "317"})
        data.push_back(feedElement(EquipRecord::keys, {{"equipId", id}}));
    serveData("equip.js", data);

    std::vector<std::string_view> ids;
    const std::vector<EquipRecord> equip = m_tft->get_equip();
    for (const EquipRecord& record : equip)
        ids.push_back(record.equipId());

    EXPECT_EQ(ids, (std::vector<std::string_view>{"301", "213", "2120", "0212", "356"}));
}

// Every id from 195 to 360: exactly the 23 excluded ones go, each of their neighbours stays.
TEST_F(CatalogueFeeds, ExactlyTheTwentyThreeExcludedIdsAreDropped)
{
    const std::set<std::string> excluded = {"201", "202", "203", "204", "205", "206", "207", "208", "209", "210", "211",
        "212", "317", "324", "331", "333", "337", "340", "342", "346", "349", "352", "355"};
    json data = json::array();
    std::vector<std::string> kept;
    for (int id = 195; id <= 360; ++id) {
        data.push_back(feedElement(EquipRecord::keys, {{"equipId", std::to_string(id)}}));
        if (!excluded.count(std::to_string(id)))
            kept.push_back(std::to_string(id));
    }
    serveData("equip.js", data);

    std::vector<std::string> ids;
    for (const EquipRecord& record : m_tft->get_equip())
        ids.emplace_back(record.equipId());

    EXPECT_EQ(ids, kept);
    EXPECT_EQ(data.size() - ids.size(), 23u);
}

TEST_F(CatalogueFeeds, NullIsHeldAsNothing)
{
    serveData("equip.js", json::array({feedElement(EquipRecord::keys, {{"equipId", "401"}, {"jobId", nullptr}})}));

    const std::vector<EquipRecord> equip = m_tft->get_equip();

    ASSERT_EQ(equip.size(), 1u);
    EXPECT_EQ(equip[0].text("jobId"), std::nullopt);
    EXPECT_EQ(equip[0].jobId(), "");
    EXPECT_TRUE(equip[0].has("jobId"));
}

TEST_F(CatalogueFeeds, TraitLevelsKeepTheDocumentOrder)
{
    // Deliberately not ascending: the order must come from the document, not from sorting.
    const std::string body = R"({"data":[{"raceId":"5","name":"星神","introduce":"i","alias":"5.png",)"
                             R"("level":{"6":"六","2":"二","4":"四"},"TFTID":"1","imagePath":"x/5.png"}]})";
    serve("race.js", body);

    const std::vector<RaceRecord> race = m_tft->get_race();

    ASSERT_EQ(race.size(), 1u);
    EXPECT_EQ(race[0].id(), "5");
    const std::vector<TraitLevel> levels = race[0].level();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].count, "6");
    EXPECT_EQ(levels[0].effect, "六");
    EXPECT_EQ(levels[1].count, "2");
    EXPECT_EQ(levels[2].count, "4");
    EXPECT_EQ(levels[2].effect, "四");
}

TEST_F(CatalogueFeeds, ErrorStatusWithAValidBodyIsUsed)
{
    serve("job.js", json{{"data", json::array({feedElement(JobRecord::keys, {{"jobId", "3"}})})}}.dump(), 503);

    const std::vector<JobRecord> job = m_tft->get_job();

    ASSERT_EQ(job.size(), 1u);
    EXPECT_EQ(job[0].id(), "3");
}

TEST_F(CatalogueFeeds, EveryFetchSendsTheBrowserUserAgentToItsDocument)
{
    serveData("chess.js", json::array());
    serveData("equip.js", json::array());
    serveData("job.js", json::array());
    serveData("race.js", json::array());

    m_tft->get_chess();
    m_tft->get_equip();
    m_tft->get_job();
    m_tft->get_race();

    const std::vector<MirrorRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 4u);
    const char* documents[] = {"chess.js", "equip.js", "job.js", "race.js"};
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].path, std::string(Documents) + documents[i]);
        EXPECT_EQ(requests[i].userAgent, BrowserUserAgent);
    }
}

TEST_F(CatalogueFeeds, NoServerFailsWithTheFeedError)
{
    m_server.stop();
    EXPECT_THROW(m_tft->get_chess(), FeedError);
}

} // namespace
