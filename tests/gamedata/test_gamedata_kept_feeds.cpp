// The set's segments in the feeds' addresses, and the feeds kept on disk: what a good start
// writes, what a start without network reads back, and the copies that are never used.

#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/kept_feeds.h"
#include "gamedata/tft.h"

#include "mirror_server.h"
#include "feed_fixtures.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sstream>

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// A small but complete pair of hosts for one set: four catalogue documents, a list of two
// lineups with their name scripts, and one guide.
struct Feeds {
    std::string catalogueDir;
    std::string listPath;
    std::string namePrefix;
};

Feeds feedsOf(const std::string& catalogue, const std::string& lineups)
{
    return {"/images/lol/act/img/tft/js/" + catalogue + "/",
        "/act/AutoCMS/publish/LOLAct/TFTlinelist_" + lineups + "/TFTlinelist_" + lineups + ".js",
        "/act/AutoCMS/publish/LOLAct/TFTLineup_" + lineups + "/TFTLineup_" + lineups + "_"};
}

const std::string GuidePrefix = "/act/a2016Activity/data/ProdDetail_66_";

json summary(const std::string& lineId, const std::string& sortId)
{
    return {{"season", "s4"}, {"edition", "10.19"}, {"quality", "S"}, {"pub_time", "2020-10-01"}, {"sortID", sortId},
        {"line_id", lineId}, {"extend", ""}};
}

std::string guideScript(const std::string& lineId, const std::string& name)
{
    const json guide = {{"lineup_name", name}, {"author_name", "官方"},
        {"hero_location", json::array({{{"hero_id", "1"}, {"location", "1,1"}, {"equipment_id", ""}}})},
        {"early_info", "前期"}, {"d_time", "节奏"}, {"_time", "2020-10-01"}};
    std::string detail = guide.dump();
    std::replace(detail.begin(), detail.end(), '"', '\'');
    // The script ends in "}]}};", which the cut needs.
    const json wrapper = {{"msg", {{"detail", {{"sProdDetail", detail}}}, {"related", json::array({{{"id", 1}}})}}}};
    return "var ProdDetail_66_" + lineId + "=" + wrapper.dump() + ";";
}

// Where the record in the directory says the kept document lies: under its own name, or the file
// the record names for it.
fs::path keptFile(const fs::path& dir, const std::string& name)
{
    if (name == "fetch.ini" || !fs::exists(dir / "fetch.ini"))
        return dir / name;
    std::istringstream record(readFile(dir / "fetch.ini"));
    std::string file = name;
    for (std::string line; std::getline(record, line);) {
        std::istringstream words(line);
        std::string document, size, sum, other;
        if (line.rfind("document=" + name + " ", 0) == 0 && (words >> document >> size >> sum >> other))
            file = other;
    }
    return dir / file;
}

class KeptFeedsTest : public ::testing::Test {
protected:
    void SetUp() override { m_server.start(); }

    void serve(const std::string& path, const std::string& body)
    {
        MirrorFault fault;
        fault.body = body;
        m_server.setFault(path, fault);
    }

    // Serves the whole set; `champion` names the one champion of chess.js.
    void serveSet(const DataSet& set, const std::string& champion = "阿狸")
    {
        const Feeds feeds = feedsOf(set.catalogue, set.lineups);
        serve(feeds.catalogueDir + "chess.js",
            json{{"data", json::array({feedElement(ChessRecord::keys, {{"chessId", "1"}, {"displayName", champion}})})}}
                .dump());
        serve(feeds.catalogueDir + "equip.js", json{{"data", json::array({feedElement(EquipRecord::keys)})}}.dump());
        serve(feeds.catalogueDir + "job.js", json{{"data", json::array()}}.dump());
        serve(feeds.catalogueDir + "race.js", json{{"data", json::array({feedElement(RaceRecord::keys)})}}.dump());
        serve(feeds.listPath, "define(function(){return " +
                                  json{{"k2", summary("2002", "2")}, {"k1", summary("2001", "1")}}.dump() +
                                  ";});/* list */");
        serve(feeds.namePrefix + "k1.js", R"(define(function(){return {"line_name":"星川剑客"};});/* name */)");
        serve(feeds.namePrefix + "k2.js", R"(define(function(){return {"line_name":"夜刃"};});/* name */)");
        serve(GuidePrefix + "2001.js", guideScript("2001", "星川剑客攻略"));
    }

    // A start's fetches in start-up order.
    static void fetchAll(const TFT& tft)
    {
        tft.get_chess();
        tft.get_equip();
        tft.get_job();
        tft.get_race();
        tft.get_linelist();
    }

    TFT online(const DataSet& set = {}) { return TFT(*m_http, m_server.baseUrl(), m_server.baseUrl(), set, &m_kept); }
    TFT offline(const DataSet& set = {})
    {
        TFT tft(*m_http, m_server.baseUrl(), m_server.baseUrl(), set, &m_kept);
        tft.useKeptFeeds();
        return tft;
    }

    fs::path kept(const std::string& name) const { return keptFile(m_keptDir.path(), name); }

    TempDir m_root;
    TempDir m_keptDir;
    MirrorServer m_server{m_root.path()};
    std::unique_ptr<HttpClient> m_http = createCurlHttpClient();
    KeptFeeds m_kept{m_keptDir.path()};
};

TEST_F(KeptFeedsTest, EveryRequestPathIsBuiltFromTheSet)
{
    struct Case {
        DataSet set;
        std::vector<std::string> paths;
    };
    const std::vector<Case> cases = {
        // The built-in set: the addresses are exactly those the program has always asked for.
        {DataSet{},
            {"/images/lol/act/img/tft/js/10.19-2020.S4/chess.js", "/images/lol/act/img/tft/js/10.19-2020.S4/equip.js",
                "/images/lol/act/img/tft/js/10.19-2020.S4/job.js", "/images/lol/act/img/tft/js/10.19-2020.S4/race.js",
                "/act/AutoCMS/publish/LOLAct/TFTlinelist_set4/TFTlinelist_set4.js",
                "/act/AutoCMS/publish/LOLAct/TFTLineup_set4/TFTLineup_set4_k2.js",
                "/act/AutoCMS/publish/LOLAct/TFTLineup_set4/TFTLineup_set4_k1.js",
                "/act/a2016Activity/data/ProdDetail_66_2001.js"}},
        {DataSet{"11.2-2021.S5", "set5"},
            {"/images/lol/act/img/tft/js/11.2-2021.S5/chess.js", "/images/lol/act/img/tft/js/11.2-2021.S5/equip.js",
                "/images/lol/act/img/tft/js/11.2-2021.S5/job.js", "/images/lol/act/img/tft/js/11.2-2021.S5/race.js",
                "/act/AutoCMS/publish/LOLAct/TFTlinelist_set5/TFTlinelist_set5.js",
                "/act/AutoCMS/publish/LOLAct/TFTLineup_set5/TFTLineup_set5_k2.js",
                "/act/AutoCMS/publish/LOLAct/TFTLineup_set5/TFTLineup_set5_k1.js",
                "/act/a2016Activity/data/ProdDetail_66_2001.js"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.catalogue + " " + c.set.lineups);
        serveSet(c.set);
        m_server.clearRequests();
        const TFT tft(*m_http, m_server.baseUrl(), m_server.baseUrl(), c.set);
        fetchAll(tft);
        EXPECT_EQ(tft.get_strategy("2001").lineup_name(), "星川剑客攻略");
        EXPECT_EQ(m_server.requestedPaths(), c.paths);
    }
}

TEST_F(KeptFeedsTest, AStartKeepsNothingUntilItIsKeptThenEveryDocumentAsFetched)
{
    serveSet({});
    fetchAll(online());
    EXPECT_FALSE(fs::exists(kept("chess.js")));
    EXPECT_THROW(m_kept.fetch({}), FeedError);

    m_kept.keep({}, 1798186440);
    const Feeds feeds = feedsOf("10.19-2020.S4", "set4");
    const std::vector<std::pair<std::string, std::string>> documents = {
        {"chess.js", feeds.catalogueDir + "chess.js"},
        {"equip.js", feeds.catalogueDir + "equip.js"},
        {"job.js", feeds.catalogueDir + "job.js"},
        {"race.js", feeds.catalogueDir + "race.js"},
        {"TFTlinelist_set4.js", feeds.listPath},
        {"TFTLineup_set4_k1.js", feeds.namePrefix + "k1.js"},
        {"TFTLineup_set4_k2.js", feeds.namePrefix + "k2.js"},
    };
    for (const auto& [name, path] : documents) {
        const auto served = m_http->get(m_server.baseUrl() + path);
        EXPECT_EQ(readFile(kept(name)), served.body) << name;
    }
    const KeptFetch fetch = m_kept.fetch({});
    EXPECT_EQ(fetch.fetchedAt, 1798186440);
    EXPECT_EQ(fetch.set, DataSet{});
    // Nothing is left under a temporary name.
    for (const auto& entry : fs::directory_iterator(m_keptDir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".zandrel-part"), std::string::npos) << entry.path();
}

TEST_F(KeptFeedsTest, KeptFeedsGiveTheSameDataWithoutAnyRequest)
{
    const DataSet set{"11.2-2021.S5", "set5"};
    serveSet(set);
    const TFT fetched = online(set);
    const std::vector<ChessRecord> chess = fetched.get_chess();
    const std::vector<EquipRecord> equip = fetched.get_equip();
    fetched.get_job();
    const std::vector<RaceRecord> race = fetched.get_race();
    const std::vector<LineSummary> lines = fetched.get_linelist();
    m_kept.keep(set, 1);
    m_server.stop();

    const TFT tft = offline(set);
    EXPECT_EQ(tft.get_chess().front().fields(), chess.front().fields());
    EXPECT_EQ(tft.get_equip().size(), equip.size());
    EXPECT_TRUE(tft.get_job().empty());
    EXPECT_EQ(tft.get_race().size(), race.size());
    const std::vector<LineSummary> keptLines = tft.get_linelist();
    ASSERT_EQ(keptLines.size(), 2u);
    EXPECT_EQ(keptLines[0].line_name(), "星川剑客");
    EXPECT_EQ(keptLines[1].line_name(), "夜刃");
    EXPECT_EQ(keptLines[0].fields(), lines[0].fields());
}

TEST_F(KeptFeedsTest, AGuideIsKeptAtItsFirstGoodFetchAndABadOneNeverReplacesIt)
{
    serveSet({});
    const TFT tft = online();
    fetchAll(tft);
    m_kept.keep({}, 3);
    tft.get_strategy("2001");
    EXPECT_EQ(readFile(kept("ProdDetail_66_2001.js")), guideScript("2001", "星川剑客攻略"));

    // A later answer that cannot be read leaves the kept guide as it was.
    serve(GuidePrefix + "2001.js", "var ProdDetail_66_2001={\"msg\":{}}}]}};");
    EXPECT_THROW(tft.get_strategy("2001"), FeedError);
    EXPECT_EQ(readFile(kept("ProdDetail_66_2001.js")), guideScript("2001", "星川剑客攻略"));

    m_server.stop();
    const TFT without = offline();
    EXPECT_EQ(without.get_strategy("2001").lineup_name(), "星川剑客攻略");
    EXPECT_THROW(without.get_strategy("2002"), FeedError); // never fetched, so never kept
}

TEST_F(KeptFeedsTest, OnlyAnAnswerlessFetchIsATransportFailure)
{
    serveSet({});
    serve("/images/lol/act/img/tft/js/10.19-2020.S4/chess.js", "<html>busy</html>");
    try {
        online().get_chess();
        FAIL() << "a body that is no document was accepted";
    } catch (const TransportError&) {
        FAIL() << "a body that is no document counted as no answer";
    } catch (const FeedError&) {
    }
    MirrorFault cut;
    cut.cut = MirrorCut::CloseMidBody;
    m_server.setFault("/images/lol/act/img/tft/js/10.19-2020.S4/equip.js", cut);
    EXPECT_THROW(online().get_equip(), TransportError);
    m_server.stop();
    EXPECT_THROW(online().get_linelist(), TransportError);
    EXPECT_THROW(online().get_strategy("2001"), TransportError);
}

// Kept feeds that must not be used: each case spoils one good kept start.
TEST_F(KeptFeedsTest, KeptFeedsThatAreMissingForAnotherSetOrNotAsRecordedAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        std::function<void(const TFT&, const KeptFeeds&)> use;
    };
    const auto fetchRecord = [](const TFT&, const KeptFeeds& feeds) { feeds.fetch({}); };
    const auto chess = [](const TFT& tft, const KeptFeeds&) { tft.get_chess(); };
    const auto list = [](const TFT& tft, const KeptFeeds&) { tft.get_linelist(); };
    const std::vector<Case> cases = {
        {"no record", [](const fs::path& dir) { fs::remove(dir / "fetch.ini"); }, fetchRecord},
        {"a record that is no record",
            [](const fs::path& dir) { writeFile(dir / "fetch.ini", "catalogue=10.19-2020.S4\nfetched=soon\n"); },
            fetchRecord},
        {"a record of another set",
            [](const fs::path& dir) {
                std::string record = readFile(dir / "fetch.ini");
                record.replace(record.find("set4"), 4, "set5");
                writeFile(dir / "fetch.ini", record);
            },
            fetchRecord},
        {"a missing document", [](const fs::path& dir) { fs::remove(keptFile(dir, "chess.js")); }, chess},
        {"a missing name script", [](const fs::path& dir) { fs::remove(keptFile(dir, "TFTLineup_set4_k2.js")); }, list},
        {"a document cut short",
            [](const fs::path& dir) {
                const std::string body = readFile(keptFile(dir, "chess.js"));
                writeFile(keptFile(dir, "chess.js"), body.substr(0, body.size() / 2));
            },
            chess},
        // It still parses, but it is not the document the others were fetched with.
        {"a document of another start",
            [](const fs::path& dir) {
                writeFile(
                    keptFile(dir, "chess.js"), json{{"data", json::array({feedElement(ChessRecord::keys)})}}.dump());
            },
            chess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        KeptFeeds feeds(dir.path());
        serveSet({});
        const TFT fetched(*m_http, m_server.baseUrl(), m_server.baseUrl(), {}, &feeds);
        fetchAll(fetched);
        feeds.keep({}, 5);
        c.spoil(dir.path());

        TFT tft(*m_http, m_server.baseUrl(), m_server.baseUrl(), {}, &feeds);
        tft.useKeptFeeds();
        m_server.clearRequests();
        EXPECT_THROW(c.use(tft, feeds), FeedError);
        EXPECT_TRUE(m_server.requests().empty());
    }
}

// Writes fail as on a full disk while it lives: files may not grow past a few bytes.
class FullDisk {
public:
    FullDisk()
    {
        std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit tiny = m_before;
        tiny.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    rlimit m_before{};
};

TEST_F(KeptFeedsTest, AKeepThatCannotWriteFailsAndLeavesTheLastGoodKeepWholeAndInUse)
{
    serveSet({});
    fetchAll(online());
    m_kept.keep({}, 7);
    const std::string record = readFile(kept("fetch.ini"));
    const std::string champions = readFile(kept("chess.js"));

    // The next start's feeds meet a full disk part-way.
    serveSet({}, "亚索");
    fetchAll(online());
    {
        const FullDisk full;
        EXPECT_THROW(m_kept.keep({}, 8), FeedError);
    }
    EXPECT_EQ(readFile(kept("fetch.ini")), record);
    EXPECT_EQ(m_kept.fetch({}).fetchedAt, 7);
    // Every document of the last good start still reads back, none of the failed one's.
    m_server.stop();
    const TFT tft = offline();
    EXPECT_EQ(tft.get_chess().front().displayName(), "阿狸");
    EXPECT_EQ(tft.get_linelist().size(), 2u);
    EXPECT_EQ(readFile(kept("chess.js")), champions);
    // The failed keep's folder is gone: nothing but the kept folder is left beside it.
    for (const auto& entry : fs::directory_iterator(m_keptDir.path().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(m_keptDir.path().filename().string() + "."), std::string::npos)
            << entry.path();
}

// A keep that ended between setting the kept folder aside and putting the new one in its place.
TEST_F(KeptFeedsTest, AKeepEndedBetweenItsRenamesLeavesTheLastOneInUse)
{
    serveSet({});
    fetchAll(online());
    m_kept.keep({}, 7);
    const fs::path aside = m_keptDir.path().string() + ".last-0123456789ab";
    fs::rename(m_keptDir.path(), aside);

    EXPECT_EQ(m_kept.fetch({}).fetchedAt, 7);
    EXPECT_EQ(offline().get_chess().front().displayName(), "阿狸");
    EXPECT_FALSE(fs::exists(aside));
}

TEST_F(KeptFeedsTest, ANameNoFileCanHaveIsKeptUnderAFileTheRecordNames)
{
    const std::string tooLong = "TFTLineup_set4_" + std::string(300, 'k') + ".js";
    for (const std::string& unusable : {tooLong, std::string("con.js"), std::string("trailing.js.")}) {
        SCOPED_TRACE(unusable.substr(0, 40));
        TempDir dir;
        KeptFeeds feeds(dir.path());
        feeds.hold("chess.js", "champions");
        feeds.hold(unusable, "a name script");
        testing::internal::CaptureStdout();
        feeds.keep({}, 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

        EXPECT_EQ(feeds.read("chess.js"), "champions");
        EXPECT_EQ(feeds.read(unusable), "a name script");
        const fs::path file = keptFile(dir.path(), unusable);
        EXPECT_NE(file.filename().string(), unusable);
        EXPECT_TRUE(isPlainFileName(file.filename().string())) << file;
        feeds.hold("chess.js", "champions again");
        feeds.hold(unusable, "a name script again");
        feeds.keep({}, 2);
        EXPECT_EQ(feeds.read("chess.js"), "champions again");
        EXPECT_EQ(feeds.read(unusable), "a name script again");
    }
}

TEST_F(KeptFeedsTest, NothingTheRecordDoesNotListIsRead)
{
    serveSet({});
    fetchAll(online());
    m_kept.keep({}, 7);
    // A record without its document lines, beside documents that changed.
    std::string record = readFile(kept("fetch.ini"));
    writeFile(kept("chess.js"), json{{"data", json::array({feedElement(ChessRecord::keys)})}}.dump());
    writeFile(kept("fetch.ini"), record.substr(0, record.find("document=")));
    EXPECT_THROW(offline().get_chess(), FeedError);
    // A guide that lies in the folder but was never added to the record.
    writeFile(m_keptDir.path() / "ProdDetail_66_2002.js", guideScript("2002", "夜刃攻略"));
    EXPECT_THROW(offline().get_strategy("2002"), FeedError);
}

TEST_F(KeptFeedsTest, LineupsThatLeftTheListLoseTheirKeptScriptsAtTheNextKeep)
{
    serveSet({});
    const TFT first = online();
    fetchAll(first);
    m_kept.keep({}, 1);
    serve(GuidePrefix + "2002.js", guideScript("2002", "夜刃攻略"));
    first.get_strategy("2001");
    first.get_strategy("2002");
    EXPECT_EQ(offline().get_strategy("2002").lineup_name(), "夜刃攻略");

    // The list now holds k3 (2003) and k1 (2001); k2 left it.
    const Feeds feeds = feedsOf("10.19-2020.S4", "set4");
    serve(feeds.listPath, "define(function(){return " +
                              json{{"k3", summary("2003", "3")}, {"k1", summary("2001", "1")}}.dump() +
                              ";});/* list */");
    serve(feeds.namePrefix + "k3.js", R"(define(function(){return {"line_name":"新阵容"};});/* name */)");
    fetchAll(online());
    m_kept.keep({}, 2);

    const TFT tft = offline();
    EXPECT_EQ(tft.get_linelist().size(), 2u);
    EXPECT_EQ(tft.get_strategy("2001").lineup_name(), "星川剑客攻略"); // still listed: carried over
    EXPECT_THROW(tft.get_strategy("2002"), FeedError);
    EXPECT_THROW(m_kept.read("TFTLineup_set4_k2.js"), FeedError);
    for (const auto& entry : fs::recursive_directory_iterator(m_keptDir.path())) {
        EXPECT_NE(entry.path().filename(), "TFTLineup_set4_k2.js");
        EXPECT_NE(entry.path().filename(), "ProdDetail_66_2002.js");
    }
}

// A start that fetched what the last one kept only dates the record again; a kept copy that no
// longer is what was fetched is written anew, and a carried guide that is not as recorded is
// dropped, as a keep into a new folder does.
TEST_F(KeptFeedsTest, AKeepOfTheSameDocumentsDatesTheRecordAndWritesWhatChangedOnDisk)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil; // done to the kept folder before the next start
        bool sameFolder; // whether the next keep is the same folder with a new record
        bool guideKept;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](const fs::path&) {}, true, true},
        {"a copy changed", [](const fs::path& dir) { writeFile(keptFile(dir, "chess.js"), "// another"); }, false,
            true},
        {"the carried guide changed",
            [](const fs::path& dir) { writeFile(keptFile(dir, "ProdDetail_66_2001.js"), "// another"); }, false, false},
    };
    const auto inode = [](const fs::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        KeptFeeds feeds(dir.path() / "feeds");
        serveSet({});
        const auto online = [&] { return TFT(*m_http, m_server.baseUrl(), m_server.baseUrl(), {}, &feeds); };
        const TFT first = online();
        fetchAll(first);
        feeds.keep({}, 7);
        first.get_strategy("2001");
        const std::string champions = readFile(keptFile(dir.path() / "feeds", "chess.js"));
        const auto folder = inode(dir.path() / "feeds");
        c.spoil(dir.path() / "feeds");

        fetchAll(online());
        feeds.keep({}, 8);
        EXPECT_EQ(feeds.fetch({}).fetchedAt, 8);
        EXPECT_EQ(inode(dir.path() / "feeds") == folder, c.sameFolder);
        EXPECT_EQ(readFile(keptFile(dir.path() / "feeds", "chess.js")), champions);
        TFT without(*m_http, m_server.baseUrl(), m_server.baseUrl(), {}, &feeds);
        without.useKeptFeeds();
        m_server.clearRequests();
        EXPECT_EQ(without.get_chess().front().displayName(), "阿狸");
        EXPECT_EQ(without.get_linelist().size(), 2u);
        if (c.guideKept)
            EXPECT_EQ(without.get_strategy("2001").lineup_name(), "星川剑客攻略");
        else
            EXPECT_THROW(without.get_strategy("2001"), FeedError);
        EXPECT_TRUE(m_server.requests().empty());
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename(), "feeds");
    }
}

TEST_F(KeptFeedsTest, KeysDifferingOnlyInCaseNeverShareAKeptFile)
{
    m_kept.hold("TFTLineup_set4_Ab.js", "upper A");
    m_kept.hold("TFTLineup_set4_aB.js", "upper B");
    m_kept.hold("TFTLineup_set4_ab.js", "lower");
    m_kept.keep({}, 1);
    m_kept.keepGuide("ProdDetail_66_X.js", "guide X");
    m_kept.keepGuide("ProdDetail_66_x.js", "guide x");

    EXPECT_EQ(m_kept.read("TFTLineup_set4_Ab.js"), "upper A");
    EXPECT_EQ(m_kept.read("TFTLineup_set4_aB.js"), "upper B");
    EXPECT_EQ(m_kept.read("TFTLineup_set4_ab.js"), "lower");
    EXPECT_EQ(m_kept.read("ProdDetail_66_X.js"), "guide X");
    EXPECT_EQ(m_kept.read("ProdDetail_66_x.js"), "guide x");
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(m_keptDir.path())) {
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        EXPECT_TRUE(files.insert(name).second) << entry.path();
    }
}

// Kept copies are read as answers are: capped, and only from regular files.
TEST_F(KeptFeedsTest, KeptFilesThatAreTooLargePipesOrDevicesAreRefusedAtOnce)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> plant;
    };
    const std::vector<Case> cases = {
        {"a named pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"a link to an endless device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"a file over the cap", [](const fs::path& file) { writeFile(file, std::string(2000, 'x')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        KeptFeeds feeds(dir.path(), 1000);
        feeds.hold("chess.js", "champions");
        feeds.keep({}, 1);
        const fs::path file = keptFile(dir.path(), "chess.js");
        fs::remove(file);
        c.plant(file);
        EXPECT_THROW(feeds.read("chess.js"), FeedError);

        fs::remove(dir.path() / "fetch.ini");
        c.plant(dir.path() / "fetch.ini");
        EXPECT_THROW(feeds.fetch({}), FeedError);
    }
    // The record is a few lines: a large one is refused without being parsed.
    TempDir dir;
    KeptFeeds feeds(dir.path());
    writeFile(
        dir.path() / "fetch.ini", "catalogue=10.19-2020.S4\nlineups=set4\nfetched=1\n" + std::string(1 << 20, '\n'));
    EXPECT_THROW(feeds.fetch({}), FeedError);
}

TEST_F(KeptFeedsTest, ALinkedFeedsFolderIsRefusedAndNothingIsWrittenThrough)
{
    TempDir outside;
    TempDir dir;
    const fs::path linked = dir.path() / "feeds";
    fs::create_symlink(outside.path(), linked);
    KeptFeeds feeds(linked);
    feeds.hold("chess.js", "champions");
    EXPECT_THROW(feeds.keep({}, 1), FeedError);
    EXPECT_TRUE(fs::is_empty(outside.path()));
}

} // namespace
