// How the cache writes its files: what an interrupted or failed write leaves is never counted and
// is cleared, a planted or linked folder or file takes no write out of the cache, two writers of one
// picture never share a temporary file, and only regular files are read, up to the cap.

#include "common/safe_files.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/kept_feeds.h"
#include "gamedata/picture_refresh.h"
#include "gamedata/scaled_copies.h"

#include "picture_cache_fixture.h"

#include <QImage>

#include <atomic>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;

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
             "data/job2/1.png.zandrel-part", "data/job/1.png.zandrel-part", "data/equip/301.png"})
        fs::create_symlink(outside, planted);

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(readFile(outside), "outside");
    EXPECT_EQ(fs::symlink_status("data/equip/301.png").type(), fs::file_type::regular);
    EXPECT_EQ(readFile("data/equip/301.png"), "item 301");
    EXPECT_EQ(readFile("data/chess/Aatrox.png"), "square Aatrox");
    EXPECT_TRUE(fs::exists("data/job/1.png"));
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
        {"data/feeds",
            [&] {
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
        {pipe, 1000, std::nullopt}, // at once: no writer is waited for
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

} // namespace
