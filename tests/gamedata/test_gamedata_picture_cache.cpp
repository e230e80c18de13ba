// The picture cache against a real loopback server, in a temporary working directory.

#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/paths.h"
#include "gamedata/picture_cache.h"
#include "gamedata/recolour.h"
#include "gamedata/tft.h"

#include "mirror_server.h"
#include "picture_fixtures.h"
#include "test_support.h"

#include <set>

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

    std::vector<std::string> requestedPaths() const
    {
        std::vector<std::string> paths;
        for (const MirrorRequest& request : m_server.requests())
            paths.push_back(request.path);
        return paths;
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

    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{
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

TEST_F(PictureCache, DirectoryWithAsManyEntriesAsRecordsIsLeftAlone)
{
    const Catalogue catalogue = hostedCatalogue();
    // Left-over files of any name and kind count, even though the champions' files are missing.
    writeFile("data/chess/old.png", "old");
    fs::create_directories("data/chess/folder");
    writeFile("data/chess_d/a.jpg", "a");
    writeFile("data/chess_d/b.jpg", "b");
    writeFile("data/chess_d/c.jpg", "c");

    downSJ(catalogue, *m_http, m_base);

    for (const std::string& path : requestedPaths()) {
        EXPECT_NE(path.rfind(Champions, 0), 0u) << path;
        EXPECT_NE(path.rfind(WideChampions, 0), 0u) << path;
    }
    EXPECT_FALSE(fs::exists("data/chess/Aatrox.png"));
    EXPECT_TRUE(fs::exists("data/equip/301.png"));
}

TEST_F(PictureCache, OneFileFewerDownloadsTheWholeSetAgain)
{
    const Catalogue catalogue = hostedCatalogue();
    downSJ(catalogue, *m_http, m_base);
    fs::remove("data/chess/Aatrox.png");
    writeFile("data/chess/Miss Fortune.png", "stale");
    m_server.clearRequests();

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/images/lol/act/img/tft/champions/Aatrox.png",
                                                          "/images/lol/act/img/tft/champions/Miss Fortune.png"}));
    EXPECT_EQ(readFile("data/chess/Aatrox.png"), "square Aatrox");
    EXPECT_EQ(readFile("data/chess/Miss Fortune.png"), "square Miss Fortune");
}

TEST_F(PictureCache, TwoRecordsWithOneFileNameDownloadAtEveryStart)
{
    Catalogue catalogue = hostedCatalogue();
    catalogue.chess = {champion("Aatrox.png"), champion("Aatrox.png")};

    downSJ(catalogue, *m_http, m_base);
    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{
        "/images/lol/act/img/tft/champions/Aatrox.png", "/images/lol/act/img/tft/champions/Aatrox.png",
        "/images/lol/tft/cham-icons/624x318/Aatrox.jpg", "/images/lol/tft/cham-icons/624x318/Aatrox.jpg"}));
}

TEST_F(PictureCache, TraitIconsAreJudgedByTheirWhiteDirectory)
{
    const Catalogue catalogue = hostedCatalogue();
    downSJ(catalogue, *m_http, m_base);

    fs::remove("data/race2/5.png");
    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);
    EXPECT_TRUE(requestedPaths().empty());
    EXPECT_FALSE(fs::exists("data/race2/5.png"));

    fs::remove("data/job/1.png");
    fs::remove("data/job2/1.png");
    downSJ(catalogue, *m_http, m_base);
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/img/job/1.png"}));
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
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/img/equip/301.png"}));

    // One item file is as many as the catalogue's items: nothing more is fetched.
    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);
    EXPECT_TRUE(requestedPaths().empty());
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
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/images/lol/act/img/tft/champions/Aatrox.png",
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

    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/images/lol/act/img/tft/champions/a?b#c.png",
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

TEST_F(PictureCache, WhatAnInterruptedWriteLeftDoesNotCountAndIsCleared)
{
    const Catalogue catalogue = hostedCatalogue();
    writeFile("data/chess/Aatrox.png", "square Aatrox");
    writeFile(temporaryPathFor("data/chess/Miss Fortune.png"), "square Miss");

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(readFile("data/chess/Miss Fortune.png"), "square Miss Fortune");
    EXPECT_FALSE(fs::exists(temporaryPathFor("data/chess/Miss Fortune.png")));
}

TEST_F(PictureCache, WriteThatFailsLeavesNeitherAPartialFileNorATemporaryOne)
{
    const Catalogue catalogue = hostedCatalogue();
    // A directory in the way of the picture: the finished file cannot be moved into place.
    writeFile("data/chess/Aatrox.png/inside", "x");

    EXPECT_THROW(downSJ(catalogue, *m_http, m_base), FeedError);

    EXPECT_EQ(readFile("data/chess/Aatrox.png/inside"), "x");
    EXPECT_FALSE(fs::exists(temporaryPathFor("data/chess/Aatrox.png")));
    EXPECT_FALSE(fs::exists("data/chess/Miss Fortune.png"));
}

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

TEST(CacheFiles, PlainFileNames)
{
    for (const char* plain : {"Aatrox.png", "Miss Fortune.png", "a?b.png", ".hidden", "...", "亚索.png"})
        EXPECT_TRUE(isPlainFileName(plain)) << plain;
    for (const char* bad : {"", ".", "..", "a/b", "/abs", "a\\b", "C:x", "C:", "x:stream", "tab\there", "del\x7f"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    EXPECT_FALSE(isPlainFileName(std::string_view("nul\0x", 5)));
}

} // namespace
