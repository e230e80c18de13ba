// The trait icons as a refresh recolours them: judged by their white directory, and one without an
// alpha channel stopping the refresh with what was written before it kept.

#include "gamedata/feed_error.h"
#include "gamedata/picture_refresh.h"
#include "gamedata/recolour.h"

#include "picture_cache_fixture.h"

namespace {

namespace fs = std::filesystem;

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

} // namespace
