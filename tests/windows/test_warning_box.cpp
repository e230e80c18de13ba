// The warning the shop watcher shows when it gives up binding: a native message box without an
// owner, on the thread that warns, which blocks that thread until the user presses OK.

#include "autobuy/platform.h"
#include "message_boxes.h"
#include "wine_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using testing::ElementsAre;

namespace {

TEST(WarningBox, IsAWarningWithOnlyAnOkButtonAndNoOwnerThatBlocksUntilPressed)
{
    const Platform platform = createPlatform({});
    std::atomic<DWORD> warningThread{0};
    std::atomic<bool> returned{false};
    std::thread warner([&] {
        warningThread = GetCurrentThreadId();
        platform.warningBox->warn("绑定失败!请重新运行", "警告!");
        returned = true;
    });

    const std::optional<HWND> box = waitForDialog(L"警告!", std::chrono::seconds(60));
    ASSERT_TRUE(box.has_value()) << "no message box appeared";
    const MessageBoxView view = describe(*box);
    EXPECT_EQ(view.text, L"绑定失败!请重新运行");
    EXPECT_TRUE(view.warningIcon);
    EXPECT_THAT(view.buttons, ElementsAre(IDOK));
    EXPECT_EQ(view.owner, nullptr);
    EXPECT_EQ(view.thread, warningThread.load());
    EXPECT_FALSE(returned);

    pressOk(*box);
    EXPECT_TRUE(waitUntil([&] { return returned.load(); }, std::chrono::seconds(60)));
    warner.join();
}

} // namespace
