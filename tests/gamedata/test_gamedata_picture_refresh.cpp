// The picture cache against a real loopback server, in a temporary working directory.

#include "common/safe_files.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/kept_feeds.h"
#include "gamedata/paths.h"
#include "gamedata/picture_file.h"
#include "gamedata/picture_refresh.h"
#include "gamedata/recolour.h"
#include "gamedata/scaled_copies.h"
#include "gamedata/tft.h"
#include "gamedata/url.h"

#include "mirror_server.h"
#include "picture_fixtures.h"
#include "test_support.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include <sys/stat.h>

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr char Champions[] = "/images/lol/act/img/tft/champions/";
constexpr char WideChampions[] = "/images/lol/tft/cham-icons/624x318/";

class PictureCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* dir : {Path_chess, Path_chess_D, Path_equip, Path_job, Path_race, Path_job2, Path_race2})
            fs::create_directories(dir);
        m_server.start();
        m_base = m_server.baseUrl();
    }

    // Puts a file on the server at the request path.
    void host(const std::string& path, const std::string& bytes) { writeFile(m_root.path() / path.substr(1), bytes); }

    ChessRecord champion(const json& name)
    {
        return ChessRecord(feedElement(ChessRecord::keys, {{"name", name}}));
    }
    template <class Record>
    Record addressed(const json& imagePath)
    {
        return Record(feedElement(Record::keys, {{"imagePath", imagePath}}));
    }

    // Two champions, two items, one class, one origin, all of them hosted.
    Catalogue hostedCatalogue()
    {
        for (const char* name : {"Aatrox", "Miss Fortune"}) {
            host(Champions + std::string(name) + ".png", std::string("square ") + name);
            host(WideChampions + std::string(name) + ".jpg", std::string("wide ") + name);
        }
        host("/img/equip/301.png", "item 301");
        host("/img/equip/302.png", "item 302");
        host("/img/job/1.png", iconWithAlpha());
        host("/img/race/5.png", iconWithAlpha());
        Catalogue catalogue;
        catalogue.chess = {champion("Aatrox.png"), champion("Miss Fortune.png")};
        catalogue.equip = {addressed<EquipRecord>(m_base + "/img/equip/301.png"),
                           addressed<EquipRecord>(m_base + "/img/equip/302.png")};
        catalogue.job = {addressed<JobRecord>(m_base + "/img/job/1.png")};
        catalogue.race = {addressed<RaceRecord>(m_base + "/img/race/5.png")};
        return catalogue;
    }

    // Every file under the working directory, relative to it.
    std::set<std::string> filesWritten() const
    {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_work.path()))
            if (!entry.is_directory())
                files.insert(fs::relative(entry.path(), m_work.path()).generic_string());
        return files;
    }

    TempDir m_work;
    WorkingDirectory m_cwd{m_work.path()};
    TempDir m_root;
    MirrorServer m_server{m_root.path()};
    std::string m_base;
    std::unique_ptr<HttpClient> m_http = createCurlHttpClient();
};

TEST_F(PictureCache, EmptyCacheFetchesEverySetInOrderWithoutCustomHeaders)
{
    const Catalogue catalogue = hostedCatalogue();

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(m_server.requestedPaths(), (std::vector<std::string>{
        "/images/lol/act/img/tft/champions/Aatrox.png", "/images/lol/act/img/tft/champions/Miss Fortune.png",
        "/images/lol/tft/cham-icons/624x318/Aatrox.jpg", "/images/lol/tft/cham-icons/624x318/Miss Fortune.jpg",
        "/img/equip/301.png", "/img/equip/302.png", "/img/job/1.png", "/img/race/5.png"}));
    for (const MirrorRequest& request : m_server.requests())
        EXPECT_EQ(request.userAgent, "") << request.path;

    EXPECT_EQ(readFile("data/chess/Aatrox.png"), "square Aatrox");
    EXPECT_EQ(readFile("data/chess/Miss Fortune.png"), "square Miss Fortune");
    EXPECT_EQ(readFile("data/chess_d/Miss Fortune.jpg"), "wide Miss Fortune");
    EXPECT_EQ(readFile("data/equip/302.png"), "item 302");
    EXPECT_EQ(readFile("data/job2/1.png"), iconWithAlpha());
    EXPECT_EQ(readFile("data/race2/5.png"), iconWithAlpha());
    for (const char* white : {"data/job/1.png", "data/race/5.png"}) {
        SCOPED_TRACE(white);
        const PixelArray pixels = readPixels(white);
        ASSERT_EQ(pixels.channels, 4);
        EXPECT_EQ(std::vector<std::uint8_t>(pixels.values.begin(), pixels.values.begin() + 8),
                  (std::vector<std::uint8_t>{255, 255, 255, 255, 255, 255, 255, 1}));
    }
    EXPECT_EQ(filesWritten().size(), 10u);
}

TEST_F(PictureCache, OnlyTheRecordsFilesCountSoAStrayFileHidesNoMissingPicture)
{
    const Catalogue catalogue = hostedCatalogue();
    // As many entries as records, or more, but a record's file is missing: the set is fetched.
    writeFile("data/chess/Aatrox.png", "square Aatrox");
    writeFile("data/chess/Thumbs.db", "stray");
    fs::create_directories("data/chess/folder");
    writeFile("data/chess_d/a.jpg", "a");
    writeFile("data/chess_d/b.jpg", "b");
    writeFile("data/chess_d/c.jpg", "c");
    // Every record's file is there: the set is left alone, strays and all.
    writeFile("data/equip/301.png", "old 301");
    writeFile("data/equip/302.png", "old 302");
    writeFile("data/equip/Thumbs.db", "stray");

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(readFile("data/chess/Miss Fortune.png"), "square Miss Fortune");
    EXPECT_EQ(readFile("data/chess_d/Aatrox.jpg"), "wide Aatrox");
    EXPECT_EQ(readFile("data/equip/301.png"), "old 301");
    for (const std::string& path : m_server.requestedPaths())
        EXPECT_NE(path.rfind("/img/equip/", 0), 0u) << path;
}

TEST_F(PictureCache, OneFileFewerDownloadsTheWholeSetAgain)
{
    const Catalogue catalogue = hostedCatalogue();
    downSJ(catalogue, *m_http, m_base);
    fs::remove("data/chess/Aatrox.png");
    writeFile("data/chess/Miss Fortune.png", "stale");
    m_server.clearRequests();

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(m_server.requestedPaths(), (std::vector<std::string>{"/images/lol/act/img/tft/champions/Aatrox.png",
                                                          "/images/lol/act/img/tft/champions/Miss Fortune.png"}));
    EXPECT_EQ(readFile("data/chess/Aatrox.png"), "square Aatrox");
    EXPECT_EQ(readFile("data/chess/Miss Fortune.png"), "square Miss Fortune");
}

// A name two records share, or one no file can have, never keeps a set from being complete.
TEST_F(PictureCache, SharedOrUnusableNamesAreFetchedOnceAndThenLeftAlone)
{
    Catalogue catalogue = hostedCatalogue();
    catalogue.chess = {champion("Aatrox.png"), champion("Aatrox.png"), champion("../escape.png")};

    downSJ(catalogue, *m_http, m_base);
    EXPECT_EQ(readFile("data/chess/Aatrox.png"), "square Aatrox");
    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(m_server.requestedPaths(), std::vector<std::string>{});
}

TEST_F(PictureCache, TraitIconsAreJudgedByTheirWhiteDirectory)
{
    const Catalogue catalogue = hostedCatalogue();
    downSJ(catalogue, *m_http, m_base);

    fs::remove("data/race2/5.png");
    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);
    EXPECT_TRUE(m_server.requestedPaths().empty());
    EXPECT_FALSE(fs::exists("data/race2/5.png"));

    fs::remove("data/job/1.png");
    fs::remove("data/job2/1.png");
    downSJ(catalogue, *m_http, m_base);
    EXPECT_EQ(m_server.requestedPaths(), (std::vector<std::string>{"/img/job/1.png"}));
    EXPECT_EQ(readFile("data/job2/1.png"), iconWithAlpha());
    EXPECT_EQ(readPixels("data/job/1.png").values[0], 255);
}

TEST_F(PictureCache, ExcludedItemsAreNeitherCountedNorDownloaded)
{
    hostedCatalogue();
    json data = json::array();
    for (const char* id : {"212", "301", "355"})
        data.push_back(feedElement(EquipRecord::keys, {{"equipId", id}, {"imagePath", m_base + "/img/equip/" + id + ".png"}}));
    MirrorFault document;
    document.body = json{{"data", data}}.dump();
    m_server.setFault("/images/lol/act/img/tft/js/10.19-2020.S4/equip.js", document);
    Catalogue catalogue;
    catalogue.equip = TFT(*m_http, m_base, m_base).get_equip();
    m_server.clearRequests();

    downSJ(catalogue, *m_http, m_base);
    EXPECT_EQ(m_server.requestedPaths(), (std::vector<std::string>{"/img/equip/301.png"}));

    // One item file is as many as the catalogue's items: nothing more is fetched.
    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);
    EXPECT_TRUE(m_server.requestedPaths().empty());
}

TEST_F(PictureCache, ErrorStatusIsLoggedAndNotCachedSoTheNextStartFetchesAgain)
{
    const Catalogue catalogue = hostedCatalogue();
    MirrorFault notFound;
    notFound.status = 404; // the body is still the picture: only the status tells
    m_server.setFault("/images/lol/act/img/tft/champions/Aatrox.png", notFound);
    MirrorFault serverError;
    serverError.status = 500;
    m_server.setFault("/img/job/1.png", serverError);

    testing::internal::CaptureStdout();
    downSJ(catalogue, *m_http, m_base);
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(log, "跳过图片 状态 404 " + m_base + "/images/lol/act/img/tft/champions/Aatrox.png\n"
                   "跳过图片 状态 500 " + m_base + "/img/job/1.png\n");
    EXPECT_FALSE(fs::exists("data/chess/Aatrox.png"));
    EXPECT_TRUE(fs::exists("data/chess/Miss Fortune.png"));
    EXPECT_FALSE(fs::exists("data/job2/1.png"));
    EXPECT_FALSE(fs::exists("data/job/1.png"));
    EXPECT_TRUE(fs::exists("data/race/5.png"));

    m_server.clearFaults();
    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);
    EXPECT_EQ(m_server.requestedPaths(), (std::vector<std::string>{"/images/lol/act/img/tft/champions/Aatrox.png",
                                                          "/images/lol/act/img/tft/champions/Miss Fortune.png",
                                                          "/img/job/1.png"}));
    EXPECT_EQ(readFile("data/chess/Aatrox.png"), "square Aatrox");
    EXPECT_TRUE(fs::exists("data/job/1.png"));
}

TEST_F(PictureCache, NameThatIsNoPlainFileNameIsNeverFetchedOrWritten)
{
    Catalogue catalogue = hostedCatalogue();
    host(Champions + std::string("a?b#c.png"), "odd but plain");
    host(WideChampions + std::string("a?b#c.jpg"), "odd but plain, wide");
    catalogue.chess = {champion("../escape.png"), champion(".."), champion("."), champion("a\\b.png"),
                       champion("C:evil.png"),    champion("line\nbreak.png"), champion(""), champion(nullptr),
                       champion("a?b#c.png")};
    catalogue.equip = {addressed<EquipRecord>(m_base + "/img/equip/"), addressed<EquipRecord>(m_base + "/img/.."),
                       addressed<EquipRecord>(m_base + "/img/equip/301.png")};
    catalogue.job = {addressed<JobRecord>("C:\\x\\..\\..\\evil.png")};
    catalogue.race = {addressed<RaceRecord>(7)};

    testing::internal::CaptureStdout();
    downSJ(catalogue, *m_http, m_base);
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(m_server.requestedPaths(), (std::vector<std::string>{"/images/lol/act/img/tft/champions/a?b#c.png",
                                                          "/images/lol/tft/cham-icons/624x318/a?b#c.jpg",
                                                          "/img/equip/301.png"}));
    EXPECT_EQ(filesWritten(),
              (std::set<std::string>{"data/chess/a?b#c.png", "data/chess_d/a?b#c.jpg", "data/equip/301.png"}));
    EXPECT_FALSE(fs::exists(m_work.path().parent_path() / "escape.png"));
    // Eight bad champion names, twice (square and wide), two bad items, one class, one origin.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 20);
    EXPECT_NE(log.find("跳过图片 文件名不可用 \"../escape.png\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("跳过图片 文件名不可用 \"line\\nbreak.png\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("跳过图片 文件名不可用 null\n"), std::string::npos) << log;
    EXPECT_NE(log.find("跳过图片 文件名不可用 7\n"), std::string::npos) << log;
}

// The temporary files in a directory of the working directory.
std::vector<std::string> temporaryFilesIn(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        if (isTemporaryName(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(PictureCache, WhatAnInterruptedWriteLeftDoesNotCountAndIsCleared)
{
    const Catalogue catalogue = hostedCatalogue();
    writeFile("data/chess/Aatrox.png", "square Aatrox");
    writeFile("data/chess/zandrel-0123456789abcdef.zandrel-part", "square Miss");
    // Kept as downloaded, never counted: cleared all the same.
    writeFile("data/job2/zandrel-0123456789abcdef.zandrel-part", "half an icon");
    writeFile("data/race2/Old name.png.zandrel-part", "half an icon");
    writeFile("data/race2/keep.png", "not a temporary file");

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(readFile("data/chess/Miss Fortune.png"), "square Miss Fortune");
    for (const char* directory : {Path_chess, Path_chess_D, Path_equip, Path_job, Path_race, Path_job2, Path_race2})
        EXPECT_EQ(temporaryFilesIn(directory), std::vector<std::string>{}) << directory;
    EXPECT_EQ(readFile("data/race2/keep.png"), "not a temporary file");
}

TEST_F(PictureCache, LeftOversOfTheDownloadDirectoriesGoEvenWhenTheSetIsComplete)
{
    const Catalogue catalogue = hostedCatalogue();
    writeFile("data/job/1.png", "white");
    writeFile("data/race/5.png", "white");
    writeFile("data/job2/zandrel-aaaaaaaaaaaaaaaa.zandrel-part", "x");
    writeFile("data/race2/zandrel-bbbbbbbbbbbbbbbb.zandrel-part", "x");

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(temporaryFilesIn(Path_job2), std::vector<std::string>{});
    EXPECT_EQ(temporaryFilesIn(Path_race2), std::vector<std::string>{});
    EXPECT_EQ(readFile("data/job/1.png"), "white"); // the set itself was left alone
}

TEST_F(PictureCache, WriteThatFailsLeavesNeitherAPartialFileNorATemporaryOne)
{
    const Catalogue catalogue = hostedCatalogue();
    // A directory in the way of the picture: the finished file cannot be moved into place.
    writeFile("data/chess/Aatrox.png/inside", "x");

    EXPECT_THROW(downSJ(catalogue, *m_http, m_base), FeedError);

    EXPECT_EQ(readFile("data/chess/Aatrox.png/inside"), "x");
    EXPECT_EQ(temporaryFilesIn(Path_chess), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists("data/chess/Miss Fortune.png"));
}

// Links planted under the names that writes used to take, and at the pictures themselves: every
// write stays in the cache, and nothing outside it changes.
TEST_F(PictureCache, PlantedLinksNeverTakeAWriteOutOfTheCache)
{
    const Catalogue catalogue = hostedCatalogue();
    const fs::path outside = m_root.path() / "outside.txt";
    writeFile(outside, "outside");
    for (const char* planted : {"data/chess/Aatrox.png.zandrel-part", "data/chess_d/Aatrox.jpg.zandrel-part",
                                "data/job2/1.png.zandrel-part", "data/job/1.png.zandrel-part",
                                "data/equip/301.png"})
        fs::create_symlink(outside, planted);

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(readFile(outside), "outside");
    EXPECT_EQ(fs::symlink_status("data/equip/301.png").type(), fs::file_type::regular);
    EXPECT_EQ(readFile("data/equip/301.png"), "item 301");
    EXPECT_EQ(readFile("data/chess/Aatrox.png"), "square Aatrox");
    EXPECT_TRUE(fs::exists("data/job/1.png"));
}

// Status answers other than 2xx are error pages or redirections: none is kept as a picture. An
// error page is skipped with a log line; a redirect answer that comes last (one without a place to
// go on to) is a failure of the request, naming its address.
class PictureStatus : public PictureCache, public testing::WithParamInterface<int> {};

TEST_P(PictureStatus, DecidesWhetherThePictureIsStored)
{
    const Catalogue catalogue = hostedCatalogue();
    MirrorFault fault;
    fault.status = GetParam();
    m_server.setFault(Champions + std::string("Aatrox.png"), fault);

    const bool success = GetParam() >= 200 && GetParam() <= 299;
    const bool redirect = GetParam() >= 300 && GetParam() <= 399;
    testing::internal::CaptureStdout();
    try {
        downSJ(catalogue, *m_http, m_base);
        EXPECT_FALSE(redirect) << "no failure";
    } catch (const TransportError& e) {
        EXPECT_TRUE(redirect) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("GET " + m_base + Champions + "Aatrox.png: redirect", 0), 0u) << e.what();
    }
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(fs::exists("data/chess/Aatrox.png"), success);
    EXPECT_EQ(log.find("跳过图片 状态 " + std::to_string(GetParam()) + " ") != std::string::npos, !success && !redirect)
        << log;
}

INSTANTIATE_TEST_SUITE_P(Statuses, PictureStatus, testing::Values(200, 203, 299, 300, 301, 302, 303, 307, 308, 399, 400));

TEST_F(PictureCache, TransportFailureStopsTheRefresh)
{
    const Catalogue catalogue = hostedCatalogue();
    m_server.stop();
    EXPECT_THROW(downSJ(catalogue, *m_http, m_base), FeedError);
}

TEST_F(PictureCache, TraitIconWithoutAlphaStopsWithBadSize)
{
    const Catalogue catalogue = hostedCatalogue();
    host("/img/job/1.png", pictureWithoutAlpha());

    try {
        downSJ(catalogue, *m_http, m_base);
        ADD_FAILURE() << "no failure";
    } catch (const FeedError& e) {
        EXPECT_STREQ(e.what(), "Bad size");
    }
    // What was written before the failure stays.
    EXPECT_TRUE(fs::exists("data/equip/302.png"));
    EXPECT_TRUE(fs::exists("data/job2/1.png"));
    EXPECT_FALSE(fs::exists("data/job/1.png"));
    EXPECT_TRUE(m_server.requests().back().path == "/img/job/1.png");
}

// An address with a blank is fetched, the blank sent as %20, and stored under its name as given.
TEST_F(PictureCache, AddressWithBlanksIsFetchedWithThemEncoded)
{
    Catalogue catalogue = hostedCatalogue();
    host("/img/equip/blank name.png", "blank");
    host("/img/equip/亚索 2.png", "chinese");
    host("/img/equip/already%20encoded.png", "kept");
    catalogue.equip = {addressed<EquipRecord>(m_base + "/img/equip/blank name.png"),
                       addressed<EquipRecord>(m_base + "/img/equip/亚索 2.png"),
                       addressed<EquipRecord>(m_base + "/img/equip/already%2520encoded.png")};

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(readFile("data/equip/blank name.png"), "blank");
    EXPECT_EQ(readFile("data/equip/亚索 2.png"), "chinese");
    EXPECT_EQ(readFile("data/equip/already%2520encoded.png"), "kept");
}

TEST(Addresses, OnlyWhatCannotStandInAnAddressIsEncoded)
{
    EXPECT_EQ(encodeAddress("https://h:1/a b/c.png"), "https://h:1/a%20b/c.png");
    EXPECT_EQ(encodeAddress("http://h/亚"), "http://h/%E4%BA%9A");
    EXPECT_EQ(encodeAddress("http://h/\t\"<>\\^`{|}\x7f"), "http://h/%09%22%3C%3E%5C%5E%60%7B%7C%7D%7F");
    const std::string kept = "https://user@h:8/p%20q/;x=1?a=b&c=d#f~!$'()*+,-._";
    EXPECT_EQ(encodeAddress(kept), kept);
}

TEST_F(PictureCache, SideBySideStoresExactlyWhatOneAfterAnotherStores)
{
    const Catalogue catalogue = hostedCatalogue();
    std::vector<std::pair<size_t, size_t>> progress;

    downSJ(catalogue, *m_http, m_base, 4, [&](size_t done, size_t total) { progress.emplace_back(done, total); });

    std::vector<std::string> requested = m_server.requestedPaths();
    std::sort(requested.begin(), requested.end());
    EXPECT_EQ(requested, (std::vector<std::string>{
        "/images/lol/act/img/tft/champions/Aatrox.png", "/images/lol/act/img/tft/champions/Miss Fortune.png",
        "/images/lol/tft/cham-icons/624x318/Aatrox.jpg", "/images/lol/tft/cham-icons/624x318/Miss Fortune.jpg",
        "/img/equip/301.png", "/img/equip/302.png", "/img/job/1.png", "/img/race/5.png"}));
    EXPECT_LE(m_server.connections(), 4u);
    EXPECT_EQ(readFile("data/chess/Miss Fortune.png"), "square Miss Fortune");
    EXPECT_EQ(readFile("data/chess_d/Aatrox.jpg"), "wide Aatrox");
    EXPECT_EQ(readFile("data/equip/301.png"), "item 301");
    EXPECT_EQ(readFile("data/job2/1.png"), iconWithAlpha());
    EXPECT_EQ(readPixels("data/race/5.png").values[0], 255);
    EXPECT_EQ(filesWritten().size(), 10u);
    EXPECT_EQ(progress, (std::vector<std::pair<size_t, size_t>>{
        {0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}}));

    // Nothing to fetch: no progress at all, so no window would show it.
    progress.clear();
    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base, 4, [&](size_t done, size_t total) { progress.emplace_back(done, total); });
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(m_server.requests().empty());
}

// A picture whose connection breaks while the ones started after it wait at the server.
TEST_F(PictureCache, FailureAmongSideBySideDownloadsStopsTheRestAndLeavesNoPartFile)
{
    const Catalogue catalogue = hostedCatalogue();
    // Every picture after the failing one waits at the server, so that nothing but the first can
    // come in before the failure, whenever the client notices it.
    MirrorFault held;
    held.held = true;
    for (const char* path : {"/images/lol/tft/cham-icons/624x318/Aatrox.jpg", "/images/lol/tft/cham-icons/624x318/Miss Fortune.jpg",
                             "/img/equip/301.png", "/img/equip/302.png", "/img/job/1.png", "/img/race/5.png"})
        m_server.setFault(path, held);
    MirrorFault reset;
    reset.cut = MirrorCut::CloseMidBody;
    const std::string failing = "/images/lol/act/img/tft/champions/Miss Fortune.png";
    m_server.setFault(failing, reset);

    try {
        downSJ(catalogue, *m_http, m_base, 4);
        ADD_FAILURE() << "no failure";
    } catch (const FeedError& e) {
        const std::string address = m_base + "/images/lol/act/img/tft/champions/Miss%20Fortune.png";
        EXPECT_EQ(std::string(e.what()).rfind("GET " + address + ": ", 0), 0u) << e.what();
    }
    m_server.releaseHeld();

    // At most four ran at once: the first, the failing second, the next two, and the fifth in
    // the first one's place once it was through. Some may have been abandoned before they
    // reached the server; nothing after them started.
    const std::set<std::string> window{
        "/images/lol/act/img/tft/champions/Aatrox.png", "/images/lol/act/img/tft/champions/Miss Fortune.png",
        "/images/lol/tft/cham-icons/624x318/Aatrox.jpg", "/images/lol/tft/cham-icons/624x318/Miss Fortune.jpg",
        "/img/equip/301.png"};
    const std::vector<std::string> requested = m_server.requestedPaths();
    for (const std::string& path : requested)
        EXPECT_EQ(window.count(path), 1u) << path;
    EXPECT_NE(std::find(requested.begin(), requested.end(), failing), requested.end());
    // Only whole pictures, and no part file: at most the one before the failure.
    for (const std::string& file : filesWritten())
        EXPECT_EQ(file, "data/chess/Aatrox.png");
    if (fs::exists("data/chess/Aatrox.png")) {
        EXPECT_EQ(readFile("data/chess/Aatrox.png"), "square Aatrox");
    }

    m_server.clearFaults();
    downSJ(catalogue, *m_http, m_base, 4);
    EXPECT_EQ(filesWritten().size(), 10u);
    EXPECT_EQ(readFile("data/chess/Miss Fortune.png"), "square Miss Fortune");
}

TEST_F(PictureCache, RedirectedPictureIsStoredFromTheFinalAnswerOnlyWhenThatIs2xx)
{
    Catalogue catalogue = hostedCatalogue();
    host("/moved/301.png", "item 301, moved");
    MirrorFault moved;
    moved.location = m_base + "/moved/301.png";
    m_server.setFault("/img/equip/301.png", moved);
    MirrorFault gone;
    gone.location = m_base + "/nowhere.png"; // the mirror answers 404
    m_server.setFault("/img/equip/302.png", gone);

    testing::internal::CaptureStdout();
    downSJ(catalogue, *m_http, m_base, 2);
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(readFile("data/equip/301.png"), "item 301, moved");
    EXPECT_FALSE(fs::exists("data/equip/302.png"));
    EXPECT_EQ(log, "跳过图片 状态 404 " + m_base + "/img/equip/302.png\n");
}

TEST(CacheFiles, PlainFileNames)
{
    for (const char* plain : {"Aatrox.png", "Miss Fortune.png", "a?b.png", ".hidden", ".a", "亚索.png", "CONSOLE.png",
                              "com10.png", "lpt.png", "nul_.png", "xcon.png", "com.png", "Aux-1.png", "prn1.png"})
        EXPECT_TRUE(isPlainFileName(plain)) << plain;
    for (const char* bad : {"", ".", "..", "a/b", "/abs", "a\\b", "C:x", "C:", "x:stream", "tab\there", "del\x7f",
                            "CON", "con", "NUL.png", "nul.tar.gz", "aux", "Aux.jpg", "PRN.png", "COM1.png", "com9",
                            "COM0.png", "lpt1", "LPT9.png", "nul .png", "CONIN$", "conout$.png", "COM\xC2\xB9.png",
                            "lpt\xC2\xB3", "x.zandrel-part",
                            // Windows drops a trailing dot or blank, so the file would get another name.
                            "...", "a.png.", "a.png ", "Aatrox ", "x. "})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    EXPECT_FALSE(isPlainFileName(std::string_view("nul\0x", 5)));
    EXPECT_TRUE(isPlainFileName(std::string(251, 'a') + ".png"));  // 255 bytes: as long as a name can be
    EXPECT_FALSE(isPlainFileName(std::string(252, 'a') + ".png")); // 256
    std::string wide = std::string(84, 'a'); // Chinese characters take three bytes each
    for (int i = 0; i < 57; ++i)
        wide += "亚";
    EXPECT_TRUE(isPlainFileName(wide));
    EXPECT_FALSE(isPlainFileName(wide + "a"));
}

TEST(CacheFiles, WholePathsLongerThanWindowsTakesAreRefused)
{
    const std::string folder = "C:\\Games\\Zandrel\\data\\chess\\"; // 28 units
    struct Case {
        std::string directory;
        std::string name;
        bool fits;
    };
    const std::vector<Case> cases = {
        {folder, "Aatrox.png", true},
        {folder, std::string(231, 'a'), true},  // 28 + 231 = 259
        {folder, std::string(232, 'a'), false}, // 260: MAX_PATH with its terminating zero
        {"C:\\Games\\Zandrel\\data\\chess", std::string(231, 'a'), true}, // the separator is counted once
        {folder, std::string(77, 'a') + "亚", true}, // three bytes, one unit
        {folder, std::string(230, 'a') + "\xF0\x9F\x98\x80", false}, // one character, two units
        // A short name still needs room for the temporary file it is written through.
        {std::string(258 - temporaryNameLength(), 'd') + "\\", "a.png", true}, // 259 with it
        {std::string(259 - temporaryNameLength(), 'd') + "\\", "a.png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitsWindowsPath(c.directory, c.name), c.fits) << c.directory << " " << c.name;
}

// Long names are written whole, never cut short by a temporary name that passes the file
// system's limit; names beyond it are skipped like any unusable name.
TEST_F(PictureCache, NamesUpToTheLongestAreWrittenAndLongerOnesSkipped)
{
    Catalogue catalogue = hostedCatalogue();
    const std::string longest = std::string(251, 'a') + ".png"; // its wide name is 255 bytes too
    const std::string tooLong = std::string(252, 'b') + ".png";
    const std::string wideTooLong = std::string(252, 'c');      // 252 bytes, but 256 as "ccc….jpg"
    // The server can keep what the file system takes; the longer names are never asked for.
    host(Champions + longest, "square");
    host(WideChampions + widePictureName(longest), "wide");
    host(Champions + wideTooLong, "square");
    catalogue.chess = {champion(longest), champion(tooLong), champion(wideTooLong), champion("NUL.png"), champion("com1")};

    testing::internal::CaptureStdout();
    downSJ(catalogue, *m_http, m_base);
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(readFile(fs::path(Path_chess) / longest), "square");
    EXPECT_EQ(readFile(fs::path(Path_chess_D) / widePictureName(longest)), "wide");
    for (const MirrorRequest& request : m_server.requests())
        EXPECT_EQ(request.path.find(tooLong), std::string::npos) << request.path;
    EXPECT_EQ(readFile(fs::path(Path_chess) / wideTooLong), "square");
    EXPECT_FALSE(fs::exists("data/chess/NUL.png"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 7) << log; // two for each bad name, one for the wide one
    EXPECT_NE(log.find("跳过图片 文件名不可用 \"NUL.png\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("跳过图片 文件名不可用 \"com1\"\n"), std::string::npos) << log;
}

TEST(CacheFiles, NewFileIsNeverCreatedThroughALink)
{
    TempDir dir;
    const fs::path outside = dir.path() / "outside.txt";
    writeFile(outside, "outside");
    fs::create_symlink(outside, dir.path() / "link");
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");

    EXPECT_NE(writeNewFile(dir.path() / "link", "evil"), "");
    EXPECT_NE(writeNewFile(dir.path() / "dangling", "evil"), "");
    EXPECT_NE(writeNewFile(outside, "evil"), ""); // an existing file is never truncated either
    EXPECT_EQ(readFile(outside), "outside");
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
    EXPECT_EQ(writeNewFile(dir.path() / "new", "fresh"), "");
    EXPECT_EQ(readFile(dir.path() / "new"), "fresh");
}

// Two writers of one picture at once, as two programs in one folder: every write succeeds and the
// file ends whole, with no temporary file left.
TEST(CacheFiles, WritersOfTheSamePictureNeverShareATemporaryFile)
{
    TempDir dir;
    const fs::path target = dir.path() / (std::string(243, 'n') + ".png");
    const std::string bytes(64 * 1024, 'p');
    std::atomic<int> failures{0};
    const auto writer = [&] {
        for (int i = 0; i < 200; ++i) {
            try {
                writeFileAtomically(target, bytes);
            } catch (const FeedError&) {
                ++failures;
            }
        }
    };
    std::thread first(writer), second(writer);
    first.join();
    second.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(CacheFiles, LockIsHeldUntilItsHolderLetsGo)
{
    TempDir dir;
    const fs::path file = dir.path() / "cache.lock";
    std::atomic<bool> secondHasIt{false};
    std::optional<FileLock> first(std::in_place, file);
    std::thread second([&] {
        const FileLock lock(file);
        secondHasIt = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(secondHasIt.load());
    first.reset();
    second.join();
    EXPECT_TRUE(secondHasIt.load());
}

TEST(CacheFiles, LockFileIsNeverOpenedThroughALink)
{
    TempDir dir;
    fs::create_symlink(dir.path() / "elsewhere", dir.path() / "cache.lock");
    EXPECT_THROW(FileLock(dir.path() / "cache.lock"), std::runtime_error);
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
}


// A wide picture as the asset host sends it: a JPEG whose pixels all differ from their neighbours,
// so that any scaling but the browser's shows.
std::string detailedWidePicture(int seed)
{
    QImage image(624, 318, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) & 255, (x * y + seed * 3) & 255, (x ^ y) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

// The wide picture at the path scaled as the browser scales it.
QImage scaledAsTheBrowserDoes(const char* path)
{
    return QImage(QString::fromLatin1(path))
        .scaled(WideCardPictureWidth, WideCardPictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

constexpr char AatroxCopy[] = "data/chess_d_scaled/204x102/Aatrox.bmp";
constexpr char MissFortuneCopy[] = "data/chess_d_scaled/204x102/Miss Fortune.bmp";

TEST_F(PictureCache, StoredWidePicturesGetALosslessCopyAtTheCardSizeOutsideTheCountedDirectory)
{
    const Catalogue catalogue = hostedCatalogue();
    host(WideChampions + std::string("Aatrox.jpg"), detailedWidePicture(1));
    host(WideChampions + std::string("Miss Fortune.jpg"), detailedWidePicture(2));

    downSJ(catalogue, *m_http, m_base);

    const QImage copy(QString::fromLatin1(AatroxCopy));
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy.size(), QSize(204, 102));
    EXPECT_EQ(copy, scaledAsTheBrowserDoes("data/chess_d/Aatrox.jpg"));
    EXPECT_EQ(QImage(QString::fromLatin1(MissFortuneCopy)), scaledAsTheBrowserDoes("data/chess_d/Miss Fortune.jpg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Path_chess_D), fs::directory_iterator()), 2);

    // A full cache is left alone, copies included: nothing is fetched or written again.
    const fs::file_time_type made = fs::last_write_time(AatroxCopy);
    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);
    EXPECT_TRUE(m_server.requestedPaths().empty());
    EXPECT_EQ(fs::last_write_time(AatroxCopy), made);
}

TEST_F(PictureCache, AFullCacheWithoutCopiesGetsThemWithoutAnyDownload)
{
    const Catalogue catalogue = hostedCatalogue();
    host(WideChampions + std::string("Aatrox.jpg"), detailedWidePicture(1));
    downSJ(catalogue, *m_http, m_base);
    fs::remove_all(Path_chess_D_scaled); // a cache from before the copies

    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);

    EXPECT_TRUE(m_server.requestedPaths().empty());
    EXPECT_EQ(QImage(QString::fromLatin1(AatroxCopy)), scaledAsTheBrowserDoes("data/chess_d/Aatrox.jpg"));
}

TEST_F(PictureCache, APictureStoredAgainGetsItsCopyAgain)
{
    const Catalogue catalogue = hostedCatalogue();
    host(WideChampions + std::string("Aatrox.jpg"), detailedWidePicture(1));
    downSJ(catalogue, *m_http, m_base);

    // One wide picture fewer: the next start downloads the wide set again, Aatrox's changed.
    host(WideChampions + std::string("Aatrox.jpg"), detailedWidePicture(9));
    fs::remove("data/chess_d/Miss Fortune.jpg");
    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(QImage(QString::fromLatin1(AatroxCopy)), scaledAsTheBrowserDoes("data/chess_d/Aatrox.jpg"));
    EXPECT_NE(QImage(QString::fromLatin1(AatroxCopy)), scaledAsTheBrowserDoes("data/chess_d/Miss Fortune.jpg"));
}

struct CopyCase {
    const char* label;
    bool pictureNewerThanCopy;
    bool copyRemade;
};

class ScaledCopyAge : public PictureCache, public testing::WithParamInterface<CopyCase> {};

// The copy is judged by its age against its picture alone; the count rule never sees it.
TEST_P(ScaledCopyAge, DecidesWhetherTheCopyIsMadeAgain)
{
    Catalogue catalogue;
    catalogue.chess = {champion("Aatrox.png")};
    writeFile("data/chess_d/Aatrox.jpg", detailedWidePicture(3));
    writeFile(AatroxCopy, "an old copy");
    const fs::file_time_type picture = fs::last_write_time("data/chess_d/Aatrox.jpg");
    fs::last_write_time(AatroxCopy, picture + std::chrono::seconds(GetParam().pictureNewerThanCopy ? -5 : 5));

    refreshScaledCopies(catalogue, WideCardPictureWidth, WideCardPictureHeight);

    if (GetParam().copyRemade)
        EXPECT_EQ(QImage(QString::fromLatin1(AatroxCopy)), scaledAsTheBrowserDoes("data/chess_d/Aatrox.jpg"));
    else
        EXPECT_EQ(readFile(AatroxCopy), "an old copy");
}

INSTANTIATE_TEST_SUITE_P(Ages, ScaledCopyAge,
                         testing::Values(CopyCase{"PictureNewer", true, true}, CopyCase{"CopyNewer", false, false}),
                         [](const testing::TestParamInfo<CopyCase>& param) { return param.param.label; });

TEST_F(PictureCache, NoCopyForAMissingUnreadableOrTranslucentPictureOrAnUnusableName)
{
    Catalogue catalogue;
    catalogue.chess = {champion("Aatrox.png"), champion("Missing.png"), champion("../escape.png"), champion(""),
                       champion("Alpha.png")};
    writeFile("data/chess_d/Aatrox.jpg", "not a picture");
    writeFile("data/chess_d/Alpha.jpg", iconWithAlpha()); // BMP would drop its alpha
    catalogue.chess.push_back(champion("Huge.png"));
    QImage huge(LargestPictureSide + 1, 1, QImage::Format_RGB32);
    huge.fill(Qt::red);
    ASSERT_TRUE(huge.save(QStringLiteral("data/chess_d/Huge.jpg"), "JPG"));
    writeFile("data/chess_d/../escape.jpg", detailedWidePicture(4));

    refreshScaledCopies(catalogue, WideCardPictureWidth, WideCardPictureHeight);

    EXPECT_FALSE(fs::exists("data/chess_d_scaled/204x102/Aatrox.bmp"));
    EXPECT_FALSE(fs::exists("data/chess_d_scaled/204x102/Missing.bmp"));
    EXPECT_FALSE(fs::exists("data/chess_d_scaled/204x102/Alpha.bmp"));
    EXPECT_FALSE(fs::exists("data/chess_d_scaled/204x102/Huge.bmp")); // never decoded
    EXPECT_FALSE(fs::exists("data/chess_d_scaled/escape.bmp"));
    EXPECT_FALSE(fs::exists("data/escape.bmp"));
}

TEST_F(PictureCache, ACopyThatCannotBeWrittenIsLoggedAndStartUpGoesOn)
{
    Catalogue catalogue;
    catalogue.chess = {champion("Aatrox.png")};
    writeFile("data/chess_d/Aatrox.jpg", detailedWidePicture(5));
    writeFile("data/chess_d_scaled", "a file where the folder of the copies goes");

    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(refreshScaledCopies(catalogue, WideCardPictureWidth, WideCardPictureHeight));
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(log.rfind("缩放图片未写入 ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(PictureCache, OneCopyThatCannotBeWrittenLeavesTheOthersMade)
{
    Catalogue catalogue;
    for (const char* name : {"A.png", "B.png", "C.png", "D.png", "E.png"}) {
        catalogue.chess.push_back(champion(name));
        writeFile(std::string("data/chess_d/") + name[0] + ".jpg", detailedWidePicture(name[0]));
    }
    // A folder where C's copy goes, older than C's picture: renaming the copy into place fails.
    fs::create_directories("data/chess_d_scaled/204x102/C.bmp");
    fs::last_write_time("data/chess_d_scaled/204x102/C.bmp",
                        fs::last_write_time("data/chess_d/C.jpg") - std::chrono::seconds(5));

    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(refreshScaledCopies(catalogue, WideCardPictureWidth, WideCardPictureHeight));
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(log.rfind("缩放图片未写入 ", 0), 0u) << log;
    EXPECT_NE(log.find("C.bmp"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    for (const char* made : {"A", "B", "D", "E"})
        EXPECT_EQ(QImage(QString::fromLatin1("data/chess_d_scaled/204x102/%1.bmp").arg(QLatin1String(made))),
                  scaledAsTheBrowserDoes((std::string("data/chess_d/") + made + ".jpg").c_str()))
            << made;
}

} // namespace

namespace {

// The bodies of the temporary files in the directory.
std::set<std::string> temporaryBodiesIn(const fs::path& directory)
{
    std::set<std::string> bodies;
    for (const std::string& name : temporaryFilesIn(directory))
        bodies.insert(readFile(directory / name));
    return bodies;
}

} // namespace

// While the first picture of a batch has not come, the later answers wait on disk, whole, under
// temporary names; the renames then keep the list order.
TEST_F(PictureCache, AnswersWaitingForTheirTurnAreOnDiskNotInMemory)
{
    Catalogue catalogue = hostedCatalogue();
    const std::vector<std::string> names = {"Aatrox", "Miss Fortune", "Ahri", "Braum"};
    catalogue.chess.clear();
    for (const std::string& name : names) {
        host(Champions + name + ".png", std::string(200 * 1024, name[0]));
        host(WideChampions + name + ".jpg", "wide " + name);
        catalogue.chess.push_back(champion(name + ".png"));
    }
    MirrorFault held;
    held.held = true;
    m_server.setFault(std::string(Champions) + "Aatrox.png", held);

    std::thread refresh([&] { downSJ(catalogue, *m_http, m_base, 4); });
    const std::set<std::string> later = {std::string(200 * 1024, 'M'), std::string(200 * 1024, 'A'),
                                         std::string(200 * 1024, 'B')};
    std::set<std::string> waiting;
    for (int i = 0; i < 500 && waiting != later; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        waiting = temporaryBodiesIn(Path_chess);
    }
    EXPECT_EQ(waiting, later);
    EXPECT_FALSE(fs::exists("data/chess/Braum.png")); // not before the one ahead of it
    m_server.releaseHeld();
    refresh.join();

    for (const std::string& name : names)
        EXPECT_EQ(readFile("data/chess/" + name + ".png"), std::string(200 * 1024, name[0])) << name;
    EXPECT_EQ(temporaryFilesIn(Path_chess), std::vector<std::string>{});
}

// Any folder under data/ that is a link leads out of it: no write goes through it.
TEST_F(PictureCache, LinkedFoldersTakeNoWrite)
{
    const Catalogue catalogue = hostedCatalogue();
    TempDir outside;
    struct Case {
        const char* link;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"data/chess_d_scaled", [&] { refreshScaledCopies(catalogue, 20, 10); }},
        {"data/chess_d_scaled/20x10", [&] { refreshScaledCopies(catalogue, 20, 10); }},
        {"data/feeds", [&] {
             KeptFeeds feeds("data/feeds/");
             feeds.hold("chess.js", "champions");
             EXPECT_THROW(feeds.keep({}, 1), FeedError);
         }},
        {"data/equip", [&] { EXPECT_THROW(writeFileAtomically("data/equip/301.png", "x"), FeedError); }},
        {"data/job2", [&] { EXPECT_THROW(makeOwnDirectory("data/job2/deeper"), FeedError); }},
    };
    downSJ(catalogue, *m_http, m_base);
    for (const Case& c : cases) {
        writeFile("data/chess_d/Aatrox.jpg", pictureWithoutAlpha(QImage::Format_RGB888, "JPG")); // gets a copy
        SCOPED_TRACE(c.link);
        fs::remove_all(c.link);
        fs::create_directories(fs::path(c.link).parent_path());
        fs::create_symlink(outside.path(), c.link);
        testing::internal::CaptureStdout();
        c.write();
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(fs::is_empty(outside.path()));
        fs::remove(c.link);
    }
}

TEST_F(PictureCache, CopiesOfSizesNoLongerDrawnGoAtTheNextRefresh)
{
    const Catalogue catalogue = hostedCatalogue();
    host(WideChampions + std::string("Aatrox.jpg"), pictureWithoutAlpha(QImage::Format_RGB888, "JPG"));
    writeFile("data/chess_d_scaled/408x204/Aatrox.bmp", "an old size");
    writeFile("data/chess_d_scaled/306x153/Aatrox.bmp", "another");
    downSJ(catalogue, *m_http, m_base, 1, {}, CopySize{204, 102});

    std::vector<std::string> sizes;
    for (const auto& entry : fs::directory_iterator(Path_chess_D_scaled))
        sizes.push_back(entry.path().filename().string());
    EXPECT_EQ(sizes, std::vector<std::string>{"204x102"});
    EXPECT_FALSE(fs::exists("data/chess_d_scaled/408x204"));
}

TEST_F(PictureCache, AHeldCacheLockIsWaitedForOnceAndThenGivenUpNamingIt)
{
    const FileLock other{fs::path(CacheLockPath)};
    testing::internal::CaptureStdout();
    const auto started = std::chrono::steady_clock::now();
    try {
        const CacheLock lock(std::chrono::seconds(1));
        ADD_FAILURE() << "a held lock was taken";
    } catch (const FeedError& e) {
        EXPECT_NE(std::string(e.what()).find("data/cache.lock"), std::string::npos) << e.what();
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("等待另一个 Zandrel 更新图片缓存 data/cache.lock\n"));
}

TEST(CacheFiles, OnlyRegularFilesAreReadAndOnlyUpToTheCap)
{
    TempDir dir;
    const fs::path pipe = dir.path() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    writeFile(dir.path() / "small", "12345");
    fs::create_symlink(dir.path() / "small", dir.path() / "link");
    struct Case {
        fs::path file;
        std::uintmax_t cap;
        std::optional<std::string> read;
    };
    const std::vector<Case> cases = {
        {dir.path() / "small", 5, "12345"},
        {dir.path() / "small", 4, std::nullopt},
        {dir.path() / "link", 5, "12345"}, // a link to a regular file is read
        {pipe, 1000, std::nullopt},       // at once: no writer is waited for
        {"/dev/zero", 1000, std::nullopt},
        {dir.path(), 1000, std::nullopt},
        {dir.path() / "missing", 1000, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(readRegularFile(c.file, c.cap, &why), c.read) << c.file;
        EXPECT_EQ(why.empty(), c.read.has_value()) << c.file << ": " << why;
    }
}

// A wide picture far larger than its copy is decoded at the copy's size and still gets its copy.
TEST_F(PictureCache, ALargeWidePictureGetsItsCopyDecodedAtTheCopysSize)
{
    const Catalogue catalogue = hostedCatalogue();
    QImage large(4096, 2048, QImage::Format_RGB32);
    large.fill(QColor(30, 90, 200));
    fs::create_directories(Path_chess_D);
    ASSERT_TRUE(large.save(QStringLiteral("data/chess_d/Aatrox.jpg"), "JPG"));

    refreshScaledCopies(catalogue, 204, 102);

    const QImage copy(QString::fromStdString(chessWideScaledPath(catalogue.chess[0], 204, 102)));
    ASSERT_EQ(copy.size(), QSize(204, 102));
    const QColor middle = copy.pixelColor(102, 51);
    EXPECT_NEAR(middle.red(), 30, 4);
    EXPECT_NEAR(middle.green(), 90, 4);
    EXPECT_NEAR(middle.blue(), 200, 4);
}
