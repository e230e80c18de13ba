// Start-up's game data on the sample mirror and on the feeds a good start kept: what a start
// without network shows (the kept lineups, their kept guides, the rest marked), what it never
// fetches, and the starts that must still fail.

#include "shell/build_windows.h"
#include "shell/data_freshness.h"
#include "shell/game_data_startup.h"

#include "gamedata/feed_error.h"
#include "gamedata/http_client.h"
#include "gamedata/kept_feeds.h"
#include "views/lineup_list.h"
#include "shell/shell_state.h"

#include "files.h"
#include "log_capture.h"
#include "mirror_server.h"
#include "named_child.h"
#include "working_directory.h"

#include <QLabel>
#include <QTest>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path sampleDir = ZANDREL_SAMPLE_DIR;
const std::string chessPath = "/images/lol/act/img/tft/js/10.19-2020.S4/chess.js";

// Every file under the directory with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = readFile(entry.path());
    return files;
}

TEST(FreshnessText, NamesTheSetAndTheLocalTimeOfTheFetch)
{
    qputenv("TZ", "CST-8");
    tzset();
    EXPECT_EQ(
        freshnessText({"10.19-2020.S4", 1798157640, false}), QStringLiteral("数据: 10.19-2020.S4, 2026-12-25 08:14"));
    EXPECT_EQ(freshnessText({"11.2-2021.S5", 1798157640 + 16 * 3600, true}),
        QStringLiteral("离线 数据: 11.2-2021.S5, 2026-12-26 00:14"));
    qputenv("TZ", "UTC0");
    tzset();
    EXPECT_EQ(
        freshnessText({"10.19-2020.S4", 1798157640, false}), QStringLiteral("数据: 10.19-2020.S4, 2026-12-25 00:14"));
    EXPECT_EQ(freshnessText({}), QString());
}

class OfflineStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cwd.isValid());
        m_server.start();
        createCacheDirectories();
    }

    GameDataSource source(bool offlineLast) const
    {
        return {m_server.baseUrl(), m_server.baseUrl(), DataSet{}, Path_feeds, offlineLast, 1, {}};
    }

    // A start on the network that goes all the way, and the first opening of its lineup list,
    // which fetches and keeps every guide.
    void goodStartWithGuides()
    {
        ShellState first;
        loadGameData(first, *m_http, source(true));
        keepStartupFeeds(first, DataSet{});
        ASSERT_FALSE(first.data.freshness.offline);
        m_goodFetch = first.data.freshness.fetchedAt;
        m_lineCount = first.data.line_list.size();
        for (const LineSummary& line : first.data.line_list)
            m_lineIds.emplace_back(line.line_id());
        openLineupList(first);
        ASSERT_EQ(std::count(first.guides.strategyS.begin(), first.guides.strategyS.end(), std::nullopt), 0);
        m_server.clearRequests();
    }

    static void openLineupList(ShellState& state)
    {
        buildToolbarStandIn(state, {500, 40});
        buildStrategyToolbar(state);
        buildLineupList(state);
        state.windows.squadList->show();
        // The guides come in the background: wait until the last is in.
        bool filled = false;
        if (loadingList(*state.windows.squadList, [&filled] { filled = true; })) {
            EXPECT_TRUE(QTest::qWaitFor([&filled] { return filled; }, 20000));
        }
    }

    static bool markedNotLoaded(ShellState& state, int row)
    {
        auto* note =
            qobject_cast<QLabel*>(namedChild<QTableWidget>(*state.windows.squadList, "tabZhengR").cellWidget(row, 2));
        return note && note->objectName() == QStringLiteral("notLoaded");
    }

    TemporaryWorkingDirectory m_cwd;
    MirrorServer m_server{sampleDir};
    std::unique_ptr<HttpClient> m_http = createCurlHttpClient();
    std::int64_t m_goodFetch = 0;
    size_t m_lineCount = 0;
    std::vector<std::string> m_lineIds;
};

TEST_F(OfflineStart, AGoodStartKeepsItsFeedsWithTheTimeOfTheFetch)
{
    const std::int64_t before = std::time(nullptr);
    ShellState state;
    loadGameData(state, *m_http, source(false));
    keepStartupFeeds(state, DataSet{});
    const std::int64_t after = std::time(nullptr);

    EXPECT_EQ(state.data.freshness.catalogue, "10.19-2020.S4");
    EXPECT_FALSE(state.data.freshness.offline);
    EXPECT_GE(state.data.freshness.fetchedAt, before);
    EXPECT_LE(state.data.freshness.fetchedAt, after);
    const KeptFetch kept = KeptFeeds(Path_feeds).fetch(DataSet{});
    EXPECT_EQ(kept.fetchedAt, state.data.freshness.fetchedAt);
    EXPECT_EQ(readFile("data/feeds/chess.js"), m_http->get(m_server.baseUrl() + chessPath).body);
}

TEST_F(OfflineStart, AStartWithoutNetworkShowsTheKeptDataAndMarksTheGuidesThatWereNotKept)
{
    goodStartWithGuides();
    ASSERT_GE(m_lineCount, 2u);
    // One guide was never fetched well, so it was never kept.
    fs::remove("data/feeds/ProdDetail_66_" + m_lineIds[1] + ".js");
    m_server.stop();

    ShellState state;
    LogCapture log;
    loadGameData(state, *m_http, source(true));
    const std::vector<std::string> lines = log.lines();

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        lines[0].starts_with("离线 使用保存的数据 10.19-2020.S4 " + localFetchTime(m_goodFetch).toStdString() + " "))
        << lines[0];
    EXPECT_EQ(state.data.freshness.catalogue, "10.19-2020.S4");
    EXPECT_EQ(state.data.freshness.fetchedAt, m_goodFetch);
    EXPECT_TRUE(state.data.freshness.offline);
    EXPECT_TRUE(freshnessText(state.data.freshness).startsWith(QStringLiteral("离线 数据: 10.19-2020.S4, ")));
    EXPECT_FALSE(state.data.catalogue.chess.empty());
    EXPECT_FALSE(state.data.catalogue.equip.empty());
    ASSERT_EQ(state.data.line_list.size(), m_lineCount);

    openLineupList(state);
    for (int row = 0; row < int(m_lineCount); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(markedNotLoaded(state, row), row == 1);
        EXPECT_EQ(state.guides.strategyS[size_t(row)].has_value(), row != 1);
    }
    // An offline start writes nothing over the kept feeds.
    keepStartupFeeds(state, DataSet{});
    EXPECT_EQ(KeptFeeds(Path_feeds).fetch(DataSet{}).fetchedAt, m_goodFetch);
}

// The network fails on the way (the host cuts one answer short): the whole start comes from the
// kept feeds, and nothing more is asked of the host after that answer, neither pictures nor guides.
TEST_F(OfflineStart, AFailureOnTheWayAsksTheHostForNothingMore)
{
    goodStartWithGuides();
    const std::string firstChampion =
        "/images/lol/act/img/tft/champions/" +
        fs::directory_iterator(sampleDir / "images/lol/act/img/tft/champions")->path().filename().string();
    const std::vector<std::string> failures = {
        chessPath, firstChampion, "/act/AutoCMS/publish/LOLAct/TFTlinelist_set4/TFTlinelist_set4.js"};
    for (const std::string& path : failures) {
        SCOPED_TRACE(path);
        fs::remove_all("data/chess"); // a start on the network would download every champion again
        fs::create_directories("data/chess");
        m_server.clearRequests();
        m_server.clearFaults();
        MirrorFault fault;
        fault.cut = MirrorCut::CloseMidBody;
        m_server.setFault(path, fault);

        ShellState state;
        loadGameData(state, *m_http, source(true));
        EXPECT_TRUE(state.data.freshness.offline);
        openLineupList(state);
        EXPECT_EQ(std::count(state.guides.strategyS.begin(), state.guides.strategyS.end(), std::nullopt), 0);

        const std::vector<std::string> requested = m_server.requestedPaths();
        ASSERT_FALSE(requested.empty());
        EXPECT_EQ(requested.back(), path);
        EXPECT_EQ(std::count(requested.begin(), requested.end(), path), 1);
        if (path == chessPath) {
            EXPECT_EQ(requested.size(), 1u);
        }
        EXPECT_EQ(std::count_if(requested.begin(), requested.end(),
                      [](const std::string& p) { return p.find("ProdDetail_66_") != std::string::npos; }),
            0);
    }
}

// Each case fails the start as a start without the kept feeds would, and changes nothing on disk.
TEST_F(OfflineStart, StartsThatMayNotOrCannotUseTheKeptFeedsFailAndChangeNothing)
{
    goodStartWithGuides();
    m_server.stop();
    struct Case {
        const char* what;
        bool offlineLast;
        std::function<void()> spoil;
        bool transport; // the failure is the network's own
    };
    const std::vector<Case> cases = {
        {"offline off", false, [] {}, true},
        {"a kept document that does not parse", true,
            [] { std::ofstream("data/feeds/equip.js", std::ios::binary | std::ios::trunc) << "{\"data\":["; }, false},
        {"a kept name script missing", true,
            [this] {
                for (const auto& entry : fs::directory_iterator("data/feeds"))
                    if (entry.path().filename().string().starts_with("TFTLineup_set4_")) {
                        fs::remove(entry.path());
                        break;
                    }
            },
            false},
        {"the record of the fetch missing", true, [] { fs::remove("data/feeds/fetch.ini"); }, false},
    };
    const std::map<std::string, std::string> good = filesUnder("data/feeds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, bytes] : good)
            std::ofstream(fs::path("data/feeds") / name, std::ios::binary | std::ios::trunc) << bytes;
        c.spoil();
        const std::map<std::string, std::string> before = filesUnder("data/feeds");

        ShellState state;
        try {
            loadGameData(state, *m_http, source(c.offlineLast));
            ADD_FAILURE() << "the start went on";
        } catch (const TransportError&) {
            EXPECT_TRUE(c.transport);
        } catch (const FeedError& error) {
            EXPECT_FALSE(c.transport) << error.what();
        }
        EXPECT_EQ(filesUnder("data/feeds"), before);
    }
}

} // namespace
