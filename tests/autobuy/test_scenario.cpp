// Reading the simulated game's scenario from its JSON form.

#include "autobuy/component/simulated/scenario.h"
#include "files.h"
#include "seam_fakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

TEST(Scenario, ReadsEveryPart)
{
    const Scenario scenario = parseScenario(R"({
        "client": {"width": 1280, "height": 720},
        "windows": [{"appears": 2, "goes": 60.5}, {"handle": 77, "appears": 70}],
        "failingBinds": 1,
        "shops": [
            {"cards": ["安妮", null, {"name": "盖伦", "chosen": true},
                       {"name": "拉克丝", "ocr": "拉克斯"}, {"name": "亚索", "affordable": false}],
             "roll": 12.25},
            {"cards": [null, null, null, null, "安妮"], "roll": "emptied"},
            {"cards": [null, null, null, null, null]}
        ]
    })");

    EXPECT_EQ(scenario.clientWidth, 1280);
    EXPECT_EQ(scenario.clientHeight, 720);
    ASSERT_EQ(scenario.windows.size(), 2u);
    EXPECT_EQ(scenario.windows[0].handle, 1001);
    EXPECT_EQ(scenario.windows[0].appears, 2s);
    EXPECT_EQ(scenario.windows[0].goes, 60500ms);
    EXPECT_EQ(scenario.windows[1].handle, 77);
    EXPECT_EQ(scenario.windows[1].goes, std::nullopt);
    EXPECT_EQ(scenario.failingBinds, 1);
    ASSERT_EQ(scenario.shops.size(), 3u);

    const Shop& first = scenario.shops[0];
    EXPECT_EQ(first.roll, Roll::After);
    EXPECT_EQ(first.rollAfter, 12250ms);
    ASSERT_TRUE(first.cards[0]);
    EXPECT_EQ(first.cards[0]->name, "安妮");
    EXPECT_EQ(first.cards[0]->ocrName, "安妮");
    EXPECT_FALSE(first.cards[0]->chosen);
    EXPECT_TRUE(first.cards[0]->affordable);
    EXPECT_FALSE(first.cards[1]);
    EXPECT_TRUE(first.cards[2]->chosen);
    EXPECT_EQ(first.cards[3]->name, "拉克丝");
    EXPECT_EQ(first.cards[3]->ocrName, "拉克斯");
    EXPECT_FALSE(first.cards[4]->affordable);
    EXPECT_EQ(scenario.shops[1].roll, Roll::WhenEmptied);
    EXPECT_EQ(scenario.shops[2].roll, Roll::Never);
}

TEST(Scenario, EmptyObjectIsAGameThatNeverAppears)
{
    const Scenario scenario = parseScenario("{}");
    EXPECT_TRUE(scenario.windows.empty());
    EXPECT_EQ(scenario.clientWidth, 1920);
    EXPECT_EQ(scenario.clientHeight, 1080);
}

TEST(Scenario, RejectsWhatDoesNotFollowTheForm)
{
    const struct {
        const char* json;
        const char* complaint;
    } cases[] = {
        {"[", "not JSON"},
        {R"({"windows": [{"appears": 1e400}]})", "not JSON"}, // too large for a double
        {"[]", "the scenario must be an object"},
        {R"({"window": []})", "unknown member \"window\""},
        {R"({"windows": [{"goes": 3}]})", "has no appears"},
        {R"({"windows": [{"appears": -1}]})", "windows[0].appears must be a number of seconds"},
        // Times beyond a year would leave the clock's range once in nanoseconds.
        {R"({"windows": [{"appears": 1e300}]})", "windows[0].appears must be a number of seconds"},
        {R"({"windows": [{"appears": 0, "goes": 1e13}]})", "windows[0].goes must be a number of seconds"},
        {R"({"shops": [{"cards": [null, null, null, null, null], "roll": 31536000.5}]})", "at most a year"},
        {R"({"windows": [{"appears": 5, "goes": 5}]})", "goes before it appears"},
        {R"({"windows": [{"appears": 0}, {"appears": 9}]})", "appears before the window before it has gone"},
        {R"({"windows": [{"appears": 0, "goes": 10}, {"appears": 9}]})", "appears before the window"},
        {R"({"windows": [{"appears": 0, "handle": 0}]})", "handle must be a positive whole number"},
        {R"({"failingBinds": -1})", "failingBinds"},
        {R"({"client": {"width": 1920}})", "client needs width and height"},
        {R"({"shops": [{"cards": [null, null, null, null]}]})", "shops[0].cards must list five slots"},
        {R"({"shops": [{"cards": [null, null, null, null, 7]}]})", "shops[0].cards[4] must be an object"},
        {R"({"shops": [{"cards": [null, null, null, null, ""]}]})", "shops[0].cards[4] must be a text"},
        {R"({"shops": [{"cards": [null, null, {"ocr": "x"}, null, null]}]})", "cards[2] has no name"},
        {R"({"shops": [{"cards": [null, null, {"name": "x", "chosen": 1}, null, null]}]})",
            "chosen must be true or false"},
        {R"({"shops": [{"cards": [null, null, null, null, null], "roll": 0}]})", "a time after 0"},
        {R"({"shops": [{"cards": [null, null, null, null, null], "roll": "later"}]})", "roll must be a number"},
        {R"({"jitter": 6})", "jitter must be a whole number of pixels from 0 to 5"},
        {R"({"jitter": 1.5})", "jitter must be a whole number"},
        {R"({"client": {"width": 16385, "height": 1080}})", "client is larger than 16384 pixels"},
        {R"({"windows": [{"appears": 0, "client": {"height": 1440}}]})", "windows[0].client needs width and height"},
        {R"({"windows": [{"appears": 0, "resized": {"at": 1}}]})", "windows[0].resized must be a list"},
        {R"({"windows": [{"appears": 0, "resized": [{"width": 1, "height": 1}]}]})", "resized[0] has no at"},
        {R"({"windows": [{"appears": 0, "resized": [{"at": 9, "width": 1280, "height": 720},
                                                    {"at": 8, "width": 1920, "height": 1080}]}]})",
            "resized[1] comes before the change before it"},
        {R"({"windows": [{"appears": 0, "resized": [{"at": 9, "width": 0, "height": 720}]}]})",
            "resized[0].width must be a positive whole number"},
        {R"({"windows": [{"appears": 0, "resized": [{"at": 9, "width": 1280, "height": 720, "dpi": 2}]}]})",
            "unknown member \"dpi\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            parseScenario(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const ScenarioError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.complaint));
        }
    }
}

// Copying a value recurses once per level: a file nested without end is refused instead of
// overflowing the stack.
TEST(Scenario, RefusesAFileNestedWithoutEnd)
{
    const size_t depth = 1'000'000;
    const std::string nested = R"({"shops": [{"cards": )" + std::string(depth, '[') + std::string(depth, ']') + "}]}";
    try {
        parseScenario(nested);
        ADD_FAILURE() << "accepted";
    } catch (const ScenarioError& error) {
        EXPECT_THAT(error.what(), HasSubstr("nested deeper than"));
    }
}

TEST(Scenario, ReadsEachWindowsSizeItsChangesAndTheJitter)
{
    const Scenario scenario = parseScenario(R"({
        "jitter": 3,
        "windows": [{"appears": 0, "goes": 30, "client": {"width": 2560, "height": 1440},
                     "resized": [{"at": 10, "width": 1280, "height": 720}, {"at": 20, "width": 3440, "height": 1440}]},
                    {"appears": 40}]
    })");
    EXPECT_EQ(scenario.jitter, 3);
    ASSERT_EQ(scenario.windows.size(), 2u);
    EXPECT_EQ(scenario.windows[0].clientWidth, 2560);
    EXPECT_EQ(scenario.windows[0].clientHeight, 1440);
    ASSERT_EQ(scenario.windows[0].resized.size(), 2u);
    EXPECT_EQ(scenario.windows[0].resized[0].at, 10s);
    EXPECT_EQ(scenario.windows[0].resized[0].width, 1280);
    EXPECT_EQ(scenario.windows[0].resized[1].height, 1440);
    EXPECT_FALSE(scenario.windows[1].clientWidth); // the scenario's size
    EXPECT_TRUE(scenario.windows[1].resized.empty());
}

TEST(Scenario, ReadsTimesUpToAYear)
{
    const Scenario scenario = parseScenario(R"({"windows": [{"appears": 0, "goes": 31536000}],
                                                "shops": [{"cards": [null, null, null, null, null], "roll": 31536000}]})");
    EXPECT_EQ(scenario.windows[0].goes, std::chrono::hours(24 * 365));
    EXPECT_EQ(scenario.shops[0].rollAfter, std::chrono::hours(24 * 365));
}

TEST(Scenario, LoadsFromAFileAndComplainsAboutAMissingOne)
{
    TempDir dir;
    const Scenario scenario = loadScenario(dir.write("s.json", R"({"failingBinds": 3})"));
    EXPECT_EQ(scenario.failingBinds, 3);
    EXPECT_THROW(loadScenario(dir.path() / "missing.json"), ScenarioError);
}

} // namespace
