// Which pictures a refresh downloads: every set of an empty cache in order, a set again when one of
// its files is missing (only the records' files counting), shared, unusable and excluded names left
// alone, and the answers that are no picture (error statuses, redirects, a failed transport) never
// stored.

#include "gamedata/feed_error.h"
#include "gamedata/picture_refresh.h"
#include "gamedata/recolour.h"

#include "picture_cache_fixture.h"

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

TEST_F(PictureCache, EmptyCacheFetchesEverySetInOrderWithoutCustomHeaders)
{
    const Catalogue catalogue = hostedCatalogue();

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(m_server.requestedPaths(),
        (std::vector<std::string>{"/images/lol/act/img/tft/champions/Aatrox.png",
            "/images/lol/act/img/tft/champions/Miss Fortune.png", "/images/lol/tft/cham-icons/624x318/Aatrox.jpg",
            "/images/lol/tft/cham-icons/624x318/Miss Fortune.jpg", "/img/equip/301.png", "/img/equip/302.png",
            "/img/job/1.png", "/img/race/5.png"}));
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

TEST_F(PictureCache, ExcludedItemsAreNeitherCountedNorDownloaded)
{
    hostedCatalogue();
    json data = json::array();
    for (const char* id : {"212", "301", "355"})
        data.push_back(
            feedElement(EquipRecord::keys, {{"equipId", id}, {"imagePath", m_base + "/img/equip/" + id + ".png"}}));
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

    EXPECT_EQ(log, "跳过图片 状态 404 " + m_base +
                       "/images/lol/act/img/tft/champions/Aatrox.png\n"
                       "跳过图片 状态 500 " +
                       m_base + "/img/job/1.png\n");
    EXPECT_FALSE(fs::exists("data/chess/Aatrox.png"));
    EXPECT_TRUE(fs::exists("data/chess/Miss Fortune.png"));
    EXPECT_FALSE(fs::exists("data/job2/1.png"));
    EXPECT_FALSE(fs::exists("data/job/1.png"));
    EXPECT_TRUE(fs::exists("data/race/5.png"));

    m_server.clearFaults();
    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);
    EXPECT_EQ(m_server.requestedPaths(), (std::vector<std::string>{"/images/lol/act/img/tft/champions/Aatrox.png",
                                             "/images/lol/act/img/tft/champions/Miss Fortune.png", "/img/job/1.png"}));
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

INSTANTIATE_TEST_SUITE_P(
    Statuses, PictureStatus, testing::Values(200, 203, 299, 300, 301, 302, 303, 307, 308, 399, 400));

TEST_F(PictureCache, TransportFailureStopsTheRefresh)
{
    const Catalogue catalogue = hostedCatalogue();
    m_server.stop();
    EXPECT_THROW(downSJ(catalogue, *m_http, m_base), FeedError);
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

} // namespace
