// The installed program's windows on the X screen, looked at and clicked from outside the way a
// player does: where start-up puts them, the close button, and the road from a lineup row through
// confirm-auto to the simulated game buying that lineup's champions.

#include "files.h"
#include "mirror_server.h"
#include "program_on_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

const fs::path sampleDir = ZANDREL_SAMPLE_DIR;


std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> found;
    for (std::string word; in >> word;)
        found.push_back(word);
    return found;
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start)
{
    std::istringstream in(text);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(start))
            found.push_back(line);
    return found;
}

std::vector<TopLevelWindow> shownWindows(const std::vector<TopLevelWindow>& windows)
{
    std::vector<TopLevelWindow> shown;
    std::copy_if(windows.begin(), windows.end(), std::back_inserter(shown),
                 [](const TopLevelWindow& window) { return window.viewable; });
    return shown;
}

class OverlayTest : public testing::Test, protected ProgramOnScreen {
protected:
    OverlayTest()
    {
        // The saved list is in the locale's encoding; the program inherits a UTF-8 locale.
        setenv("LC_ALL", "C.UTF-8", 1);
        m_server.start();
    }

    void writeProgramFile(const fs::path& relative, const std::string& text) const
    {
        std::ofstream(programDir() / relative, std::ios::binary) << text;
    }

    void start(const std::string& moreSettings = {})
    {
        m_run.writeSettings(settingsFor(m_server.baseUrl()) + moreSettings);
        m_run.start();
    }

    MirrorServer m_server{sampleDir};
};

TEST_F(OverlayTest, StartUpPlacesBothToolbarsAndTheStripAndShowsNothingElse)
{
    start();
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    const auto& [toolbar, strategy, strip] = *shown;

    EXPECT_EQ(toolbar.x, 0);
    EXPECT_EQ(toolbar.y, 0);
    EXPECT_EQ(toolbar.width, 500);
    EXPECT_EQ(toolbar.height, 40);

    EXPECT_EQ(strip.x, 0);
    EXPECT_EQ(strip.y, toolbar.bottom());

    EXPECT_EQ(strategy.right(), m_screen.width());
    EXPECT_EQ(strategy.y, 0);
    EXPECT_EQ(strategy.width, 504);
    EXPECT_EQ(strategy.height, 40);

    // The browser, the item grid and the lineup list stay hidden, and no guide panel exists yet.
    const auto all = windows();
    std::vector<std::string> shownTitles;
    for (const TopLevelWindow& window : shownWindows(all))
        shownTitles.push_back(window.title);
    EXPECT_THAT(shownTitles, testing::UnorderedElementsAre(toolbarTitle, strategyTitle, stripTitle)) << describe(all);
}

TEST_F(OverlayTest, CloseSavesTheWantedListAndEndsWithStatusZero)
{
    const std::string saved = readFile(sampleDir / "game/zdlist.ini");
    ASSERT_FALSE(words(saved).empty());
    writeProgramFile("data/zdlist.ini", saved);
    start();
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    // Start-up has read the list into the wanted list; only the close can write the file again.
    fs::remove(programDir() / "data/zdlist.ini");

    ASSERT_TRUE(clickButton(shown->toolbar, toolbarButtons, closeButton));
    ASSERT_TRUE(m_run.waitForExit(10000)) << output();
    EXPECT_EQ(m_run.exitCode(), 0) << m_run.standardError();
    EXPECT_EQ(words(readFile(programDir() / "data/zdlist.ini")), words(saved));
    EXPECT_THAT(output(), HasSubstr("单击了 关闭"));
}

TEST_F(OverlayTest, CloseWithAnEmptyWantedListWritesNoFile)
{
    start();
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();

    ASSERT_TRUE(clickButton(shown->toolbar, toolbarButtons, closeButton));
    ASSERT_TRUE(m_run.waitForExit(10000)) << output();
    EXPECT_EQ(m_run.exitCode(), 0) << m_run.standardError();
    EXPECT_FALSE(fs::exists(programDir() / "data/zdlist.ini"));
    EXPECT_THAT(output(), HasSubstr("单击了 关闭"));
}

// The sample's first lineup in row order is 星川剑客; 长戟 and 夜刃 are among its members, 炎拳 is
// not. The saved list holds only 岩铠, which the shop never offers, so nothing is bought before
// confirm-auto replaces the wanted list.
TEST_F(OverlayTest, ALineupRowAndConfirmAutoMakeTheGameBuyThatLineupsChampions)
{
    writeProgramFile("data/zdlist.ini", "岩铠 ");
    writeProgramFile("scenario.json", R"({"windows": [{"appears": 0}],
                                          "shops": [{"cards": ["长戟", "炎拳", "夜刃", null, null]}]})");
    start("[simulation]\nscenario=scenario.json\n");
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();

    const std::optional<TopLevelWindow> list = openLineupList(shown->toolbar);
    ASSERT_TRUE(list) << describe(windows()) << output();

    // Inside the first row whatever the column: its member cards make it taller than 40 px, and a
    // click on any of its cells selects it.
    m_screen.click(list->x + 10, list->y + 20);
    std::vector<TopLevelWindow> panels;
    ASSERT_TRUE(waitUntil(
        [&] {
            panels.clear();
            for (const TopLevelWindow& window : shownWindows(windows()))
                if (window.title != toolbarTitle && window.title != strategyTitle && window.title != stripTitle &&
                    window.title != lineupListTitle)
                    panels.push_back(window);
            return panels.size() == 2;
        },
        10s))
        << describe(windows()) << output();
    std::sort(panels.begin(), panels.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    const TopLevelWindow& early = panels[0];
    const TopLevelWindow& items = panels[1];
    EXPECT_EQ(early.right(), m_screen.width());
    EXPECT_EQ(early.y, shown->strategy.bottom());
    EXPECT_EQ(items.right(), m_screen.width());
    EXPECT_EQ(items.y, early.bottom());

    // Start-up printed the saved list already; confirm-auto prints the lineup's members.
    const auto confirmed = [&] { return linesStartingWith(output(), "目前的自动列表: ").size() == 2; };
    ASSERT_FALSE(confirmed()) << output();
    ASSERT_TRUE(clickButton(shown->strategy, strategyButtons, confirmAutoButton));
    ASSERT_TRUE(waitUntil(confirmed, 10s)) << output();
    EXPECT_THAT(linesStartingWith(output(), "目前的自动列表: ").back(),
                testing::AllOf(HasSubstr("'长戟'"), HasSubstr("'夜刃'"), Not(HasSubstr("'岩铠'"))));
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::string& text = output();
            return text.find("模拟游戏: 买下 长戟 ") != std::string::npos &&
                   text.find("模拟游戏: 买下 夜刃 ") != std::string::npos;
        },
        30s))
        << output() << m_run.standardError();
    EXPECT_THAT(output(), HasSubstr("发现了 长戟 坐标: "));
    EXPECT_THAT(output(), HasSubstr("发现了 夜刃 坐标: "));
    EXPECT_THAT(output(), Not(HasSubstr("买下 炎拳")));
}

// ---- A start without network on the feeds a good start kept ----

// Every file under data/feeds/ with its bytes.
std::map<std::string, std::string> keptFeeds(const fs::path& programDir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(programDir / "data/feeds"))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

size_t keptGuides(const fs::path& programDir)
{
    size_t count = 0;
    if (fs::is_directory(programDir / "data/feeds"))
        for (const auto& entry : fs::directory_iterator(programDir / "data/feeds"))
            count += entry.path().filename().string().starts_with("ProdDetail_66_");
    return count;
}

class OfflineOverlayTest : public OverlayTest {
protected:
    // A good start, and the first opening of its lineup list, which keeps every guide; then the
    // program is killed, as a player's computer might go off.
    void goodStartThatKeepsEveryGuide()
    {
        start();
        const auto shown = waitForStartUp();
        ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
        ASSERT_TRUE(fs::exists(programDir() / "data/feeds/fetch.ini"));
        const size_t guides = entriesIn(sampleDir / "act/a2016Activity/data");
        ASSERT_TRUE(clickButton(shown->toolbar, toolbarButtons, lineupListButton));
        ASSERT_TRUE(waitUntil([&] { return keptGuides(programDir()) == guides; }, 20s)) << output();
        m_run.terminate();
        m_output.clear();
        m_server.clearRequests();
    }

    // Opens the lineup list of the running program; true once it has painted its rows and logged
    // every guide it could not show.
    bool openLineupList(const StartUpWindows& shown, size_t expectedMarks)
    {
        if (!clickButton(shown.toolbar, toolbarButtons, lineupListButton))
            return false;
        return waitUntil(
            [&] {
                const auto list = shownWindow(windows(), lineupListTitle);
                return list && !m_screen.drawnRuns(*list, 20).empty() &&
                    linesStartingWith(output(), "攻略加载失败 ").size() >= expectedMarks;
            },
            10s);
    }

    static size_t entriesIn(const fs::path& dir)
    {
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
};

TEST_F(OfflineOverlayTest, WithTheServerGoneTheKeptDataIsShownAndTheGuidesNotKeptAreMarked)
{
    goodStartThatKeepsEveryGuide();
    // One guide was never kept.
    ASSERT_TRUE(fs::remove(programDir() / "data/feeds/ProdDetail_66_2003.js"));
    const auto kept = keptFeeds(programDir());
    m_server.stop();

    start("[net]\noffline=last\n");
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    const auto offline = linesStartingWith(output(), "离线 ");
    ASSERT_EQ(offline.size(), 1u) << output();
    EXPECT_THAT(offline[0], testing::StartsWith("离线 使用保存的数据 10.19-2020.S4 "));

    ASSERT_TRUE(openLineupList(*shown, 1)) << describe(windows()) << output();
    const auto marked = linesStartingWith(output(), "攻略加载失败 ");
    ASSERT_EQ(marked.size(), 1u) << output();
    EXPECT_THAT(marked[0], testing::StartsWith("攻略加载失败 2003 "));
    EXPECT_TRUE(m_run.running()) << m_run.standardError();
    EXPECT_EQ(keptFeeds(programDir()), kept);
}

// The host is there but cuts the champions' document short: the start runs on the kept data and
// asks the host for nothing else, no picture and no guide.
TEST_F(OfflineOverlayTest, AfterAFailedFetchNothingMoreIsRequested)
{
    goodStartThatKeepsEveryGuide();
    fs::remove_all(programDir() / "data/chess"); // a start on the network would fetch every champion
    const std::string chessPath = "/images/lol/act/img/tft/js/10.19-2020.S4/chess.js";
    MirrorFault cut;
    cut.cut = MirrorCut::CloseMidBody;
    m_server.setFault(chessPath, cut);

    start("[net]\noffline=last\n");
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    ASSERT_TRUE(openLineupList(*shown, 0)) << describe(windows()) << output();
    EXPECT_TRUE(linesStartingWith(output(), "攻略加载失败 ").empty()) << output();

    std::vector<std::string> requested;
    for (const MirrorRequest& request : m_server.requests())
        requested.push_back(request.path);
    EXPECT_EQ(requested, std::vector<std::string>{chessPath});
}

} // namespace
