// Start-up of the installed program against the mirror server: a failed fetch ends it with
// status 1 before any window; a good mirror fills the cache and leaves it running; the order of
// its requests one at a time, a failure among requests side by side, and HTTP/2 through nghttpx.

#include "files.h"
#include "h2_front.h"
#include "mirror_server.h"
#include "program_run.h"
#include "test_certificates.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path sampleDir = ZANDREL_SAMPLE_DIR;
const std::string chessPath = "/images/lol/act/img/tft/js/10.19-2020.S4/chess.js";
const std::string listPath = "/act/AutoCMS/publish/LOLAct/TFTlinelist_set4/TFTlinelist_set4.js";
const std::string nameDir = "/act/AutoCMS/publish/LOLAct/TFTLineup_set4/";
const std::string namePrefix = nameDir + "TFTLineup_set4_";

size_t entriesIn(const fs::path& dir)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++count;
    return count;
}

// Paths of the name scripts the mirror holds: the program fetches each one at start.
std::vector<std::string> nameScriptPaths()
{
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(sampleDir / nameDir.substr(1)))
        paths.push_back(nameDir + entry.path().filename().string());
    return paths;
}

bool requested(const MirrorServer& server, const std::string& path)
{
    for (const auto& request : server.requests())
        if (request.path == path)
            return true;
    return false;
}

class StartupTest : public testing::Test {
protected:
    void SetUp() override { m_server.start(); }

    void expectFailedStart()
    {
        m_run.writeSettings(settingsFor(m_server.baseUrl()));
        m_run.start();
        ASSERT_TRUE(m_run.waitForExit(30000));
        EXPECT_EQ(m_run.exitCode(), 1);
        EXPECT_FALSE(m_run.standardError().empty());
    }

    MirrorServer m_server{sampleDir};
    ProgramRun m_run;
};

TEST_F(StartupTest, NoServerEndsWithStatusOne)
{
    MirrorServer closed{sampleDir};
    const int port = closed.start();
    closed.stop();
    m_run.writeSettings(settingsFor("http://127.0.0.1:" + std::to_string(port)));
    m_run.start();
    ASSERT_TRUE(m_run.waitForExit(30000));
    EXPECT_EQ(m_run.exitCode(), 1);
    EXPECT_FALSE(m_run.standardError().empty());
}

TEST_F(StartupTest, ChampionWithoutAKeyEndsWithStatusOne)
{
    auto document = nlohmann::ordered_json::parse(readFile(sampleDir / chessPath.substr(1)));
    document["data"][0].erase("skillImage");
    m_server.setFault(chessPath, MirrorFault{.body = document.dump()});
    expectFailedStart();
    // It stopped at the catalogue: no picture was asked for (the lineup list comes beside it).
    for (const std::string& path : m_server.requestedPaths())
        EXPECT_TRUE(path.rfind("/images/lol/act/img/tft/js/", 0) == 0 || path.rfind("/act/", 0) == 0) << path;
}

TEST_F(StartupTest, SortIdThatIsNoIntegerEndsWithStatusOne)
{
    m_server.setFault(
        listPath, MirrorFault{.body = R"(define(function(){return {"k1":{"season":"s4",)"
                                      R"("edition":"1","quality":"S","pub_time":"2020-10-01","sortID":"first",)"
                                      R"("line_id":"1","extend":""}};});/* end */)"});
    m_server.setFault(namePrefix + "k1.js", MirrorFault{.body = R"(x(function(){return {"line_name":"n"};});/* */)"});
    expectFailedStart();
    EXPECT_TRUE(requested(m_server, namePrefix + "k1.js")); // the list itself was read
}

// Started from a shortcut whose "Start in" is another folder: the program still reads its own
// settings and keeps its cache beside itself; the other folder gets nothing.
TEST_F(StartupTest, StartedFromAnotherFolderItWorksInItsOwn)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const fs::path other = elsewhere.path().toStdString();
    MirrorServer closed{sampleDir};
    const int port = closed.start();
    closed.stop();
    std::ofstream(other / "zandrel.ini") << settingsFor("http://127.0.0.1:" + std::to_string(port));
    m_run.writeSettings(settingsFor(m_server.baseUrl()));

    m_run.start(elsewhere.path());
    // The shop watcher's first line comes once start-up is through.
    std::string output;
    ASSERT_TRUE(m_run.waitForOutput("正在寻找游戏,等待开始!", output)) << output << m_run.standardError();
    EXPECT_TRUE(requested(m_server, listPath));
    EXPECT_GT(entriesIn(fs::path(m_run.dir().toStdString()) / "data/chess"), 0u);
    EXPECT_FALSE(fs::exists(other / "data"));
    m_run.terminate();
}

TEST_F(StartupTest, GoodMirrorFillsTheCacheAndKeepsRunning)
{
    m_run.writeSettings(settingsFor(m_server.baseUrl()));
    m_run.start();
    const auto names = nameScriptPaths();
    ASSERT_FALSE(names.empty());
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    const auto allNamesFetched = [&] {
        return std::all_of(names.begin(), names.end(), [&](const auto& path) { return requested(m_server, path); });
    };
    while (!allNamesFetched()) {
        ASSERT_TRUE(m_run.running()) << m_run.standardError();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(m_run.running()) << m_run.standardError();

    const fs::path dir = m_run.dir().toStdString();
    for (const char* cache :
        {"data/chess", "data/chess_d", "data/equip", "data/job", "data/race", "data/job2", "data/race2"})
        EXPECT_TRUE(fs::is_directory(dir / cache)) << cache;
    EXPECT_EQ(entriesIn(dir / "data/chess"), entriesIn(sampleDir / "images/lol/act/img/tft/champions"));
    EXPECT_EQ(entriesIn(dir / "data/chess_d"), entriesIn(sampleDir / "images/lol/tft/cham-icons/624x318"));
    EXPECT_EQ(entriesIn(dir / "data/job"), entriesIn(dir / "data/job2"));
    EXPECT_EQ(entriesIn(dir / "data/race"), entriesIn(dir / "data/race2"));
    EXPECT_GT(entriesIn(dir / "data/equip"), 9u);
    m_run.terminate();

    // A second start with the full cache downloads no picture.
    m_server.clearRequests();
    m_run.start();
    const auto second = std::chrono::steady_clock::now() + 60s;
    while (!allNamesFetched()) {
        ASSERT_TRUE(m_run.running()) << m_run.standardError();
        ASSERT_LT(std::chrono::steady_clock::now(), second);
        std::this_thread::sleep_for(50ms);
    }
    for (const auto& request : m_server.requests())
        EXPECT_EQ(request.path.find(".png"), std::string::npos) << request.path;
}

// ---- What the player reads when start-up fails ----

// One failure of start-up, made in the program's folder or on the mirror before the start.
struct FailureCase {
    const char* name;
    // Sets the failure up: the settings text (on top of the mirror's hosts), files, the mirror's faults.
    std::function<std::string(MirrorServer&, const std::filesystem::path& programDir)> prepare;
    // The beginning of the line on standard error: Chinese, naming what failed and where.
    std::function<std::string(const MirrorServer&)> chinese;
    // The technical detail that follows it.
    std::string detail;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string mirrorHost(const MirrorServer& server)
{
    return server.baseUrl().substr(std::string("http://").size());
}

const std::vector<FailureCase>& failureCases()
{
    static const std::vector<FailureCase> cases{
        {"NoNetwork",
            [](MirrorServer& server, const fs::path&) {
                server.stop();
                return settingsFor(server.baseUrl());
            },
            [](const MirrorServer& server) { return "启动失败:无法连接 " + mirrorHost(server) + " (GET "; }, chessPath},
        {"ErrorPageInsteadOfTheCatalogue",
            [](MirrorServer& server, const fs::path&) {
                server.setFault(
                    chessPath, MirrorFault{.status = 404, .body = "<html><body>404 Not Found</body></html>"});
                return settingsFor(server.baseUrl());
            },
            [](const MirrorServer& server) {
                return "启动失败:" + server.baseUrl() + chessPath + " 回答 HTTP 404,不是游戏数据 (";
            },
            "chess.js: not JSON"},
        {"BrokenCatalogue",
            [](MirrorServer& server, const fs::path&) {
                server.setFault(chessPath, MirrorFault{.brokenBody = true});
                return settingsFor(server.baseUrl());
            },
            [](const MirrorServer&) { return std::string("启动失败:游戏数据无法使用 (chess.js"); }, "not JSON"},
        {"AnswerLargerThanTheCap",
            [](MirrorServer& server, const fs::path&) {
                server.setFault(chessPath, MirrorFault{.body = std::string(2 << 20, ' ')});
                return settingsFor(server.baseUrl()) + "[net]\nmax_response_mb=1\n";
            },
            [](const MirrorServer& server) {
                return "启动失败:" + mirrorHost(server) + " 的回答超过了大小上限 [net] max_response_mb (GET ";
            },
            "the answer is larger than 1 MB"},
        {"HostWithoutScheme",
            [](MirrorServer& server, const fs::path&) {
                return settingsFor(server.baseUrl()) + "[hosts]\nasset=game.gtimg.cn\n";
            },
            [](const MirrorServer&) {
                return std::string("启动失败:zandrel.ini 中的 [hosts] asset 不是服务器地址,应写成 https://主机 这样 (");
            },
            "[hosts] asset must be a base address"},
        {"SettingsInTheCodePage",
            [](MirrorServer& server, const fs::path&) {
                return settingsFor(server.baseUrl()) + "; \xD3\xCE\xCF\xB7\n"; // "游戏" in GBK
            },
            [](const MirrorServer&) {
                return std::string("启动失败:设置文件 zandrel.ini 的编码无法识别,请用 UTF-8 保存 (");
            },
            "zandrel.ini cannot be read: it is neither UTF-8 nor UTF-16"},
        {"OfflineWithoutKeptData",
            [](MirrorServer& server, const fs::path&) {
                server.stop();
                return settingsFor(server.baseUrl()) + "[net]\noffline=last\n";
            },
            [](const MirrorServer&) { return std::string("启动失败:没有网络,上次保存的数据也无法使用 (GET "); },
            "the kept data cannot be used either"},
        {"CacheFolderTakenByAFile",
            [](MirrorServer& server, const fs::path& dir) {
                std::ofstream(dir / "data/chess", std::ios::binary) << "not a folder";
                return settingsFor(server.baseUrl());
            },
            [](const MirrorServer&) { return std::string("启动失败:无法创建文件夹 data/chess/ ("); }, "data/chess"},
        {"SimulatedGameScriptUnreadable",
            [](MirrorServer& server, const fs::path& dir) {
                std::ofstream(dir / "scenario.json", std::ios::binary) << "{";
                return settingsFor(server.baseUrl()) + "[simulation]\nscenario=scenario.json\n";
            },
            [](const MirrorServer&) { return std::string("启动失败:模拟游戏的脚本无法使用 (scenario: "); }, "not JSON"},
    };
    return cases;
}

class StartupFailureText : public StartupTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailureText, IsChineseFirstWithTheDetailAfterIt)
{
    const FailureCase& c = GetParam();
    const fs::path dir = m_run.dir().toStdString();
    m_run.writeSettings(c.prepare(m_server, dir));
    m_run.start();
    ASSERT_TRUE(m_run.waitForExit(30000));
    EXPECT_EQ(m_run.exitCode(), 1);
    // Qt may have warned about the desktop before: the reason is the last line, and the only one of
    // its kind.
    const std::string error = m_run.standardError();
    ASSERT_TRUE(error.ends_with('\n')) << error;
    const size_t lineStart = error.rfind('\n', error.size() - 2);
    const std::string reason = error.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
    EXPECT_TRUE(reason.starts_with(c.chinese(m_server))) << error;
    EXPECT_NE(reason.find(c.detail), std::string::npos) << error;
    EXPECT_EQ(error.find("启动失败"), error.rfind("启动失败")) << error;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, StartupFailureText, testing::ValuesIn(failureCases()),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// ---- The set as a setting, and the kept feeds ----

TEST_F(StartupTest, ASetValueThatIsNoPathSegmentEndsStartUpBeforeAnyRequest)
{
    m_run.writeSettings(settingsFor(m_server.baseUrl()) + "[data]\ncatalogue=../10.19-2020.S4\n");
    m_run.start();
    ASSERT_TRUE(m_run.waitForExit(30000));
    EXPECT_EQ(m_run.exitCode(), 1);
    EXPECT_NE(m_run.standardError().find("[data] catalogue"), std::string::npos);
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(StartupTest, TheCatalogueComesFromTheSetsFolder)
{
    m_run.writeSettings(settingsFor(m_server.baseUrl()) + "[data]\ncatalogue=11.2-2021.S5\n");
    m_run.start();
    ASSERT_TRUE(m_run.waitForExit(30000));
    // The mirror has no such set: its answer is no document, and the start ends.
    EXPECT_EQ(m_run.exitCode(), 1);
    // The four documents are asked for at once, all from the set's folder; the lineup list and
    // its names come beside them from the site.
    std::vector<std::string> paths;
    for (const std::string& path : m_server.requestedPaths())
        if (path.rfind("/act/", 0) != 0)
            paths.push_back(path);
    std::sort(paths.begin(), paths.end());
    const std::string folder = "/images/lol/act/img/tft/js/11.2-2021.S5/";
    EXPECT_EQ(paths,
        (std::vector<std::string>{folder + "chess.js", folder + "equip.js", folder + "job.js", folder + "race.js"}));
}

// Every file under data/feeds/ with its bytes.
std::map<std::string, std::string> keptFeeds(const fs::path& programDir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(programDir / "data/feeds"))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

class KeptFeedsStartTest : public StartupTest {
protected:
    // A good start: it keeps its feeds before the first window; then it is killed.
    void goodStart()
    {
        m_run.writeSettings(settingsFor(m_server.baseUrl()));
        m_run.start();
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!fs::exists(dir() / "data/feeds/fetch.ini")) {
            ASSERT_TRUE(m_run.running()) << m_run.standardError();
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(50ms);
        }
        m_run.terminate();
        m_server.stop();
    }

    void expectFailedOfflineStart(const std::string& settings)
    {
        const auto before = keptFeeds(dir());
        m_run.writeSettings(settingsFor(m_server.baseUrl()) + settings);
        m_run.start();
        ASSERT_TRUE(m_run.waitForExit(30000));
        EXPECT_EQ(m_run.exitCode(), 1);
        m_stderr = m_run.standardError();
        EXPECT_FALSE(m_stderr.empty());
        EXPECT_EQ(keptFeeds(dir()), before);
    }

    fs::path dir() const { return m_run.dir().toStdString(); }

    std::string m_stderr;
};

TEST_F(KeptFeedsStartTest, WithoutOfflineAStartWithoutNetworkEndsAsBefore)
{
    goodStart();
    expectFailedOfflineStart("");
    expectFailedOfflineStart("[net]\noffline=off\n");
}

TEST_F(KeptFeedsStartTest, AKeptCopyThatDoesNotParseIsNeverUsed)
{
    goodStart();
    const std::string list = readFile(dir() / "data/feeds/TFTlinelist_set4.js");
    std::ofstream(dir() / "data/feeds/TFTlinelist_set4.js", std::ios::binary | std::ios::trunc)
        << list.substr(0, list.size() / 2);
    expectFailedOfflineStart("[net]\noffline=last\n");
    EXPECT_NE(m_stderr.find("kept data cannot be used"), std::string::npos) << m_stderr;
}

TEST_F(KeptFeedsStartTest, KeptFeedsOfAnotherSetAreNeverUsed)
{
    goodStart();
    expectFailedOfflineStart("[data]\nlineups=set5\n[net]\noffline=last\n");
    EXPECT_NE(m_stderr.find("set5"), std::string::npos) << m_stderr;
}

// ---- Requests side by side, and their order one at a time ----

const std::string catalogueDir = "/images/lol/act/img/tft/js/10.19-2020.S4/";

bool isPicture(const std::string& path)
{
    return path.rfind("/act/", 0) != 0 && path.rfind(catalogueDir, 0) != 0;
}

// The name scripts in the order of the lineup list's members, as the list's script holds them.
std::vector<std::string> nameScriptsInListOrder()
{
    const std::string script = readFile(sampleDir / listPath.substr(1));
    const size_t start = script.find("{return") + 7;
    const auto list = nlohmann::ordered_json::parse(script.substr(start, script.find(";});/*", start) - start));
    std::vector<std::string> paths;
    for (const auto& [key, value] : list.items())
        paths.push_back(namePrefix + key + ".js");
    return paths;
}

// Waits for the shop watcher's first line, which comes once start-up is through, then ends it.
void expectRunningStart(ProgramRun& run)
{
    run.start();
    std::string output;
    ASSERT_TRUE(run.waitForOutput("正在寻找游戏,等待开始!", output)) << output << run.standardError();
    run.terminate();
}

TEST_F(StartupTest, OneAtATimeTheRequestsComeInTheOrderOfTheFetches)
{
    m_run.writeSettings(settingsFor(m_server.baseUrl()) + "[net]\nparallel=1\n");
    std::vector<std::string> expected;
    for (const char* document : {"chess.js", "equip.js", "job.js", "race.js"})
        expected.push_back(catalogueDir + document);
    expected.push_back(listPath);
    for (const std::string& name : nameScriptsInListOrder())
        expected.push_back(name);

    for (const char* start : {"first", "warm"}) {
        m_server.clearRequests();
        expectRunningStart(m_run);
        const std::vector<std::string> paths = m_server.requestedPaths();
        std::vector<std::string> feeds;
        std::copy_if(
            paths.begin(), paths.end(), std::back_inserter(feeds), [](auto& path) { return !isPicture(path); });
        EXPECT_EQ(feeds, expected) << start;
        // The pictures, when there are any, come between the catalogue and the lineup list.
        const auto firstPicture = std::find_if(paths.begin(), paths.end(), isPicture);
        if (std::string(start) == "first") {
            ASSERT_NE(firstPicture, paths.end());
            EXPECT_EQ(*std::prev(firstPicture), catalogueDir + "race.js");
            EXPECT_TRUE(std::all_of(firstPicture, std::find(paths.begin(), paths.end(), listPath), isPicture));
        } else {
            EXPECT_EQ(firstPicture, paths.end());
        }
    }
}

// The lineup list needs nothing of the catalogue: it and its names are fetched while the four
// documents are still on their way, and the start completes once they come.
TEST_F(StartupTest, TheLineupListComesBesideTheCatalogue)
{
    m_run.writeSettings(settingsFor(m_server.baseUrl()));
    expectRunningStart(m_run);
    MirrorFault held;
    held.held = true;
    for (const char* document : {"chess.js", "equip.js", "job.js", "race.js"})
        m_server.setFault(catalogueDir + document, held);
    m_server.clearRequests();
    m_run.start();

    const std::vector<std::string> names = nameScriptsInListOrder();
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!std::all_of(names.begin(), names.end(), [&](const auto& path) { return requested(m_server, path); })) {
        ASSERT_TRUE(m_run.running()) << m_run.standardError();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the names waited for the catalogue";
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(m_server.heldCount(), 4u);
    EXPECT_TRUE(requested(m_server, listPath));

    m_server.releaseHeld();
    std::string output;
    EXPECT_TRUE(m_run.waitForOutput("正在寻找游戏,等待开始!", output)) << output << m_run.standardError();
    m_run.terminate();
}

struct HeldFailure {
    const char* name;
    std::string failing; // the request that fails
    std::vector<std::string> held; // its batch, held at the mirror meanwhile
};

std::vector<std::string> otherCatalogueDocuments(const std::string& failing)
{
    std::vector<std::string> others;
    for (const char* document : {"chess.js", "equip.js", "job.js", "race.js"})
        if (catalogueDir + document != failing)
            others.push_back(catalogueDir + document);
    return others;
}

std::vector<HeldFailure> heldFailures()
{
    std::vector<HeldFailure> cases;
    for (const char* document : {"chess", "equip", "job", "race"}) {
        const std::string path = catalogueDir + document + ".js";
        cases.push_back({document, path, otherCatalogueDocuments(path)});
    }
    std::vector<std::string> names = nameScriptsInListOrder();
    const std::string failing = names[names.size() / 2];
    names.erase(names.begin() + std::ptrdiff_t(names.size() / 2));
    cases.push_back({"nameScript", failing, names});
    return cases;
}

// Files a write left behind under data/, which is never to happen.
std::vector<std::string> temporaryFilesUnder(const fs::path& data)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.path().filename().string().find(".zandrel-part") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

class SideBySideFailure : public StartupTest, public testing::WithParamInterface<HeldFailure> {};

// A start that fails while the rest of its batch is still on its way ends at once with the
// failure, and a start on the network before it keeps its feeds as they were.
TEST_P(SideBySideFailure, EndsAtOnceNamingTheAddressAndWritesNothing)
{
    const HeldFailure& c = GetParam();
    m_run.writeSettings(settingsFor(m_server.baseUrl()));
    expectRunningStart(m_run);
    const fs::path dir = m_run.dir().toStdString();
    const auto kept = keptFeeds(dir);
    ASSERT_FALSE(kept.empty());

    MirrorFault held;
    held.held = true;
    for (const std::string& path : c.held)
        m_server.setFault(path, held);
    MirrorFault cut;
    cut.cut = MirrorCut::CloseMidBody;
    m_server.setFault(c.failing, cut);
    m_server.clearRequests();
    m_run.start();
    ASSERT_TRUE(m_run.waitForExit(30000));
    EXPECT_EQ(m_run.exitCode(), 1);
    const std::string errors = m_run.standardError();
    EXPECT_NE(errors.find("GET " + m_server.baseUrl() + c.failing + ": "), std::string::npos) << errors;
    // The rest of the batch was asked for, and is still held: the failure did not wait for it.
    EXPECT_GT(m_server.heldCount(), 0u);
    EXPECT_EQ(keptFeeds(dir), kept);
    EXPECT_EQ(temporaryFilesUnder(dir / "data"), std::vector<std::string>{});
    m_server.releaseHeld();
}

INSTANTIATE_TEST_SUITE_P(EachBatch, SideBySideFailure, testing::ValuesIn(heldFailures()),
    [](const testing::TestParamInfo<HeldFailure>& param) { return std::string(param.param.name); });

// ---- HTTP/2 through nghttpx, as the publisher's CDN serves it ----

class Http2StartTest : public testing::Test {
protected:
    // The front for the mirror, and the settings that reach it as two hosts (asset 127.0.0.1,
    // site localhost), trusted through the test authority.
    H2Front& front(H2FrontOptions options = {})
    {
        m_front = std::make_unique<H2Front>(m_certificates.server, m_serverPort, options);
        m_front->start();
        m_server.setAssetHost(m_front->baseUrl());
        const std::string port = m_front->baseUrl().substr(m_front->baseUrl().rfind(':'));
        m_run.writeSettings("[hosts]\nasset=https://127.0.0.1" + port + "\nsite=https://localhost" + port +
                            "\n[tls]\nca_file=" + m_certificates.authority.string() + "\n");
        return *m_front;
    }

    // The connections that carried the requests of each host.
    static std::map<std::string, std::set<int>> connectionsByHost(const std::vector<FrontRequest>& requests)
    {
        std::map<std::string, std::set<int>> byHost;
        for (const FrontRequest& request : requests)
            byHost[request.path.rfind("/act/", 0) == 0 ? "site" : "asset"].insert(request.clientPort);
        return byHost;
    }

    MirrorServer m_server{sampleDir};
    int m_serverPort = m_server.start();
    TempDir m_certificateDir;
    TestCertificates m_certificates = makeTestCertificates(m_certificateDir.path());
    std::unique_ptr<H2Front> m_front;
    ProgramRun m_run;
};

TEST_F(Http2StartTest, FirstAndWarmStartEachTakeOneConnectionPerHost)
{
    H2Front& h2 = front();
    for (const char* start : {"first", "warm"}) {
        h2.clearRequests();
        m_server.clearRequests();
        expectRunningStart(m_run);
        const std::vector<FrontRequest> served = h2.requests(m_server.requests().size());
        EXPECT_EQ(served.size(), m_server.requests().size()) << start;
        for (const FrontRequest& request : served)
            EXPECT_EQ(request.protocol, "h2") << start << " " << request.path;
        const auto byHost = connectionsByHost(served);
        ASSERT_EQ(byHost.size(), 2u) << start;
        EXPECT_EQ(byHost.at("asset").size(), 1u) << start;
        EXPECT_EQ(byHost.at("site").size(), 1u) << start;
    }
    EXPECT_GT(entriesIn(fs::path(m_run.dir().toStdString()) / "data/chess"), 0u);
}

TEST_F(Http2StartTest, AStreamResetAmongThePicturesEndsTheStartAndLeavesNoPartFile)
{
    front();
    const std::string picture =
        "/images/lol/act/img/tft/champions/" +
        nlohmann::ordered_json::parse(readFile(sampleDir / chessPath.substr(1)))["data"][10]["name"].get<std::string>();
    MirrorFault cut;
    cut.cut = MirrorCut::CloseMidBody;
    m_server.setFault(picture, cut);
    m_run.start();
    ASSERT_TRUE(m_run.waitForExit(30000));
    EXPECT_EQ(m_run.exitCode(), 1);
    const std::string errors = m_run.standardError();
    EXPECT_NE(errors.find("GET https://127.0.0.1:"), std::string::npos) << errors;
    EXPECT_NE(errors.find(picture + ": "), std::string::npos) << errors;
    EXPECT_EQ(temporaryFilesUnder(fs::path(m_run.dir().toStdString()) / "data"), std::vector<std::string>{});

    // The next start gets the picture whole.
    m_server.clearFaults();
    expectRunningStart(m_run);
}

TEST_F(Http2StartTest, AConnectionSentAwayOnTheWayIsNoFailure)
{
    H2Front& h2 = front({.requestsPerConnection = 5});
    // The first start's two hundred requests: one connection per host would have done without the
    // GOAWAYs.
    expectRunningStart(m_run);
    EXPECT_EQ(h2.requests(m_server.requests().size()).size(), m_server.requests().size());
    EXPECT_GE(h2.connections(), 3u);

    // A warm start's few requests may all reach the proxy before it sends its GOAWAY, which then
    // serves them all; either way the start runs.
    h2.clearRequests();
    m_server.clearRequests();
    expectRunningStart(m_run);
    EXPECT_EQ(h2.requests(m_server.requests().size()).size(), m_server.requests().size());
}

TEST_F(Http2StartTest, AHostWithoutH2IsReachedOverHttp11)
{
    H2Front& h1 = front({.http11Only = true});
    expectRunningStart(m_run);
    const std::vector<FrontRequest> served = h1.requests(m_server.requests().size());
    ASSERT_FALSE(served.empty());
    EXPECT_EQ(served.size(), m_server.requests().size());
    for (const FrontRequest& request : served)
        EXPECT_EQ(request.protocol, "http/1.1") << request.path;
}

} // namespace
