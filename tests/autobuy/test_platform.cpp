// The implementations this platform gives the engine: the simulated game behind the ProgID, a
// registration tool with nothing to do, the warning on standard error, and the real clock.

#include "autobuy/component/simulated/scenario.h"
#include "autobuy/platform.h"
#include "files.h"
#include "seam_fakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const std::string process = "League of Legends.exe";
const std::string windowClass = "RiotWindowClass";

TEST(Platform, CreatesTheSimulatedGameOfTheScenarioForTheComponentsProgId)
{
    TempDir dir;
    const Platform platform =
        createPlatform({dir.write("scenario.json", R"({"windows": [{"handle": 4242, "appears": 0}]})")});

    const std::unique_ptr<DmComponent> component = platform.host->create("dm.dmsoft");
    EXPECT_EQ(component->FindWindowByProcess(process, windowClass, ""), 4242);
    EXPECT_NO_THROW(platform.host->runRegistrationTool(dir.path() / "dm.dll"));
}

TEST(Platform, WithoutAScenarioNoGameWindowAppears)
{
    const Platform platform = createPlatform({});
    EXPECT_EQ(platform.host->create("dm.dmsoft")->FindWindowByProcess(process, windowClass, ""), 0);
}

TEST(Platform, CreationFailsForAnotherProgIdOrAScenarioThatCannotBeRead)
{
    TempDir dir;
    EXPECT_THROW(createPlatform({}).host->create("other.object"), ComponentError);
    EXPECT_THROW(createPlatform({dir.path() / "missing.json"}).host->create("dm.dmsoft"), ScenarioError);
    EXPECT_THROW(createPlatform({dir.write("bad.json", "{")}).host->create("dm.dmsoft"), ScenarioError);
}

TEST(Platform, WarningGoesToStandardErrorAsOneLine)
{
    const Platform platform = createPlatform({});
    testing::internal::CaptureStderr();
    platform.warningBox->warn("绑定失败!请重新运行", "警告!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "警告! 绑定失败!请重新运行\n");
}

TEST(Platform, RealClockMovesAndAStopRequestEndsItsSleep)
{
    const Platform platform = createPlatform({});
    const Clock::TimePoint before = platform.clock->now();

    std::stop_source stop;
    std::thread sleeper([&] { platform.clock->sleep(std::chrono::hours(1), stop.get_token()); });
    stop.request_stop();
    sleeper.join(); // would hang for an hour if the stop request did not end the sleep
    platform.clock->sleep(std::chrono::hours(1), stop.get_token()); // already stopped: returns at once

    EXPECT_GE(platform.clock->now(), before);
}

} // namespace
