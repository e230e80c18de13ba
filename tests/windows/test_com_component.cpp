// The component as the engine sees it on Windows, against the test server through the real COM
// machinery: creation by ProgID, every operation with its arguments and values (the server
// refuses any argument of another type), the name lookups, failed calls, and calls from two
// threads (the server refuses any call from outside its apartment).

#include "autobuy/component/simulated/simulated_game.h"
#include "autobuy/platform.h"
#include "game_setting.h"
#include "test_server_contract.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

const std::string process = "League of Legends.exe";
const std::string windowClass = "RiotWindowClass";
constexpr long handle = 4242;

// The first shop: 岩铠 in the first slot, 赫刃 with the chosen-champion marker in the second.
const std::string scenario = R"({
  "windows": [{"handle": 4242, "appears": 0}],
  "shops": [{"cards": ["岩铠", {"name": "赫刃", "chosen": true}, null, null, null]}]
})";

std::string ocrEntry(const std::string& name, int slot)
{
    const PixelRect at = ShopLayout(1920, 1080).name(slot);
    return name + "$" + std::to_string(at.left) + "$" + std::to_string(at.top);
}

class ComComponent : public testing::Test {
protected:
    std::unique_ptr<DmComponent> create() { return m_platform.host->create("dm.dmsoft"); }

    // Binds the scenario's window, as the shop watcher does before it reads the shop.
    static void bind(DmComponent& dm)
    {
        ASSERT_EQ(dm.BindWindowEx(
                      handle, "dx2", "dx.mouse.position.lock.api|dx.mouse.api", "normal", "dx.public.active.api", 0),
            1);
    }

    GameSetting m_game{scenario};
    Platform m_platform = createPlatform({});
};

TEST_F(ComComponent, EveryOperationReachesTheGameWithItsArgumentsAndGivesItsValues)
{
    const std::unique_ptr<DmComponent> dm = create();

    // The results the engine ignores are not read: the client gives 0 for them (-1 for FindPic's
    // place), whatever the component answered.
    EXPECT_EQ(dm->SetShowErrorMsg(0), 0);
    EXPECT_EQ(dm->SetDict(0, "no such dictionary.txt"), 0);
    EXPECT_EQ(dm->SetDict(0, "1920.txt"), 1);
    EXPECT_EQ(dm->FindWindowByProcess(process, "OtherClass", ""), 0);
    EXPECT_EQ(dm->FindWindowByProcess(process, windowClass, ""), handle);
    bind(*dm);
    EXPECT_EQ(dm->SetMouseDelay("dx", 60), 0);

    const ClientSize size = dm->GetClientSize(handle);
    EXPECT_EQ(size.status, 0);
    EXPECT_EQ(size.width, 1920);
    EXPECT_EQ(size.height, 1080);

    EXPECT_EQ(dm->OcrEx(200, 1030, 1920, 1080, "ffffff-060606", 0.9), ocrEntry("岩铠", 0) + "|" + ocrEntry("赫刃", 1));

    // The marker rectangles of both cards, relative to their click points as the shop watcher has them.
    const PicMatch chosen = dm->FindPic(680, 885, 710, 985, "data\\img\\tx.bmp", "050505", 0.6, 0);
    EXPECT_EQ(chosen.index, 0);
    EXPECT_EQ(chosen.x, -1);
    EXPECT_EQ(chosen.y, -1);
    const PicMatch none = dm->FindPic(480, 885, 510, 985, "data\\img\\tx.bmp", "050505", 0.6, 0);
    EXPECT_EQ(none.index, -1);

    EXPECT_EQ(dm->LockInput(1), 0);
    EXPECT_EQ(dm->MoveTo(550, 1015), 0);
    EXPECT_EQ(dm->LeftClick(), 0);
    EXPECT_EQ(dm->LockInput(0), 0);
    EXPECT_EQ(dm->UnBindWindow(), 0);

    EXPECT_THAT(
        m_game.events(), AllOf(Contains("绑定成功 4242"), Contains("买下 岩铠 输入已锁定"), Contains("解除绑定")));
}

// A component that answers the ignored results with text serves the engine as well: nothing
// converts them, so nothing throws, and the values the engine uses still come through.
TEST_F(ComComponent, ResultsTheEngineIgnoresAreNeverConverted)
{
    const EnvironmentVariable unreadable(unreadableIgnoredResultsVariable, "1");
    const std::unique_ptr<DmComponent> dm = create();

    EXPECT_NO_THROW(dm->SetShowErrorMsg(0));
    EXPECT_EQ(dm->SetDict(0, "1920.txt"), 1);
    bind(*dm);
    EXPECT_NO_THROW(dm->SetMouseDelay("dx", 60));
    const ClientSize size = dm->GetClientSize(handle);
    EXPECT_EQ(size.width, 1920);
    EXPECT_EQ(size.height, 1080);
    EXPECT_EQ(dm->FindPic(680, 885, 710, 985, "data\\img\\tx.bmp", "050505", 0.6, 0).index, 0);
    EXPECT_EQ(dm->FindPic(480, 885, 510, 985, "data\\img\\tx.bmp", "050505", 0.6, 0).index, -1);
    EXPECT_NO_THROW(dm->LockInput(1));
    EXPECT_NO_THROW(dm->MoveTo(550, 1015));
    EXPECT_NO_THROW(dm->LeftClick());
    EXPECT_NO_THROW(dm->LockInput(0));
    EXPECT_NO_THROW(dm->UnBindWindow());

    EXPECT_THAT(m_game.events(), AllOf(Contains("买下 岩铠 输入已锁定"), Contains("解除绑定")));
}

TEST_F(ComComponent, LooksUpEachNameOnceAndKeepsItsId)
{
    const std::unique_ptr<DmComponent> dm = create();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dm->FindWindowByProcess(process, windowClass, ""), handle);
        EXPECT_EQ(dm->GetClientSize(handle).width, 1920);
    }
    EXPECT_THAT(m_game.lookups(), ElementsAre("FindWindowByProcess", "GetClientSize"));
}

TEST_F(ComComponent, AFailedCallIsAComponentErrorThatNamesTheOperationAndWhy)
{
    const EnvironmentVariable failing(failingCallVariable, "OcrEx");
    const std::unique_ptr<DmComponent> dm = create();
    bind(*dm);

    try {
        dm->OcrEx(200, 1030, 1920, 1080, "ffffff-060606", 0.9);
        FAIL() << "the failed call gave a result";
    } catch (const ComponentError& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr("dm.dmsoft OcrEx failed: 0x80020009"),
                                      HasSubstr("OcrEx fails on purpose (zandrel test server)")));
    }
    EXPECT_EQ(dm->FindWindowByProcess(process, windowClass, ""), handle); // the object is still usable
}

TEST_F(ComComponent, CreatingAnUnregisteredProgIdFailsWithItsHresult)
{
    try {
        m_platform.host->create("zandrel.no.such.object");
        FAIL() << "an object was created";
    } catch (const ComponentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("cannot create zandrel.no.such.object: CLSIDFromProgID: 0x800401F3"));
    }
}

// The engine's worker and presence watcher call the object that start-up created on another thread.
TEST_F(ComComponent, CallsFromTwoThreadsAtOnceAllAnswer)
{
    const std::unique_ptr<DmComponent> dm = create();
    ASSERT_EQ(dm->SetDict(0, "1920.txt"), 1);
    bind(*dm);
    const std::string shop = ocrEntry("岩铠", 0) + "|" + ocrEntry("赫刃", 1);

    std::atomic<int> wrong{0};
    auto callMany = [&](const std::function<bool()>& call) {
        for (int i = 0; i < 200; ++i) {
            try {
                wrong += call() ? 0 : 1;
            } catch (const ComponentError&) {
                ++wrong;
            }
        }
    };
    std::thread presence(callMany, [&] { return dm->FindWindowByProcess(process, windowClass, "") == handle; });
    std::thread worker(callMany, [&] {
        return dm->OcrEx(200, 1030, 1920, 1080, "ffffff-060606", 0.9) == shop &&
               dm->GetClientSize(handle).height == 1080;
    });
    presence.join();
    worker.join();

    EXPECT_EQ(wrong, 0);
}

} // namespace
