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

#include <X11/X.h>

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
    // 40 px tall, unless the font at hand needs taller buttons; both toolbars' buttons are alike.
    EXPECT_GE(toolbar.height, 40);

    EXPECT_EQ(strip.x, 0);
    EXPECT_EQ(strip.y, toolbar.bottom());

    EXPECT_EQ(strategy.right(), m_screen.width());
    EXPECT_EQ(strategy.y, 0);
    EXPECT_EQ(strategy.width, 504);
    EXPECT_EQ(strategy.height, toolbar.height);

    // The browser, the item grid and the lineup list stay hidden, and no guide panel exists yet.
    const auto all = windows();
    std::vector<std::string> shownTitles;
    for (const TopLevelWindow& window : shownWindows(all))
        shownTitles.push_back(window.title);
    EXPECT_THAT(shownTitles, testing::UnorderedElementsAre(toolbarTitle, strategyTitle, stripTitle)) << describe(all);
}

TEST_F(OverlayTest, AFirstStartShowsItsDownloadsUntilJustBeforeTheToolbarAndAWarmStartDoesNot)
{
    // Slow enough that the downloads take a good part of a second, side by side.
    m_server.setDelayPerRequest(20ms);
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first start" : "warm start");
        start();
        bool progressSeen = false;
        bool overlapped = false;
        std::vector<TopLevelWindow> last;
        const bool started = waitUntil(
            [&] {
                last = windows();
                const bool progress = shownWindow(last, downloadProgressTitle).has_value();
                progressSeen = progressSeen || progress;
                if (!startUpWindows(last))
                    return false;
                overlapped = overlapped || progress;
                return true;
            },
            60s);
        ASSERT_TRUE(started) << describe(last) << m_run.standardError();
        EXPECT_EQ(progressSeen, first) << describe(last);
        EXPECT_FALSE(overlapped) << "the progress window was still shown beside the toolbar";
        // Closed for good, not just hidden for a moment.
        m_run.waitForExit(300);
        EXPECT_FALSE(shownWindow(windows(), downloadProgressTitle)) << describe(windows());
        m_run.terminate();
        m_run.waitForExit(5000);
    }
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
    std::vector<TopLevelWindow> panels;
    ASSERT_TRUE(clickUntil(
        list->x + 10, list->y + 20,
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
    // After a start on the kept data the toolbar draws its "离线" badge between 打赏 and 关闭.
    static constexpr size_t offlineToolbarRuns = toolbarButtons + 1;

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
        if (!clickButton(shown.toolbar, offlineToolbarRuns, lineupListButton))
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
    // The badge is drawn on the screen, in its own place between the last two buttons.
    EXPECT_TRUE(
        waitUntil([&] { return buttonCentre(m_screen, shown->toolbar, offlineToolbarRuns, 5).has_value(); }, 5s))
        << describe(windows());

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

    // The catalogue's documents were asked for at once, with the lineup list and its names
    // beside them; no picture and no guide after them.
    const std::vector<std::string> requested = m_server.requestedPaths();
    EXPECT_NE(std::find(requested.begin(), requested.end(), chessPath), requested.end());
    for (const std::string& path : requested)
        EXPECT_TRUE(path.rfind("/images/lol/act/img/tft/js/10.19-2020.S4/", 0) == 0 ||
                    path.rfind("/act/AutoCMS/publish/LOLAct/TFTlinelist_set4/", 0) == 0 ||
                    path.rfind("/act/AutoCMS/publish/LOLAct/TFTLineup_set4/", 0) == 0)
            << path;
}

// The overlay moved by the mouse, remembered across starts, and hidden by its key, all from
// outside with xdotool as a player's hands.
class MovedOverlayTest : public OverlayTest {
protected:
    std::optional<TopLevelWindow> waitForShown(const std::string& title)
    {
        std::optional<TopLevelWindow> shown;
        waitUntil([&] { return (shown = shownWindow(windows(), title)).has_value(); }, 10s);
        return shown;
    }

    std::vector<std::string> shownTitles()
    {
        std::vector<std::string> titles;
        for (const TopLevelWindow& window : shownWindows(windows()))
            titles.push_back(window.title);
        std::sort(titles.begin(), titles.end());
        return titles;
    }
};

TEST_F(MovedOverlayTest, TheDraggedToolbarTakesTheStripAlongAndTheLowerWindowsOpenUnderIt)
{
    start();
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    const auto toolbar = drag(shown->toolbar, toolbarButtons, 300, 250);
    ASSERT_TRUE(toolbar);
    const auto strip = waitForShown(stripTitle);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->x, toolbar->x);
    EXPECT_EQ(strip->y, toolbar->bottom());

    // Every lower window opens under the strip, 18 pixels over its bottom, at the toolbar's left edge.
    for (const auto& [button, title] :
        {std::pair(browserButton, browserTitle), std::pair(lineupListButton, lineupListTitle)}) {
        ASSERT_TRUE(clickButton(*toolbar, toolbarButtons, button));
        // The lineup list shows itself before its first fill and is placed afterwards.
        std::optional<TopLevelWindow> lower;
        waitUntil([&] { return (lower = shownWindow(windows(), title)) && lower->y == strip->bottom() - 18; }, 10s);
        ASSERT_TRUE(lower) << title << "\n" << describe(windows()) << output();
        EXPECT_EQ(lower->x, toolbar->x) << title;
        EXPECT_EQ(lower->y, strip->bottom() - 18) << title;
    }
    // The strategy toolbar stayed in its corner.
    const auto strategy = shownWindow(windows(), strategyTitle);
    ASSERT_TRUE(strategy);
    EXPECT_EQ(strategy->right(), m_screen.width());
    EXPECT_EQ(strategy->y, 0);
}

TEST_F(MovedOverlayTest, TheDraggedStrategyToolbarTakesItsPanelsAlong)
{
    start();
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    const auto strategy = drag(shown->strategy, strategyButtons, -600, 200);
    ASSERT_TRUE(strategy);

    const auto list = openLineupList(shown->toolbar);
    ASSERT_TRUE(list) << describe(windows()) << output();
    m_screen.click(list->x + 10, list->y + 20);
    const auto panels = [&] {
        std::vector<TopLevelWindow> found;
        for (const TopLevelWindow& window : shownWindows(windows()))
            if (window.title != toolbarTitle && window.title != strategyTitle && window.title != stripTitle &&
                window.title != lineupListTitle)
                found.push_back(window);
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
        return found;
    };
    ASSERT_TRUE(waitUntil([&] { return panels().size() == 2; }, 10s)) << describe(windows());
    const auto before = panels();
    EXPECT_EQ(before[0].right(), strategy->right());
    EXPECT_EQ(before[0].y, strategy->bottom());
    EXPECT_EQ(before[1].right(), strategy->right());
    EXPECT_EQ(before[1].y, before[0].bottom());

    // Dragged again, both panels go along.
    const auto again = drag(*strategy, strategyButtons, 100, 50);
    ASSERT_TRUE(again);
    ASSERT_TRUE(waitUntil([&] { return panels().size() == 2 && panels()[0].y == before[0].y + 50; }, 5s))
        << describe(windows());
    const auto after = panels();
    EXPECT_EQ(after[0].right(), again->right());
    EXPECT_EQ(after[0].y, again->bottom());
    EXPECT_EQ(after[1].right(), again->right());
    EXPECT_EQ(after[1].y, after[0].bottom());
}

// Hidden and shown again by the toggle key, then dragged to and fro: after every drag of either
// toolbar each window stands where the rules put it, never at the drag's distance from the corner.
TEST_F(MovedOverlayTest, AfterTheToggleKeyEveryDragPlacesEveryWindowByTheRules)
{
    start("[keys]\ntoggle=Ctrl+Alt+H\n");
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    const auto list = openLineupList(shown->toolbar);
    ASSERT_TRUE(list) << describe(windows()) << output();
    const auto panels = [&] {
        std::vector<TopLevelWindow> found;
        for (const TopLevelWindow& window : shownWindows(windows()))
            if (window.title != toolbarTitle && window.title != strategyTitle && window.title != stripTitle &&
                window.title != lineupListTitle)
                found.push_back(window);
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
        return found;
    };
    ASSERT_TRUE(clickUntil(
        list->x + 10, list->y + 20, [&] { return panels().size() == 2; }, 10s))
        << describe(windows()) << output();
    const std::vector<std::string> before = shownTitles();
    ASSERT_EQ(xdotool("key ctrl+alt+h"), 0);
    ASSERT_TRUE(waitUntil([&] { return shownTitles().empty(); }, 5s)) << describe(windows());
    ASSERT_EQ(xdotool("key ctrl+alt+h"), 0);
    ASSERT_TRUE(waitUntil([&] { return shownTitles() == before; }, 5s)) << describe(windows());

    // The panels flush with the strategy toolbar's right edge, stacked under it; the strip under
    // the main toolbar and the lineup list over the strip's last 18 pixels.
    const auto byTheRules = [&] {
        const std::vector<TopLevelWindow> all = windows();
        const auto toolbar = shownWindow(all, toolbarTitle);
        const auto strategy = shownWindow(all, strategyTitle);
        const auto strip = shownWindow(all, stripTitle);
        const auto lineups = shownWindow(all, lineupListTitle);
        const std::vector<TopLevelWindow> column = panels();
        return toolbar && strategy && strip && lineups && column.size() == 2 && strip->x == toolbar->x &&
               strip->y == toolbar->bottom() && lineups->x == toolbar->x && lineups->y == strip->bottom() - 18 &&
               column[0].right() == strategy->right() && column[0].y == strategy->bottom() &&
               column[1].right() == strategy->right() && column[1].y == column[0].bottom();
    };
    // Away from the screen's edge first, where a drag would stop, and clear of the lineup list, which
    // would take the presses on the toolbar where it lies over it; high enough that the panels
    // always hang below the toolbar.
    const auto away = shownWindow(windows(), strategyTitle);
    ASSERT_TRUE(away && drag(*away, strategyButtons, -300, 200)) << describe(windows());
    for (int i = 0; i < 20; ++i) {
        const std::vector<TopLevelWindow> all = windows();
        const auto strategy = shownWindow(all, strategyTitle);
        ASSERT_TRUE(strategy) << describe(all);
        ASSERT_TRUE(drag(*strategy, strategyButtons, i % 2 ? -80 : 60, i % 2 ? -20 : 30)) << "drag " << i;
        EXPECT_TRUE(waitUntil(byTheRules, 3s)) << "strategy toolbar's drag " << i << "\n" << describe(windows());
    }
    for (int i = 0; i < 20; ++i) {
        const auto toolbar = shownWindow(windows(), toolbarTitle);
        ASSERT_TRUE(toolbar) << describe(windows());
        ASSERT_TRUE(drag(*toolbar, toolbarButtons, i % 2 ? -70 : 90, i % 2 ? -25 : 35)) << "drag " << i;
        EXPECT_TRUE(waitUntil(byTheRules, 3s)) << "main toolbar's drag " << i << "\n" << describe(windows());
    }
}

TEST_F(MovedOverlayTest, CloseSavesThePositionsKeepingTheCommentsAndTheNextStartUsesThem)
{
    start("; written by hand: keep this line\n[layout]\nlock=0 ; drag them where you like\n");
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    const auto toolbar = drag(shown->toolbar, toolbarButtons, 120, 400);
    const auto strategy = drag(shown->strategy, strategyButtons, -300, 600);
    ASSERT_TRUE(toolbar && strategy);
    ASSERT_TRUE(clickButton(*toolbar, toolbarButtons, closeButton));
    ASSERT_TRUE(m_run.waitForExit(10000)) << output();
    EXPECT_EQ(m_run.exitCode(), 0) << m_run.standardError();

    const std::string saved = readFile(programDir() / "zandrel.ini");
    EXPECT_THAT(saved, HasSubstr("; written by hand: keep this line\n[layout]\nlock=0 ; drag them where you like\n"
                                 "toolbar=120,400\nstrategy=" +
                                 std::to_string(m_screen.width() - 504 - 300) + ",600\n"));
    EXPECT_THAT(saved, HasSubstr(settingsFor(m_server.baseUrl())));
    EXPECT_FALSE(fs::exists(programDir() / "zandrel.ini.tmp"));

    // The next start: both toolbars where they were left, the strip under the main toolbar.
    m_run.start();
    const auto again = waitForStartUp();
    ASSERT_TRUE(again) << describe(windows()) << m_run.standardError();
    EXPECT_EQ(again->toolbar.x, 120);
    EXPECT_EQ(again->toolbar.y, 400);
    EXPECT_EQ(again->strip.x, 120);
    EXPECT_EQ(again->strip.y, 400 + again->toolbar.height);
    EXPECT_EQ(again->strategy.x, strategy->x);
    EXPECT_EQ(again->strategy.y, 600);
}

// A toolbar saved partly off the screen (a second monitor gone since) comes back wholly on it, with
// every button in sight.
TEST_F(MovedOverlayTest, APositionPartlyOffTheScreenIsBroughtOnAndSaysSo)
{
    start("[layout]\ntoolbar=1700,300\nstrategy=100,100\n");
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    EXPECT_EQ(shown->toolbar.x, 1920 - shown->toolbar.width);
    EXPECT_EQ(shown->toolbar.y, 300);
    EXPECT_EQ(shown->strategy.x, 100);
    EXPECT_EQ(shown->strategy.y, 100);
    EXPECT_EQ(linesStartingWith(output(), "布局位置不完全在屏幕上 "),
        std::vector<std::string>{"布局位置不完全在屏幕上 [layout] toolbar=1700,300 改用 " +
                                 std::to_string(1920 - shown->toolbar.width) + ",300"});
}

TEST_F(MovedOverlayTest, LockedToolbarsDoNotMove)
{
    start("[layout]\nlock=1\n");
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    const auto gap = gapOf(shown->toolbar, toolbarButtons);
    ASSERT_TRUE(gap);
    EXPECT_EQ(xdotool("mousemove " + std::to_string(gap->first) + " " + std::to_string(gap->second) +
                      " mousedown 1 sleep 0.05 mousemove 400 400 sleep 0.05 mouseup 1"),
        0);
    // Give a wrong move time to show.
    waitUntil([] { return false; }, 500ms);
    const auto toolbar = shownWindow(windows(), toolbarTitle);
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->x, 0);
    EXPECT_EQ(toolbar->y, 0);
}

TEST_F(MovedOverlayTest, TheToggleKeyHidesEveryShownWindowAndShowsTheSameAgain)
{
    start("[keys]\ntoggle=Ctrl+Alt+H\n");
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    ASSERT_TRUE(clickButton(shown->toolbar, toolbarButtons, itemGridButton));
    ASSERT_TRUE(waitUntil([&] { return shownTitles().size() == 4; }, 10s)) << describe(windows());
    const std::vector<std::string> before = shownTitles();

    ASSERT_EQ(xdotool("key ctrl+alt+h"), 0);
    ASSERT_TRUE(waitUntil([&] { return shownTitles().empty(); }, 5s)) << describe(windows());
    ASSERT_EQ(xdotool("key ctrl+alt+h"), 0);
    ASSERT_TRUE(waitUntil([&] { return shownTitles() == before; }, 5s)) << describe(windows());
    EXPECT_THAT(output(), Not(HasSubstr("热键不可用")));
}

TEST_F(MovedOverlayTest, AToggleKeyHeldByAnotherProgramIsOneLogLineAndTheProgramRuns)
{
    // The built-in Ctrl+Shift+Z, taken by this test first.
    ASSERT_TRUE(m_screen.holdKey("z", ControlMask | ShiftMask));
    start();
    const auto shown = waitForStartUp();
    m_screen.releaseKey("z", ControlMask | ShiftMask);
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    ASSERT_TRUE(waitUntil([&] { return !linesStartingWith(output(), "热键不可用").empty(); }, 5s)) << output();
    EXPECT_EQ(linesStartingWith(output(), "热键不可用"),
        std::vector<std::string>{"热键不可用 Ctrl+Shift+Z 已被其他程序占用"});
    EXPECT_TRUE(m_run.running());
}

TEST_F(MovedOverlayTest, EveryWindowHasTheOpacityOfTheSettings)
{
    start("[ui]\nopacity=0.6\n");
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    ASSERT_TRUE(clickButton(shown->toolbar, toolbarButtons, browserButton));
    ASSERT_TRUE(waitForShown(browserTitle));
    for (const TopLevelWindow& window : shownWindows(windows()))
        EXPECT_NEAR(m_screen.opacity(window), 0.6, 0.01) << window.title;
}

} // namespace
