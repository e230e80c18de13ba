// The cache's lock: held until its holder lets go, never opened through a link, and a held one
// waited for once and then given up with its name said.

#include "common/safe_files.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"

#include "picture_cache_fixture.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;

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

} // namespace
