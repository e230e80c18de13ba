// How the engine gets its component (creation, registration, second creation), sets the OCR
// dictionary and releases the binding, and how calls from several threads are kept apart.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/component/simulated/simulated_game.h"
#include "files.h"
#include "seam_fakes.h"
#include "tracing_component.h"
#include "virtual_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>

using testing::ElementsAre;

namespace {

class ComponentAccess : public testing::Test {
protected:
    ScriptedHost::Outcome works()
    {
        return [this] { return std::make_unique<TracingComponent>(m_game, m_trace); };
    }

    std::unique_ptr<AutoOPlayingChess> engine()
    {
        return std::make_unique<AutoOPlayingChess>(m_host, m_clock, m_warnings, m_log.sink());
    }

    static std::string dllPath() { return (std::filesystem::current_path() / "dm.dll").string(); }

    VirtualClock m_clock;
    SimulatedGame m_game{Scenario{}, m_clock};
    CallTrace m_trace{m_clock};
    ScriptedHost m_host;
    RecordingWarningBox m_warnings{m_clock};
    LogLines m_log;
};

TEST_F(ComponentAccess, CreatesTheComponentByItsProgIdAndLogsTheWorkingDirectory)
{
    m_host.then(works());
    const auto created = engine();

    EXPECT_THAT(m_host.calls(), ElementsAre("create dm.dmsoft"));
    EXPECT_THAT(m_log.lines(), ElementsAre("dm.dll路径= " + std::filesystem::current_path().string()));
}

// Whatever the first creation fails with, the DLL is registered once and creation tried again.
TEST_F(ComponentAccess, FailedCreationRegistersTheDllOnceAndCreatesAgain)
{
    const std::vector<std::pair<const char*, std::function<void()>>> failures = {
        {"component error", [] { throw ComponentError("class not registered"); }},
        {"other exception", [] { throw std::runtime_error("no such ProgID"); }},
        {"not an exception class", [] { throw 42; }},
    };
    for (const auto& [what, fail] : failures) {
        SCOPED_TRACE(what);
        ScriptedHost host;
        host.then([fail = fail]() -> std::unique_ptr<DmComponent> {
            fail();
            return nullptr;
        });
        host.then(works());
        AutoOPlayingChess created(host, m_clock, m_warnings, m_log.sink());

        EXPECT_THAT(host.calls(), ElementsAre("create dm.dmsoft", "register " + dllPath(), "create dm.dmsoft"));
        EXPECT_TRUE(std::filesystem::path(dllPath()).is_absolute());
    }
}

// Start-up ends with the second failure: the message says whether dm.dll is there at all and in
// which folder it was looked for, and keeps the system's own words.
TEST_F(ComponentAccess, SecondFailedCreationReachesTheCallerSayingWhatIsWrongWithTheDll)
{
    const struct {
        const char* what;
        bool dllThere;
        const char* chinese; // first, what the player reads
        const char* cause; // then the detail, in English
    } cases[] = {
        {"missing", false, "缺少屏幕自动化组件 dm.dll:在 ",
            "the screen-automation component dm.dll is missing: it was looked for in "},
        {"unregistrable", true, "屏幕自动化组件 dm.dll 无法注册:", "the screen-automation component dm.dll in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.dllThere)
            dir.write("dm.dll", "MZ");
        std::optional<WorkingDirectory> inDir(std::in_place, dir.path());
        ScriptedHost host;
        host.then([]() -> std::unique_ptr<DmComponent> { throw ComponentError("first"); });
        host.then([]() -> std::unique_ptr<DmComponent> { throw ComponentError("CLSIDFromProgID: 0x800401F3"); });
        std::string message;
        try {
            AutoOPlayingChess created(host, m_clock, m_warnings, m_log.sink());
        } catch (const ComponentError& error) {
            message = error.what();
        }
        inDir.reset();

        EXPECT_THAT(message, testing::StartsWith(c.chinese + dir.path().string()));
        EXPECT_THAT(message, testing::HasSubstr(" (" + (c.cause + dir.path().string())));
        EXPECT_THAT(message, testing::EndsWith(". CLSIDFromProgID: 0x800401F3)"));
        if (c.dllThere) {
            EXPECT_THAT(message, testing::HasSubstr(" is not registered and cannot be registered"));
        }
        EXPECT_THAT(host.calls(),
            ElementsAre("create dm.dmsoft", "register " + (dir.path() / "dm.dll").string(), "create dm.dmsoft"));
    }
}

// Only the component's own failure is about the DLL; any other goes on as it came.
TEST_F(ComponentAccess, AnotherSecondFailureReachesTheCallerUnchanged)
{
    m_host.then([]() -> std::unique_ptr<DmComponent> { throw ComponentError("first"); });
    m_host.then([]() -> std::unique_ptr<DmComponent> { throw std::runtime_error("scenario: bad"); });

    try {
        engine();
        FAIL() << "the engine was created without a component";
    } catch (const ComponentError&) {
        FAIL() << "a failure that is not the component's became one";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "scenario: bad");
    }
}

TEST_F(ComponentAccess, SetDictTurnsOffTheComponentsDialogsAndSetsDictionaryZero)
{
    TempDir dir;
    const std::string dictionary = dir.write("1920.txt", "安妮\n").string();
    m_host.then(works());
    const auto created = engine();

    EXPECT_EQ(created->SetDict(dictionary), 1);
    EXPECT_EQ(created->SetDict((dir.path() / "missing.txt").string(), 1), 0);

    const std::vector<TracedCall> calls = m_trace.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name + " " + calls[0].args, "SetShowErrorMsg 0");
    EXPECT_EQ(calls[1].name + " " + calls[1].args, "SetDict 0 " + dictionary);
    EXPECT_EQ(calls[2].name + " " + calls[2].args, "SetShowErrorMsg 1");
    EXPECT_EQ(calls[3].name + " " + calls[3].args, "SetDict 0 " + (dir.path() / "missing.txt").string());
}

TEST_F(ComponentAccess, DestroyingTheEngineReleasesTheBinding)
{
    m_host.then(works());
    engine().reset();

    EXPECT_THAT(m_trace.sequence(), ElementsAre("UnBindWindow"));
}

// Notices two calls inside it at the same time.
class OverlapProbe final : public DmComponent {
public:
    std::atomic<int> overlaps{0};

    long SetShowErrorMsg(long) override { return enter(); }
    long SetDict(long, const std::string&) override { return enter(); }
    long FindWindowByProcess(const std::string&, const std::string&, const std::string&) override { return enter(); }
    long BindWindowEx(
        long, const std::string&, const std::string&, const std::string&, const std::string&, long) override
    {
        return enter();
    }
    long SetMouseDelay(const std::string&, long) override { return enter(); }
    ClientSize GetClientSize(long) override { return {enter(), 0, 0}; }
    std::string OcrEx(long, long, long, long, const std::string&, double) override { return std::to_string(enter()); }
    PicMatch FindPic(long, long, long, long, const std::string&, const std::string&, double, long) override
    {
        return {enter(), 0, 0};
    }
    long LockInput(long) override { return enter(); }
    long MoveTo(long, long) override { return enter(); }
    long LeftClick() override { return enter(); }
    long UnBindWindow() override { return enter(); }

private:
    long enter()
    {
        if (m_inside.fetch_add(1) != 0)
            ++overlaps;
        for (int i = 0; i < 50; ++i)
            std::this_thread::yield();
        m_inside.fetch_sub(1);
        return 1;
    }

    std::atomic<int> m_inside{0};
};

TEST(SerializedComponent, CallsFromSeveralThreadsNeverOverlap)
{
    auto probe = std::make_unique<OverlapProbe>();
    OverlapProbe& seen = *probe;
    SerializedComponent component(std::move(probe));

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&component] {
            for (int i = 0; i < 500; ++i) {
                component.FindWindowByProcess("p", "c", "");
                component.OcrEx(0, 0, 1, 1, "f", 0.9);
                component.FindPic(0, 0, 1, 1, "p", "d", 0.6, 0);
                component.LeftClick();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(seen.overlaps.load(), 0);
}

} // namespace
