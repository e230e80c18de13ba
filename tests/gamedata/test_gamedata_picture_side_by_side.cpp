// Pictures downloaded side by side: stored exactly as one after another stores them, a failure
// stopping the rest with no part file left, and the answers waiting for their turn on disk, not in
// memory.

#include "gamedata/feed_error.h"
#include "gamedata/picture_refresh.h"
#include "gamedata/recolour.h"

#include "picture_cache_fixture.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST_F(PictureCache, SideBySideStoresExactlyWhatOneAfterAnotherStores)
{
    const Catalogue catalogue = hostedCatalogue();
    std::vector<std::pair<size_t, size_t>> progress;

    downSJ(catalogue, *m_http, m_base, 4, [&](size_t done, size_t total) { progress.emplace_back(done, total); });

    std::vector<std::string> requested = m_server.requestedPaths();
    std::sort(requested.begin(), requested.end());
    EXPECT_EQ(requested,
        (std::vector<std::string>{"/images/lol/act/img/tft/champions/Aatrox.png",
            "/images/lol/act/img/tft/champions/Miss Fortune.png", "/images/lol/tft/cham-icons/624x318/Aatrox.jpg",
            "/images/lol/tft/cham-icons/624x318/Miss Fortune.jpg", "/img/equip/301.png", "/img/equip/302.png",
            "/img/job/1.png", "/img/race/5.png"}));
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
    for (const char* path :
        {"/images/lol/tft/cham-icons/624x318/Aatrox.jpg", "/images/lol/tft/cham-icons/624x318/Miss Fortune.jpg",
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
    const std::set<std::string> window{"/images/lol/act/img/tft/champions/Aatrox.png",
        "/images/lol/act/img/tft/champions/Miss Fortune.png", "/images/lol/tft/cham-icons/624x318/Aatrox.jpg",
        "/images/lol/tft/cham-icons/624x318/Miss Fortune.jpg", "/img/equip/301.png"};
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

// The bodies of the temporary files in the directory.
std::set<std::string> temporaryBodiesIn(const fs::path& directory)
{
    std::set<std::string> bodies;
    for (const std::string& name : temporaryFilesIn(directory))
        bodies.insert(readFile(directory / name));
    return bodies;
}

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
    const std::set<std::string> later = {
        std::string(200 * 1024, 'M'), std::string(200 * 1024, 'A'), std::string(200 * 1024, 'B')};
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

} // namespace
