// The engine gets its component as the program does on a player's machine: created by ProgID,
// and when that fails for whatever reason, dm.dll of the working directory is registered with the
// system's own regsvr32 and created again. The working directory's name has a space and Chinese
// characters, as an install path may.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/platform.h"
#include "registration.h"
#include "seam_fakes.h"
#include "test_server_contract.h"
#include "wine_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

std::filesystem::path madeDirectory(const std::filesystem::path& directory)
{
    std::filesystem::create_directories(directory);
    return directory;
}

class Registration : public testing::Test {
protected:
    // The test server as the program's dm.dll.
    void installDll() const
    {
        std::filesystem::copy_file(testProgramDirectory() / testServerFileName, m_directory / "dm.dll");
    }

    std::unique_ptr<AutoOPlayingChess> engine()
    {
        return std::make_unique<AutoOPlayingChess>(m_host, *m_platform.clock, *m_platform.warningBox, m_log.sink());
    }

    TempDir m_temp;
    const std::filesystem::path m_directory = madeDirectory(m_temp.path() / u8"游戏 助手");
    WorkingDirectory m_workingDirectory{m_directory};
    Platform m_platform = createPlatform({});
    RecordingHost m_host{*m_platform.host};
    LogLines m_log;
};

// Three ways a machine can be without a usable registration, each failing differently: no ProgID,
// no class, and a class whose DLL cannot be loaded (a Win32 error: "module not found" on Windows,
// "access denied" under Wine).
TEST_F(Registration, AnUnusableRegistrationIsRepairedByTheToolAndTheSecondCreationWorks)
{
    const std::filesystem::path movedAway = m_temp.path() / "moved" / "dm.dll";
    const struct {
        const char* what;
        std::function<bool()> leave;
        const char* firstFailure;
    } cases[] = {
        {"never registered", [] { return true; }, "CLSIDFromProgID: 0x800401F3"},
        {"only the ProgID left behind", [] { return registerProgId(); }, "CoCreateInstance: 0x80040154"},
        {"registered for a DLL that has gone", [&] { return registerProgId() && registerClass(movedAway.wstring()); },
            "CoCreateInstance: 0x8007"},
    };
    installDll();
    writeFile(m_directory / "1920.txt", "岩铠\n");
    const std::string dll = utf8(m_directory / "dm.dll");

    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.what);
        removeRegistration();
        ASSERT_TRUE(broken.leave());
        RecordingHost host(*m_platform.host);

        AutoOPlayingChess created(host, *m_platform.clock, *m_platform.warningBox, m_log.sink());

        const std::vector<std::string> calls = host.calls();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_THAT(calls[0], HasSubstr(std::string("create failed: cannot create dm.dmsoft: ") + broken.firstFailure));
        EXPECT_EQ(calls[1], "register " + dll);
        EXPECT_EQ(calls[2], "create ok");
        EXPECT_EQ(registeredServerFile(), (m_directory / "dm.dll").wstring());
        EXPECT_EQ(created.SetDict("1920.txt"), 1); // the object answers, and from the working directory
    }
    EXPECT_THAT(m_log.lines().front(), "dm.dll路径= " + utf8(m_directory));

    // From now on the component is created at the first attempt.
    const auto later = engine();
    EXPECT_THAT(m_host.calls(), ElementsAre("create ok"));
}

TEST_F(Registration, WithoutTheDllBothCreationsFailAndTheErrorReachesTheCaller)
{
    removeRegistration();

    try {
        engine();
        FAIL() << "the engine was created without a component";
    } catch (const ComponentError& error) {
        // The player reads where dm.dll should be, and the system's code for the failure.
        EXPECT_THAT(error.what(), StartsWith("缺少屏幕自动化组件 dm.dll:在 " + utf8(m_directory) + " 中没有找到"));
        EXPECT_THAT(error.what(), HasSubstr("the screen-automation component dm.dll is missing: it was looked for in " +
                                            utf8(m_directory) + ". "));
        EXPECT_THAT(error.what(), HasSubstr("cannot create dm.dmsoft: CLSIDFromProgID: 0x800401F3"));
    }
    const std::vector<std::string> calls = m_host.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_THAT(calls[0], StartsWith("create failed: "));
    EXPECT_EQ(calls[1], "register " + utf8(m_directory / "dm.dll"));
    EXPECT_THAT(calls[2], StartsWith("create failed: "));
    EXPECT_EQ(registeredServerFile(), std::nullopt);
}

// A program called regsvr32.exe in the working directory is what a bare name would start. The
// system's tool, started without its silent switch, reports its result itself: on Windows in a
// dialog, under Wine on standard output.
TEST_F(Registration, TheSystemsOwnToolRegistersTheDllAndReportsItsResultItself)
{
    removeRegistration();
    installDll();
    std::filesystem::copy_file(testProgramDirectory() / "zandrel_decoy_regsvr32.exe", m_directory / "regsvr32.exe");

    testing::internal::CaptureStdout();
    std::string failure;
    try {
        engine();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    const std::string reported = testing::internal::GetCapturedStdout();

    EXPECT_EQ(failure, "");
    EXPECT_EQ(registeredServerFile(), (m_directory / "dm.dll").wstring());
    EXPECT_FALSE(std::filesystem::exists(m_directory / "decoy-regsvr32-ran.txt"));
    EXPECT_THAT(reported, AllOf(HasSubstr("regsvr32: "), HasSubstr("dm.dll")));
}

} // namespace
