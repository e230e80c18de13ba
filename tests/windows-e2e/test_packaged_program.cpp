// The packaged Windows program under Wine, the way a player runs it: unpacked, the project's test
// COM server beside it as dm.dll (not registered yet), a saved auto list, the mirror on 127.0.0.1
// as both hosts; started, looked at and clicked on the 1920x1080 X screen, and closed. The test
// server plays the simulated game of a scenario of the test's own and writes down what it sold.
//
// The Windows build's tests give the package, the test server, the stand-in game and the
// screenshot folder in the environment (ZANDREL_E2E_PACKAGE, ZANDREL_E2E_COMPONENT,
// ZANDREL_E2E_STAND_IN_GAME, ZANDREL_E2E_SCREENSHOTS), and a fresh Wine prefix in WINEPREFIX.

#include "files.h"
#include "mirror_server.h"
#include "screen_capture.h"
#include "test_server_contract.h"
#include "wine_program.h"
#include "wine_registry.h"
#include "overlay_windows.h"

#include <QProcess>
#include <QString>
#include <QTextCodec>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Last: Xlib defines macros that clash with the headers above.
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Contains;
using testing::HasSubstr;

const fs::path sampleDir = ZANDREL_SAMPLE_DIR;

// The item grid and the guide panels have no title of their own: Windows shows the program's
// name on them.
const std::string untitled = "zandrel";

const std::string guidePathStart = "/act/a2016Activity/data/ProdDetail_66_";

// Where registration puts the component: its ProgID, and the class with the server's file.
const std::string classId = QString::fromWCharArray(testServerClassId).toStdString();
const std::string progIdKey = "HKCR\\dm.dmsoft";
const std::string classKey = "HKCR\\CLSID\\" + classId;

fs::path fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        throw std::runtime_error(
            std::string(name) + " is not set: run the tests of the Windows build (ctest -L windows-e2e)");
    return value;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> found;
    for (std::string word; in >> word;)
        found.push_back(word);
    return found;
}

// The saved auto list is in the ANSI code page of Chinese Windows.
std::string toGbk(const std::string& utf8)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(QString::fromStdString(utf8)).toStdString();
}

std::string fromGbk(const std::string& bytes)
{
    return QTextCodec::codecForName("GBK")->toUnicode(bytes.data(), int(bytes.size())).toStdString();
}

// The guide addresses of the sample's lineups in the lineup list's row order: by sort number,
// lineups with equal numbers in the list's own order.
std::vector<std::string> guidePathsInRowOrder()
{
    const std::string script = readFile(sampleDir / "act/AutoCMS/publish/LOLAct/TFTlinelist_set4/TFTlinelist_set4.js");
    const size_t begin = script.find("{return") + std::string("{return").size();
    const size_t end = script.find(";});", begin);
    const auto list = nlohmann::ordered_json::parse(script.substr(begin, end - begin));
    std::vector<std::pair<long long, std::string>> rows;
    for (const auto& [key, line] : list.items())
        rows.emplace_back(std::stoll(line.at("sortID").get<std::string>()), line.at("line_id").get<std::string>());
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> paths;
    for (const auto& [sortNumber, id] : rows)
        paths.push_back(guidePathStart + id + ".js");
    return paths;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    return lines;
}

// Wine's own stand-in for the task bar's notification area, which holds the program's tray icon
// on a desktop without a tray: no window of the overlay.
constexpr char wineTray[] = "Wine System Tray";

std::vector<std::string> shownTitles(const std::vector<TopLevelWindow>& windows)
{
    std::vector<std::string> titles;
    for (const TopLevelWindow& window : windows)
        if (window.viewable && !window.title.empty() && window.title != wineTray)
            titles.push_back(window.title);
    return titles;
}

class PackagedProgram : public testing::Test {
protected:
    PackagedProgram()
        : m_program(fromEnvironment("ZANDREL_E2E_PACKAGE")), m_screenshots(fromEnvironment("ZANDREL_E2E_SCREENSHOTS"))
    {
        // An earlier test may have registered the component: every test starts without it.
        if (!deleteRegistryKey(progIdKey) || !deleteRegistryKey(classKey))
            throw std::runtime_error("cannot remove the component's registration from the Wine prefix");
        m_packagedSettings = readFile(m_program.programDir() / "zandrel.ini");
        m_server.start();
        m_program.writeFile(
            "zandrel.ini", "[hosts]\nasset=" + m_server.baseUrl() + "\nsite=" + m_server.baseUrl() + "\n");
    }

    // The test server, named as the player names the real component, with its dictionary and
    // marker picture where the component looks for them: the package's stand-ins, made for it.
    void putComponentBeside() const
    {
        const fs::path dir = m_program.programDir();
        fs::copy_file(fromEnvironment("ZANDREL_E2E_COMPONENT"), dir / "dm.dll");
        fs::copy_file(dir / "sample/1920.txt", dir / "1920.txt");
        fs::create_directories(dir / "data/img");
        fs::copy_file(dir / "sample/data/img/tx.bmp", dir / "data/img/tx.bmp");
    }

    // The simulated game that every object of the test server created from now on plays, and the
    // file it writes its events to.
    void start(const std::string& scenarioJson, std::map<std::string, std::string> environment = {},
        const fs::path& workingDirectory = {})
    {
        const fs::path scenario = m_program.scratchDir() / "scenario.json";
        std::ofstream(scenario, std::ios::binary) << scenarioJson;
        environment.emplace("ZANDREL_TEST_SCENARIO", windowsPath(scenario));
        environment.emplace("ZANDREL_TEST_GAME_LOG", windowsPath(gameLog()));
        m_program.start(environment, workingDirectory);
    }

    // The message box the program shows, read and closed as the player would: its text, or
    // nothing when none came.
    std::optional<std::string> closeMessageBox()
    {
        const FinishedRun run =
            runToEnd("wine", {fromEnvironment("ZANDREL_E2E_DIALOG").string(), "Zandrel", "90"}, 120000);
        if (run.exitCode != 0)
            return std::nullopt;
        return run.output;
    }

    fs::path gameLog() const { return m_program.scratchDir() / "game.log"; }

    // The saved auto list of savedList, in the code page, as the close button writes it.
    void writeSavedList() const;

    // What the game saw: its event lines, without the "模拟游戏: " prefix and the time.
    std::vector<std::string> gameEvents() const
    {
        const std::string prefix = "模拟游戏: ";
        std::vector<std::string> events;
        for (const std::string& line : linesOf(readFile(gameLog())))
            if (line.starts_with(prefix))
                events.push_back(line.substr(prefix.size(), line.rfind(' ') - prefix.size()));
        return events;
    }

    // The Wine programs' windows on this display; Wine names them by their Windows titles.
    std::vector<TopLevelWindow> windows() const
    {
        std::error_code error;
        const fs::path wine = fs::read_symlink("/proc/" + std::to_string(m_program.processId()) + "/exe", error);
        return error ? std::vector<TopLevelWindow>{} : m_screen.windowsOf(wine.string());
    }

    // Polls until the condition holds; false once the time is up or the program has ended. The
    // limit only keeps a broken run from hanging: nothing is asserted about how long it took.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (condition())
                return true;
            if (!m_program.running() || std::chrono::steady_clock::now() > deadline)
                return false;
            m_program.waitForExit(100);
        }
    }

    std::optional<TopLevelWindow> waitForWindow(const std::string& title)
    {
        std::optional<TopLevelWindow> shown;
        waitUntil([&] { return (shown = shownWindow(windows(), title)).has_value(); }, 30s);
        return shown;
    }

    // Clicks the list's first row until its early-transition and item-analysis panels are open,
    // top one first: a row whose guide is still on its way selects nothing, so one click may not do.
    std::vector<TopLevelWindow> openFirstRowsPanels(const TopLevelWindow& list)
    {
        std::vector<TopLevelWindow> panels;
        waitUntil(
            [&] {
                panels.clear();
                for (const TopLevelWindow& window : windows())
                    if (window.viewable && window.title == untitled && window.x > 0)
                        panels.push_back(window);
                if (panels.size() == 2)
                    return true;
                m_screen.click(list.x + 10, list.y + 20);
                m_program.waitForExit(400);
                return false;
            },
            30s);
        std::sort(panels.begin(), panels.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
        return panels;
    }

    // Start-up fetches the catalogue and downloads every picture before the first window.
    std::optional<StartUpWindows> waitForStartUp()
    {
        std::optional<StartUpWindows> shown;
        waitUntil([&] { return (shown = startUpWindows(windows())).has_value(); }, 120s);
        return shown;
    }

    // Waits until the toolbar has painted its buttons; then the middle of the one asked for.
    std::optional<std::pair<int, int>> waitForButton(const TopLevelWindow& toolbar, size_t buttons, size_t index)
    {
        std::optional<std::pair<int, int>> centre;
        if (!waitUntil([&] { return (centre = buttonCentre(m_screen, toolbar, buttons, index)).has_value(); }, 10s))
            ADD_FAILURE() << "'" << toolbar.title << "' never drew its " << buttons << " buttons";
        return centre;
    }

    bool clickButton(const TopLevelWindow& toolbar, size_t buttons, size_t index)
    {
        const auto centre = waitForButton(toolbar, buttons, index);
        if (centre)
            m_screen.click(centre->first, centre->second);
        return centre.has_value();
    }

    // Keeps the screen once the window has painted something along the row and the screen has
    // stopped changing: windows that open together paint one after the other.
    void screenshot(const TopLevelWindow& window, int row, const std::string& name)
    {
        EXPECT_TRUE(waitUntil([&] { return !m_screen.drawnRuns(window, row).empty(); }, 10s))
            << "'" << window.title << "' has drawn nothing along row " << row;
        QImage before = grabScreen();
        QImage now;
        EXPECT_TRUE(waitUntil(
            [&] {
                m_program.waitForExit(250);
                now = grabScreen();
                return std::exchange(before, now) == now;
            },
            10s))
            << "the screen kept changing before " << name;
        fs::create_directories(m_screenshots);
        EXPECT_TRUE(now.save(QString::fromStdString((m_screenshots / name).string()), "PNG")) << (m_screenshots / name);
    }

    std::vector<std::string> guideRequests() const
    {
        std::vector<std::string> paths;
        for (const MirrorRequest& request : m_server.requests())
            if (request.path.starts_with(guidePathStart))
                paths.push_back(request.path);
        return paths;
    }

    std::string output() { return m_program.standardOutput(); }

    MirrorServer m_server{sampleDir};
    WinePackagedProgram m_program;
    const fs::path m_screenshots;
    std::string m_packagedSettings; // the package's own zandrel.ini, before the test points it here
    XScreen m_screen;
};

// The saved list names three champions. The one game window comes at once with one shop: two
// listed champions, one listed champion with the chosen marker (the player takes that one) and
// two that are not listed.
const std::vector<std::string> savedList = {"岩铠", "诺瓦", "赫刃"};
const char oneShopScenario[] = R"({"windows": [{"handle": 1001, "appears": 0}],
  "shops": [{"cards": ["岩铠", "阿琳", "诺瓦", "墨瞳", {"name": "赫刃", "chosen": true}]}]})";

// The game keeps the foreground while the player uses the overlay: a stand-in game window, started
// first, takes it, and writes down every change of the foreground window.
TEST_F(PackagedProgram, ClicksOnTheToolbarsAndALineupRowLeaveTheForegroundToTheGame)
{
    putComponentBeside();
    const fs::path foregroundLog = m_program.scratchDir() / "foreground.log";
    QProcess game;
    game.start(QStringLiteral("wine"), {QString::fromStdString(fromEnvironment("ZANDREL_E2E_STAND_IN_GAME").string()),
                                           QString::fromStdString(windowsPath(foregroundLog))});
    ASSERT_TRUE(game.waitForStarted(10000));
    const auto foregroundLines = [&] { return linesOf(readFile(foregroundLog)); };
    const std::vector<std::string> gameInFront = {"foreground stand-in game"};
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (foregroundLines() != gameInFront && std::chrono::steady_clock::now() < deadline)
        game.waitForFinished(100);
    ASSERT_EQ(foregroundLines(), gameInFront);

    start(oneShopScenario);
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << output() << m_program.standardError();
    const auto& [toolbar, strategy, strip] = *shown;
    ASSERT_TRUE(waitForButton(strategy, strategyButtons, 0));

    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, 4)); // 打赏
    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, itemGridButton));
    ASSERT_TRUE(waitForWindow(untitled)) << describe(windows());
    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, lineupListButton));
    std::optional<TopLevelWindow> list;
    ASSERT_TRUE(waitUntil(
        [&] {
            list = shownWindow(windows(), lineupListTitle);
            return list && list->y == strip.bottom() - stripOverlap && !m_screen.drawnRuns(*list, 20).empty();
        },
        60s))
        << describe(windows()) << output();
    ASSERT_EQ(openFirstRowsPanels(*list).size(), 2u) << describe(windows()) << output();
    for (size_t button = 0; button < strategyButtons; ++button)
        ASSERT_TRUE(clickButton(strategy, strategyButtons, button));
    // Confirm-auto, the last of them, has done its work: the program handled every click.
    EXPECT_TRUE(waitUntil([&] { return output().find("目前的自动列表: ['") != std::string::npos; }, 10s)) << output();

    // A click on the strip's first card, then Delete: the strip takes the key while the pointer is
    // over it, and removes the card. The screenshot waits until the strip has drawn the lineup's
    // cards and the screen has settled.
    const auto stripNow = shownWindow(windows(), stripTitle);
    ASSERT_TRUE(stripNow) << describe(windows());
    screenshot(*stripNow, 30, "06-game-keeps-the-foreground.png");
    const size_t before = output().size();
    m_screen.click(stripNow->x + 25, stripNow->y + 30);
    m_program.waitForExit(300);
    m_screen.pressKey(XK_Delete);
    EXPECT_TRUE(waitUntil([&] { return output().find("当前自动列表: ", before) != std::string::npos; }, 10s))
        << output();
    m_screen.movePointer(1000, 700); // back into the game
    m_program.waitForExit(500); // the stand-in looks every 50 ms

    EXPECT_EQ(foregroundLines(), gameInFront) << describe(windows());
    std::ofstream(foregroundLog.string() + ".stop") << "stop\n";
    EXPECT_TRUE(game.waitForFinished(10000));
}

void PackagedProgram::writeSavedList() const
{
    std::string saved;
    for (const std::string& name : savedList)
        saved += name + " ";
    m_program.writeFile("data/zdlist.ini", toGbk(saved));
}

// Players never edit the settings: the package must name the publisher's hosts, over https.
TEST_F(PackagedProgram, ShipsSettingsThatNameThePublishersHosts)
{
    EXPECT_THAT(linesOf(m_packagedSettings), Contains("asset=https://game.gtimg.cn"));
    EXPECT_THAT(linesOf(m_packagedSettings), Contains("site=https://lol.qq.com"));
}

std::optional<std::string> lastLineStarting(const std::string& text, const std::string& start)
{
    std::optional<std::string> found;
    for (const std::string& line : linesOf(text))
        if (line.starts_with(start))
            found = line;
    return found;
}

// The player sees why in a message box that names dm.dll, the folder it was looked for in and the
// system's code; the program ends with status 1 once the box is closed.
TEST_F(PackagedProgram, WithoutTheComponentStartUpSaysSoInABoxAndEndsWithStatusOne)
{
    start(oneShopScenario);
    const auto shown = closeMessageBox();
    ASSERT_TRUE(shown) << describe(windows()) << output() << m_program.standardError();
    // Chinese first, the detail after it.
    EXPECT_THAT(*shown,
        testing::StartsWith("缺少屏幕自动化组件 dm.dll:在 " + windowsPath(m_program.programDir()) + " 中没有找到"));
    EXPECT_THAT(
        *shown, HasSubstr("dm.dll is missing: it was looked for in " + windowsPath(m_program.programDir()) + "."));
    EXPECT_THAT(*shown, HasSubstr("CLSIDFromProgID: 0x800401F3"));
    ASSERT_TRUE(m_program.waitForExit(60000)) << describe(windows()) << output();
    EXPECT_EQ(m_program.exitCode(), 1) << output();
    // The same reason on standard error.
    EXPECT_THAT(m_program.standardError(), HasSubstr(*shown));
    // The registration was tried with the path in the working directory, and failed. Wine's
    // regsvr32 prints its result where Windows' shows a dialog.
    EXPECT_THAT(linesOf(output()), Contains("dm.dll路径= " + windowsPath(m_program.programDir())));
    EXPECT_THAT(output(), HasSubstr("regsvr32: "));
    // Its words decoded from the code page into the log's UTF-8, each line marked as the tool's.
    const std::optional<std::string> tool = lastLineStarting(output(), "注册工具 regsvr32: ");
    ASSERT_TRUE(tool) << output();
    EXPECT_TRUE(QString::fromUtf8(tool->c_str()).toUtf8().toStdString() == *tool) << *tool;
    EXPECT_EQ(registryDefaultValue(progIdKey + "\\CLSID"), std::nullopt);
    EXPECT_FALSE(fs::exists(gameLog()));
}

TEST_F(PackagedProgram, StartsRegistersTheComponentShowsTheOverlayBuysAndClosesWithStatusZero)
{
    ASSERT_EQ(registryDefaultValue(progIdKey + "\\CLSID"), std::nullopt);
    putComponentBeside();
    writeSavedList();

    start(oneShopScenario);
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << output() << m_program.standardError();
    const auto& [toolbar, strategy, strip] = *shown;
    const std::string programDir = windowsPath(m_program.programDir());

    // Start-up found no component, registered dm.dll from the working directory and went on.
    EXPECT_EQ(registryDefaultValue(progIdKey + "\\CLSID"), classId);
    EXPECT_EQ(registryDefaultValue(classKey + "\\InprocServer32"), programDir + "\\dm.dll");
    EXPECT_THAT(linesOf(output()), Contains("dm.dll路径= " + programDir));
    EXPECT_THAT(linesOf(output()), Contains("目前的自动列表: ['岩铠', '诺瓦', '赫刃']"));

    EXPECT_EQ(toolbar.x, 0);
    EXPECT_EQ(toolbar.y, 0);
    EXPECT_EQ(toolbar.width, 500);
    // 40 px tall, unless the font at hand needs taller buttons; both toolbars' buttons are alike.
    EXPECT_GE(toolbar.height, 40);
    EXPECT_EQ(strip.x, 0);
    EXPECT_EQ(strip.y, toolbar.bottom());
    EXPECT_EQ(strip.width, 566);
    EXPECT_EQ(strategy.right(), m_screen.width());
    EXPECT_EQ(strategy.y, 0);
    EXPECT_EQ(strategy.width, 504);
    EXPECT_EQ(strategy.height, toolbar.height);
    EXPECT_THAT(shownTitles(windows()), testing::UnorderedElementsAre(toolbarTitle, strategyTitle, stripTitle))
        << describe(windows());
    // Waiting for the buttons waits for the paint.
    ASSERT_TRUE(waitForButton(toolbar, toolbarButtons, 0));
    ASSERT_TRUE(waitForButton(strategy, strategyButtons, 0));
    screenshot(strip, strip.height / 2, "01-start-up.png");

    // No guide is fetched before the lineup list first opens.
    EXPECT_THAT(guideRequests(), testing::IsEmpty());

    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, browserButton));
    const auto browser = waitForWindow(browserTitle);
    ASSERT_TRUE(browser) << describe(windows()) << output();
    EXPECT_EQ(browser->x, 0);
    EXPECT_EQ(browser->y, strip.bottom() - stripOverlap);
    screenshot(*browser, browser->height / 2, "02-champion-browser.png");

    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, itemGridButton));
    const auto grid = waitForWindow(untitled);
    ASSERT_TRUE(grid) << describe(windows()) << output();
    EXPECT_EQ(grid->x, 0);
    EXPECT_EQ(grid->y, strip.bottom() - stripOverlap);
    EXPECT_FALSE(shownWindow(windows(), browserTitle)) << describe(windows());
    screenshot(*grid, grid->height / 2, "03-item-grid.png");

    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, lineupListButton));
    // The list shows under the strip at once and its guides come side by side in the background:
    // every guide is fetched once (the rows' order is the Linux tests' to check).
    std::optional<TopLevelWindow> list;
    EXPECT_TRUE(waitUntil(
        [&] {
            list = shownWindow(windows(), lineupListTitle);
            return list && list->x == 0 && list->y == strip.bottom() - stripOverlap &&
                   guideRequests().size() >= guidePathsInRowOrder().size();
        },
        60s))
        << describe(windows()) << output();
    ASSERT_TRUE(list) << describe(windows()) << output();
    EXPECT_THAT(guideRequests(), testing::UnorderedElementsAreArray(guidePathsInRowOrder()));
    screenshot(*list, 20, "04-lineup-list.png");

    // A click on a row opens the early-transition panel of its guide at the right screen edge under
    // the strategy toolbar, and the item analysis under it.
    const std::vector<TopLevelWindow> panels = openFirstRowsPanels(*list);
    ASSERT_EQ(panels.size(), 2u) << describe(windows()) << output();
    const TopLevelWindow& early = panels[0];
    const TopLevelWindow& items = panels[1];
    EXPECT_EQ(early.right(), m_screen.width());
    EXPECT_EQ(early.y, strategy.bottom());
    EXPECT_EQ(items.right(), m_screen.width());
    EXPECT_EQ(items.y, early.bottom());
    screenshot(items, items.height / 2, "05-lineup-row-guide-panels.png");

    // The shop watcher buys the listed champions from the game, and leaves the chosen one and the
    // unlisted ones.
    const auto bought = [&](const std::string& name) {
        const auto events = gameEvents();
        return std::any_of(
            events.begin(), events.end(), [&](const std::string& e) { return e.starts_with("买下 " + name); });
    };
    // The watcher reads the cards left to right: once it has seen the chosen card, the last of
    // them, it has passed over every card of the shop.
    const auto sawChosen = [&] { return output().find("发现天选英雄: 赫刃 坐标: ") != std::string::npos; };
    ASSERT_TRUE(waitUntil([&] { return bought("岩铠") && bought("诺瓦") && sawChosen(); }, 60s))
        << testing::PrintToString(gameEvents()) << output();
    EXPECT_FALSE(bought("赫刃") || bought("阿琳") || bought("墨瞳")) << testing::PrintToString(gameEvents());

    // Start-up has read the saved list; only the close can write the file again.
    fs::remove(m_program.programDir() / "data/zdlist.ini");
    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, closeButton));
    ASSERT_TRUE(m_program.waitForExit(30000)) << describe(windows()) << output();
    EXPECT_EQ(m_program.exitCode(), 0) << m_program.standardError();
    // In the code page again: read as UTF-8 the names would not come back.
    EXPECT_EQ(words(fromGbk(readFile(m_program.programDir() / "data/zdlist.ini"))), savedList);
    EXPECT_THAT(linesOf(output()), Contains("单击了 关闭"));
}

// A game at 2560x1440: the dictionary of its width beside the program, and the marker picture
// scaled from the 1080p one; the test server's game lays its shop out at that size and sells
// only for clicks inside a card.
TEST_F(PackagedProgram, At2560x1440BuysTheWantedCardsAndLeavesTheChosenOne)
{
    putComponentBeside();
    fs::copy_file(m_program.programDir() / "sample/1920.txt", m_program.programDir() / "2560.txt");
    writeSavedList();

    start(R"({"client": {"width": 2560, "height": 1440}, "jitter": 3,
              "windows": [{"handle": 1001, "appears": 0}],
              "shops": [{"cards": ["岩铠", "阿琳", "诺瓦", "墨瞳", {"name": "赫刃", "chosen": true}]}]})");
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << output() << m_program.standardError();

    const auto bought = [&](const std::string& name) {
        const auto events = gameEvents();
        return std::any_of(
            events.begin(), events.end(), [&](const std::string& e) { return e.starts_with("买下 " + name); });
    };
    const auto sawChosen = [&] { return output().find("发现天选英雄: 赫刃 坐标: ") != std::string::npos; };
    ASSERT_TRUE(waitUntil([&] { return bought("岩铠") && bought("诺瓦") && sawChosen(); }, 60s))
        << testing::PrintToString(gameEvents()) << output();
    EXPECT_FALSE(bought("赫刃") || bought("阿琳") || bought("墨瞳")) << testing::PrintToString(gameEvents());
    for (const std::string& event : gameEvents())
        EXPECT_FALSE(event.starts_with("点击 ")) << "a click beside every card: " << event;
    EXPECT_THAT(linesOf(output()), Contains("分辨率 2560x1440 缩放 1.333 字库 2560.txt"));
    EXPECT_TRUE(fs::is_regular_file(m_program.programDir() / "data/img/tx_scaled_1333.bmp"));

    ASSERT_TRUE(clickButton(shown->toolbar, toolbarButtons, closeButton));
    ASSERT_TRUE(m_program.waitForExit(30000)) << describe(windows()) << output();
    EXPECT_EQ(m_program.exitCode(), 0) << m_program.standardError();
}

// Without the dictionary the program cannot read the shop: a box says what to put where, and the
// overlay runs on once it is closed.
TEST_F(PackagedProgram, MissingDictionaryIsSaidInABoxAndTheOverlayRunsOn)
{
    putComponentBeside();
    fs::remove(m_program.programDir() / "1920.txt");

    start(oneShopScenario);
    const auto box = closeMessageBox();
    ASSERT_TRUE(box) << describe(windows()) << output() << m_program.standardError();
    const std::string said =
        "缺少字库 1920.txt:自动购买无法识别商店,请把屏幕自动化组件的字库放在 " + windowsPath(m_program.programDir());
    EXPECT_THAT(*box, HasSubstr(said));
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << output() << m_program.standardError();
    // The log's lines reach the test while it waits.
    const auto logged = [&] {
        const std::vector<std::string> lines = linesOf(output());
        return std::find(lines.begin(), lines.end(), said) != lines.end();
    };
    EXPECT_TRUE(waitUntil(logged, 10s)) << output();
    ASSERT_TRUE(clickButton(shown->toolbar, toolbarButtons, closeButton));
    ASSERT_TRUE(m_program.waitForExit(30000)) << describe(windows()) << output();
    EXPECT_EQ(m_program.exitCode(), 0) << m_program.standardError();
}

// The desktop at 150 %, as Windows sets it for a 1080p laptop: every window of the overlay 1.5 times
// as large as on a 100 % desktop and laid out the same, nothing cut; then the toggle key.
class HighDpiProgram : public PackagedProgram {
protected:
    HighDpiProgram()
    {
        if (!setRegistryNumber(desktopKey, "LogPixels", 144))
            throw std::runtime_error("cannot set the Wine prefix's LogPixels");
    }
    ~HighDpiProgram() override { setRegistryNumber(desktopKey, "LogPixels", std::nullopt); }

    static constexpr double scale = 1.5;
    static int scaled(int logical) { return int(logical * scale); }
    inline static const std::string desktopKey = "HKCU\\Control Panel\\Desktop";
};

TEST_F(HighDpiProgram, At144DpiTheOverlayIsOneAndAHalfTimesAsLargeHidesOnItsKeyAndMovesByLogicalPixels)
{
    putComponentBeside();
    writeSavedList();
    start(oneShopScenario);
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << output() << m_program.standardError();
    const auto& [toolbar, strategy, strip] = *shown;

    EXPECT_EQ(toolbar.x, 0);
    EXPECT_EQ(toolbar.y, 0);
    EXPECT_EQ(toolbar.width, scaled(500));
    EXPECT_GE(toolbar.height, scaled(40));
    EXPECT_EQ(strategy.width, scaled(504));
    EXPECT_EQ(strategy.height, toolbar.height);
    EXPECT_EQ(strategy.right(), m_screen.width());
    EXPECT_EQ(strategy.y, 0);
    EXPECT_EQ(strip.x, 0);
    EXPECT_EQ(strip.y, toolbar.bottom());
    EXPECT_EQ(strip.width, scaled(566));
    // Side by side, not over one another.
    EXPECT_LE(toolbar.right(), strategy.x);
    EXPECT_LE(strip.right(), strategy.x);
    ASSERT_TRUE(waitForButton(toolbar, toolbarButtons, 0));
    ASSERT_TRUE(waitForButton(strategy, strategyButtons, 0));
    screenshot(toolbar, toolbar.height / 2, "11-start-up-at-144-dpi.png");

    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, browserButton));
    const auto browser = waitForWindow(browserTitle);
    ASSERT_TRUE(browser) << describe(windows()) << output();
    EXPECT_EQ(browser->x, 0);
    EXPECT_EQ(browser->y, strip.bottom() - scaled(stripOverlap));
    // Under the strategy toolbar's row, not over it.
    EXPECT_TRUE(browser->y >= strategy.bottom() || browser->right() <= strategy.x) << describe(windows());
    screenshot(*browser, browser->height / 2, "12-champion-browser-at-144-dpi.png");

    // The toggle key, pressed as a player does while the game has the focus: every shown window
    // goes, and the same come back. Another Windows program stands in for the game; Wine sees keys
    // only through a window of its own that has the focus.
    QProcess game;
    game.start(QStringLiteral("wine"), {QStringLiteral("notepad")});
    std::optional<TopLevelWindow> gameWindow;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const TopLevelWindow& window : windows())
                if (window.viewable && (window.title.find("记事本") != std::string::npos ||
                                           window.title.find("Notepad") != std::string::npos))
                    gameWindow = window;
            return gameWindow.has_value();
        },
        30s))
        << describe(windows());
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + std::to_string(gameWindow->id)).c_str()), 0);
    const auto shownNow = [&] {
        std::vector<std::string> titles;
        for (const std::string& title : shownTitles(windows()))
            if (title != gameWindow->title)
                titles.push_back(title);
        std::sort(titles.begin(), titles.end());
        return titles;
    };
    const std::vector<std::string> before = shownNow();
    ASSERT_EQ(before.size(), 4u) << describe(windows());
    ASSERT_EQ(std::system("xdotool key ctrl+shift+z"), 0);
    EXPECT_TRUE(waitUntil([&] { return shownNow().empty(); }, 10s)) << describe(windows()) << output();
    ASSERT_EQ(std::system("xdotool key ctrl+shift+z"), 0);
    EXPECT_TRUE(waitUntil([&] { return shownNow() == before; }, 10s)) << describe(windows()) << output();
    EXPECT_THAT(output(), testing::Not(HasSubstr("热键不可用")));
    EXPECT_TRUE(shownWindow(windows(), gameWindow->title)) << "the game's window is not the overlay's";
    game.kill();
    game.waitForFinished();

    // A drag by the gap between the first two buttons moves the toolbar, the strip and the open
    // browser by the same screen distance; 300 x 210 screen pixels are 200 x 140 logical ones.
    // Shown again, the toolbar paints its buttons anew first.
    std::optional<std::pair<int, int>> gap;
    ASSERT_TRUE(
        waitUntil([&] { return (gap = m_screen.gapBetweenFirstButtons(toolbar, toolbarButtons)).has_value(); }, 10s))
        << describe(windows());
    std::ostringstream drag;
    drag << "xdotool mousemove " << gap->first << " " << gap->second << " mousedown 1";
    for (int step = 1; step <= 5; ++step)
        drag << " sleep 0.05 mousemove " << gap->first + 60 * step << " " << gap->second + 42 * step;
    drag << " sleep 0.05 mouseup 1";
    ASSERT_EQ(std::system(drag.str().c_str()), 0);
    std::optional<TopLevelWindow> moved;
    EXPECT_TRUE(waitUntil(
        [&] { return (moved = shownWindow(windows(), toolbarTitle)) && moved->x == 300 && moved->y == 210; }, 10s))
        << describe(windows());
    ASSERT_TRUE(moved);
    const auto movedStrip = shownWindow(windows(), stripTitle);
    const auto movedBrowser = shownWindow(windows(), browserTitle);
    ASSERT_TRUE(movedStrip && movedBrowser) << describe(windows());
    EXPECT_EQ(movedStrip->x, 300);
    EXPECT_EQ(movedStrip->y, moved->bottom());
    EXPECT_EQ(movedBrowser->x, 300);
    // Under the strip, or moved in where it would run past the screen's foot.
    EXPECT_EQ(movedBrowser->y,
        std::min(movedStrip->bottom() - scaled(stripOverlap), m_screen.height() - movedBrowser->height));

    // The close button keeps the positions in logical pixels.
    ASSERT_TRUE(clickButton(*moved, toolbarButtons, closeButton));
    ASSERT_TRUE(m_program.waitForExit(30000)) << describe(windows()) << output();
    EXPECT_EQ(m_program.exitCode(), 0) << m_program.standardError();
    const std::vector<std::string> settings = linesOf(readFile(m_program.programDir() / "zandrel.ini"));
    EXPECT_THAT(settings, Contains("toolbar=200,140"));
    EXPECT_THAT(settings, Contains("strategy=" + std::to_string((m_screen.width() - strategy.width) * 2 / 3) + ",0"));
}

// The overlay's geometry in the packaged program on desktops of 100 % to 200 %, and with a
// [ui] scale. One fixture per desktop, as each test must run alone.
class DesktopGeometry : public PackagedProgram {
protected:
    // `factor`: the screen pixels of a logical pixel, the desktop's scale times the [ui] scale in
    // force, which the program holds to what the screen shows whole.
    DesktopGeometry(int dpi, std::string uiScale, double factor) : m_uiScale(std::move(uiScale)), m_factor(factor)
    {
        if (!setRegistryNumber(desktopKey, "LogPixels", dpi))
            throw std::runtime_error("cannot set the Wine prefix's LogPixels");
        m_program.writeFile("zandrel.ini", settings());
    }
    ~DesktopGeometry() override { setRegistryNumber(desktopKey, "LogPixels", std::nullopt); }

    int scaled(int logical) const { return int(logical * m_factor); }

    std::string settings(const std::string& more = "") const
    {
        return "[hosts]\nasset=" + m_server.baseUrl() + "\nsite=" + m_server.baseUrl() + "\n[ui]\nscale=" + m_uiScale +
               "\n" + more;
    }

    // A toolbar saved partly off the screen (a second monitor gone since) comes back wholly onto
    // it, every button in sight, with one log line.
    void expectASavedToolbarPartlyOffTheScreenComesWhollyOntoIt()
    {
        putComponentBeside();
        m_program.writeFile("zandrel.ini", settings("[layout]\ntoolbar=1700,300\n"));
        start(oneShopScenario);
        const auto shown = waitForStartUp();
        ASSERT_TRUE(shown) << describe(windows()) << output() << m_program.standardError();
        EXPECT_EQ(shown->toolbar.right(), m_screen.width());
        EXPECT_EQ(shown->toolbar.y, scaled(300));
        EXPECT_TRUE(waitForButton(shown->toolbar, toolbarButtons, toolbarButtons - 1)) << "关闭 is not in sight";
        int lines = 0;
        for (const std::string& line : linesOf(output()))
            lines += line.starts_with("布局位置不完全在屏幕上 [layout] toolbar=1700,300 改用 ");
        EXPECT_EQ(lines, 1) << output();
    }

    // The lineup list with both panels of a row: every window wholly on the screen, the panels
    // neither over each other nor over the lineup list.
    void expectTheLineupListAndBothPanelsWhollyOnTheScreenApart()
    {
        putComponentBeside();
        start(oneShopScenario);
        const auto shown = waitForStartUp();
        ASSERT_TRUE(shown) << describe(windows()) << output() << m_program.standardError();
        ASSERT_TRUE(clickButton(shown->toolbar, toolbarButtons, lineupListButton));
        std::optional<TopLevelWindow> list;
        ASSERT_TRUE(waitUntil(
            [&] { return (list = shownWindow(windows(), lineupListTitle)) && !m_screen.drawnRuns(*list, 20).empty(); },
            60s))
            << describe(windows()) << output();
        ASSERT_EQ(openFirstRowsPanels(*list).size(), 2u) << describe(windows()) << output();
        const auto inside = [&](const TopLevelWindow& w) {
            return w.x >= 0 && w.y >= 0 && w.right() <= m_screen.width() && w.bottom() <= m_screen.height();
        };
        const auto apart = [](const TopLevelWindow& a, const TopLevelWindow& b) {
            return a.right() <= b.x || b.right() <= a.x || a.bottom() <= b.y || b.bottom() <= a.y;
        };
        // The panels map at their content's size and are capped right after: the window system
        // may show the first size for a moment.
        const auto laidOut = [&] {
            const std::vector<TopLevelWindow> all = windows();
            std::vector<TopLevelWindow> panels;
            for (const TopLevelWindow& window : all)
                if (window.viewable && window.title == untitled && window.x > 0)
                    panels.push_back(window);
            std::sort(panels.begin(), panels.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
            const auto lineups = shownWindow(all, lineupListTitle);
            bool ok = panels.size() == 2 && lineups && apart(panels[0], panels[1]) && apart(panels[0], *lineups) &&
                      apart(panels[1], *lineups) && panels[0].right() == m_screen.width() &&
                      panels[1].y == panels[0].bottom();
            for (const TopLevelWindow& window : all)
                ok = ok && (!window.viewable || inside(window));
            return ok;
        };
        EXPECT_TRUE(waitUntil(laidOut, 10s)) << describe(windows());
    }

    // The browser shows its four columns whole: as wide at 125 % as at [ui] scale=1.25.
    void expectTheBrowserWhollyOnTheScreenAtItsScaledWidth()
    {
        putComponentBeside();
        start(oneShopScenario);
        const auto shown = waitForStartUp();
        ASSERT_TRUE(shown) << describe(windows()) << output() << m_program.standardError();
        ASSERT_TRUE(clickButton(shown->toolbar, toolbarButtons, browserButton));
        const auto browser = waitForWindow(browserTitle);
        ASSERT_TRUE(browser) << describe(windows()) << output();
        EXPECT_EQ(browser->width, scaled(browserWidth));
        EXPECT_LE(browser->right(), m_screen.width());
        EXPECT_LE(browser->bottom(), m_screen.height());
    }

private:
    std::string m_uiScale;
    double m_factor;
    // Four columns of cards, the scroll bar and the frame.
    static constexpr int browserWidth = 844;
    inline static const std::string desktopKey = "HKCU\\Control Panel\\Desktop";
};

class DesktopAt100 : public DesktopGeometry {
protected:
    DesktopAt100() : DesktopGeometry(96, "1", 1) {}
};

class DesktopAt125 : public DesktopGeometry {
protected:
    DesktopAt125() : DesktopGeometry(120, "1", 1.25) {}
};

class DesktopAt150 : public DesktopGeometry {
protected:
    DesktopAt150() : DesktopGeometry(144, "1", 1.5) {}
};

// 960x540 logical pixels at a scale of 1 would not hold the overlay: it is shown at 0.75.
class DesktopAt200 : public DesktopGeometry {
protected:
    DesktopAt200() : DesktopGeometry(192, "1", 1.5) {}
};

class DesktopAt100Scaled125 : public DesktopGeometry {
protected:
    DesktopAt100Scaled125() : DesktopGeometry(96, "1.25", 1.25) {}
};

TEST_F(DesktopAt100, ASavedToolbarPartlyOffTheScreenComesWhollyOntoIt)
{
    expectASavedToolbarPartlyOffTheScreenComesWhollyOntoIt();
}

TEST_F(DesktopAt150, ASavedToolbarPartlyOffTheScreenComesWhollyOntoIt)
{
    expectASavedToolbarPartlyOffTheScreenComesWhollyOntoIt();
}

TEST_F(DesktopAt200, ASavedToolbarPartlyOffTheScreenComesWhollyOntoIt)
{
    expectASavedToolbarPartlyOffTheScreenComesWhollyOntoIt();
}

TEST_F(DesktopAt100, TheLineupListAndBothPanelsOfARowStayWhollyOnTheScreenApart)
{
    expectTheLineupListAndBothPanelsWhollyOnTheScreenApart();
}

TEST_F(DesktopAt125, TheLineupListAndBothPanelsOfARowStayWhollyOnTheScreenApart)
{
    expectTheLineupListAndBothPanelsWhollyOnTheScreenApart();
}

TEST_F(DesktopAt150, TheLineupListAndBothPanelsOfARowStayWhollyOnTheScreenApart)
{
    expectTheLineupListAndBothPanelsWhollyOnTheScreenApart();
}

TEST_F(DesktopAt200, TheLineupListAndBothPanelsOfARowStayWhollyOnTheScreenApart)
{
    expectTheLineupListAndBothPanelsWhollyOnTheScreenApart();
}

TEST_F(DesktopAt100Scaled125, TheLineupListAndBothPanelsOfARowStayWhollyOnTheScreenApart)
{
    expectTheLineupListAndBothPanelsWhollyOnTheScreenApart();
}

TEST_F(DesktopAt125, TheBrowserShowsItsFourColumnsWhole)
{
    expectTheBrowserWhollyOnTheScreenAtItsScaledWidth();
}

TEST_F(DesktopAt100Scaled125, TheBrowserShowsItsFourColumnsWhole)
{
    expectTheBrowserWhollyOnTheScreenAtItsScaledWidth();
}

// With no server to fetch from, start-up ends before any window; the box names the address.
TEST_F(PackagedProgram, WithTheServerGoneStartUpSaysSoInABoxAndEndsWithStatusOne)
{
    putComponentBeside();
    MirrorServer stopped{sampleDir};
    const int port = stopped.start();
    stopped.stop();
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    m_program.writeFile("zandrel.ini", "[hosts]\nasset=" + address + "\nsite=" + address + "\n");

    start(oneShopScenario);
    const auto shown = closeMessageBox();
    ASSERT_TRUE(shown) << output() << m_program.standardError();
    EXPECT_THAT(*shown, testing::StartsWith("启动失败:无法连接 127.0.0.1:" + std::to_string(port) + " (GET "));
    EXPECT_THAT(*shown, HasSubstr(address + "/images/lol/act/img/tft/js/"));
    ASSERT_TRUE(m_program.waitForExit(60000)) << output();
    EXPECT_EQ(m_program.exitCode(), 1);
    EXPECT_THAT(m_program.standardError(), HasSubstr(*shown));
    EXPECT_THAT(output(), testing::Not(HasSubstr("dm.dll路径=")));
}

// The likeliest mistakes of a player's own zandrel.ini, and an error page where the catalogue should
// be: each box says in Chinese what is wrong first, the detail after it.
TEST_F(PackagedProgram, EveryStartUpFailureBoxIsChineseFirst)
{
    putComponentBeside();
    const std::string hosts = "[hosts]\r\nasset=" + m_server.baseUrl() + "\r\nsite=" + m_server.baseUrl() + "\r\n";
    const std::string chess = "/images/lol/act/img/tft/js/10.19-2020.S4/chess.js";
    const struct {
        const char* what;
        std::string settings;
        bool errorPage;
        std::string chinese;
    } cases[] = {
        {"saved in the code page", hosts + "; \xD3\xCE\xCF\xB7\r\n", false,
            "启动失败:设置文件 zandrel.ini 的编码无法识别,请用 UTF-8 保存 ("},
        {"a host without https://", "[hosts]\r\nasset=game.gtimg.cn\r\n", false,
            "启动失败:zandrel.ini 中的 [hosts] asset 不是服务器地址,应写成 https://主机 这样 ("},
        {"an error page", hosts, true, "启动失败:" + m_server.baseUrl() + chess + " 回答 HTTP 404,不是游戏数据 ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_program.writeFile("zandrel.ini", c.settings);
        if (c.errorPage)
            m_server.setFault(chess, MirrorFault{.status = 404, .body = "<html><body>404 Not Found</body></html>"});
        start(oneShopScenario);
        const auto shown = closeMessageBox();
        ASSERT_TRUE(shown) << output() << m_program.standardError();
        EXPECT_THAT(*shown, testing::StartsWith(c.chinese));
        ASSERT_TRUE(m_program.waitForExit(60000)) << output();
        EXPECT_EQ(m_program.exitCode(), 1);
        EXPECT_THAT(m_program.standardError(), HasSubstr(*shown));
    }
}

// The names of a log line that ends in a list: "目前的自动列表: ['岩铠', '诺瓦']".
std::vector<std::string> namesOfLine(const std::string& line)
{
    std::vector<std::string> names;
    for (size_t open = line.find('\''); open != std::string::npos; open = line.find('\'', open + 1)) {
        const size_t close = line.find('\'', open + 1);
        names.push_back(line.substr(open + 1, close - open - 1));
        open = close;
    }
    return names;
}

// A Western Windows (ANSI code page 1252) has no place for the Chinese names: a list from a UTF-8
// machine loads, the list that confirm-auto makes is saved as UTF-8 after a byte-order mark with a
// log line, and the next start loads it again.
TEST_F(PackagedProgram, OnAWesternWindowsTheSavedListIsLoadedAndSavedInUtf8)
{
    const std::map<std::string, std::string> western = {{"LANG", "en_US.UTF-8"}};
    const std::string listLine = "目前的自动列表: ";
    putComponentBeside();
    m_program.writeFile("data/zdlist.ini", "岩铠 诺瓦 赫刃 ");

    start(oneShopScenario, western);
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << output() << m_program.standardError();
    const auto& [toolbar, strategy, strip] = *shown;
    EXPECT_THAT(linesOf(output()), Contains("目前的自动列表: ['岩铠', '诺瓦', '赫刃']"));

    // The first lineup's members become the list.
    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, lineupListButton));
    std::optional<TopLevelWindow> list;
    ASSERT_TRUE(waitUntil(
        [&] {
            list = shownWindow(windows(), lineupListTitle);
            return list && list->y == strip.bottom() - stripOverlap;
        },
        60s))
        << describe(windows()) << output();
    ASSERT_EQ(openFirstRowsPanels(*list).size(), 2u) << describe(windows()) << output();
    const auto before = lastLineStarting(output(), listLine);
    ASSERT_TRUE(clickButton(strategy, strategyButtons, confirmAutoButton));
    std::optional<std::string> confirmed;
    ASSERT_TRUE(waitUntil(
        [&] {
            confirmed = lastLineStarting(output(), listLine);
            return confirmed && confirmed != before;
        },
        30s))
        << output();
    const std::vector<std::string> lineup = namesOfLine(*confirmed);
    ASSERT_FALSE(lineup.empty()) << *confirmed;
    ASSERT_NE(lineup, (std::vector<std::string>{"岩铠", "诺瓦", "赫刃"}));

    ASSERT_TRUE(clickButton(toolbar, toolbarButtons, closeButton));
    ASSERT_TRUE(m_program.waitForExit(30000)) << output();
    EXPECT_EQ(m_program.exitCode(), 0) << m_program.standardError();
    EXPECT_THAT(linesOf(output()), Contains("自动列表以UTF-8保存 系统代码页写不下其中的名字 data/zdlist.ini"));
    const std::string saved = readFile(m_program.programDir() / "data/zdlist.ini");
    ASSERT_TRUE(saved.starts_with("\xEF\xBB\xBF")) << saved;
    EXPECT_EQ(words(saved.substr(3)), lineup);

    m_program.standardOutput();
    const size_t firstRun = output().size();
    start(oneShopScenario, western);
    ASSERT_TRUE(waitForStartUp()) << describe(windows()) << output().substr(firstRun);
    EXPECT_THAT(linesOf(output().substr(firstRun)), Contains(*confirmed));
}

// Started from a shortcut whose "Start in" names another folder: the program reads its own
// settings (the other folder's would fail), registers its own dm.dll and keeps its cache beside
// itself.
TEST_F(PackagedProgram, StartedFromAnotherFolderItWorksInItsOwn)
{
    putComponentBeside();
    const fs::path elsewhere = m_program.scratchDir() / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "zandrel.ini") << "[hosts]\nasset=http://127.0.0.1:1\nsite=http://127.0.0.1:1\n";

    start(oneShopScenario, {}, elsewhere);
    ASSERT_TRUE(waitForStartUp()) << describe(windows()) << output() << m_program.standardError();
    const std::string programDir = windowsPath(m_program.programDir());
    EXPECT_THAT(linesOf(output()), Contains("dm.dll路径= " + programDir));
    EXPECT_EQ(registryDefaultValue(classKey + "\\InprocServer32"), programDir + "\\dm.dll");
    EXPECT_TRUE(fs::is_directory(m_program.programDir() / "data/chess"));
    EXPECT_FALSE(fs::exists(elsewhere / "data"));
}

// The widgets take the look of the Windows they run on: Qt's Vista style, from the package's
// styles/ folder, is what the program loads for them.
TEST_F(PackagedProgram, DrawsItsWidgetsInTheWindowsVistaStyle)
{
    putComponentBeside();
    start(oneShopScenario, {{"WINEDEBUG", "-all,+loaddll"}});
    ASSERT_TRUE(waitForStartUp()) << describe(windows()) << output();
    const std::string style = windowsPath(m_program.programDir() / "styles/qwindowsvistastyle.dll");
    std::string doubled; // Wine writes the path as a C string
    for (char c : style)
        doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_THAT(m_program.standardError(), HasSubstr("Loaded L\"" + doubled + "\""));
}

// zandrel.exe carries its manifest (common controls 6, per-monitor DPI awareness, the starting
// user's rights), its icon at every size and the project's version, as the mingw tools read them
// back; it is a GUI program.
TEST_F(PackagedProgram, TheExecutableCarriesItsManifestIconAndVersion)
{
    const std::string exe = (m_program.programDir() / "zandrel.exe").string();
    const FinishedRun resources =
        runToEnd(fromEnvironment("ZANDREL_E2E_RESOURCE_TOOL").string(), {"-i", exe, "-O", "rc"}, 60000);
    ASSERT_EQ(resources.exitCode, 0);
    const std::string& rc = resources.output;
    EXPECT_THAT(rc, HasSubstr("1 24 /* RT_MANIFEST */"));
    for (const char* part : {R"(name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0"")",
             R"(level=""asInvoker"")", ">true/pm</dpiAware>", ">PerMonitor</dpiAwareness>", ">true</longPathAware>"})
        EXPECT_THAT(rc, HasSubstr(part));
    EXPECT_THAT(rc, HasSubstr("1 14 /* RT_GROUP_ICON */"));
    EXPECT_THAT(rc, HasSubstr("Has 6 elements"));
    for (const char* size :
        {R"("\020\020\000\000", 1, 32)", R"("\040\040\000\000", 1, 32)", R"("\000\000\000\000", 1, 32)"})
        EXPECT_THAT(rc, HasSubstr(size));
    EXPECT_THAT(rc, HasSubstr("1 VERSIONINFO"));
    EXPECT_THAT(rc, HasSubstr(std::string("VALUE \"FileVersion\", \"") + ZANDREL_VERSION + "\""));
    EXPECT_THAT(rc, HasSubstr(std::string("VALUE \"ProductVersion\", \"") + ZANDREL_VERSION + "\""));
    EXPECT_THAT(rc, HasSubstr("VALUE \"OriginalFilename\", \"zandrel.exe\""));

    const FinishedRun headers = runToEnd(fromEnvironment("ZANDREL_E2E_OBJDUMP").string(), {"-p", exe}, 60000);
    ASSERT_EQ(headers.exitCode, 0);
    EXPECT_THAT(headers.output, testing::ContainsRegex("Subsystem[ \t]+00000002[ \t]+\\(Windows GUI\\)"));
    EXPECT_THAT(headers.output, HasSubstr("Resource Directory [.rsrc]"));
}

// zandrel.ini as Notepad saves it: "UTF-8 with BOM", "Unicode" (UTF-16, little-endian) and
// "Unicode big endian", each with its byte-order mark and Windows line ends. The player's hosts
// are the ones asked, not the built-in ones, and the file keeps its encoding through the close.
TEST_F(PackagedProgram, ReadsSettingsSavedWithAByteOrderMarkOrInUtf16)
{
    const std::string ini = "[hosts]\r\nasset=" + m_server.baseUrl() + "\r\nsite=" + m_server.baseUrl() + "\r\n";
    const QString text = QString::fromStdString(ini);
    std::string littleEndian = "\xFF\xFE";
    std::string bigEndian = "\xFE\xFF";
    for (const QChar c : text) {
        littleEndian += {char(c.unicode() & 0xFF), char(c.unicode() >> 8)};
        bigEndian += {char(c.unicode() >> 8), char(c.unicode() & 0xFF)};
    }
    const std::pair<const char*, std::string> files[] = {
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + ini},
        {"UTF-16 little-endian", littleEndian},
        {"UTF-16 big-endian", bigEndian},
    };
    putComponentBeside();
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        m_program.writeFile("zandrel.ini", bytes);
        // The close writes the toolbars' places into the file: the next start reads it as well.
        for (int run = 0; run < 2; ++run) {
            m_server.clearRequests();
            start(oneShopScenario);
            const auto shown = waitForStartUp();
            ASSERT_TRUE(shown) << describe(windows()) << output() << m_program.standardError();
            EXPECT_FALSE(m_server.requests().empty());
            ASSERT_TRUE(clickButton(shown->toolbar, toolbarButtons, closeButton));
            ASSERT_TRUE(m_program.waitForExit(30000)) << output();
            EXPECT_EQ(m_program.exitCode(), 0) << m_program.standardError();
            EXPECT_EQ(readFile(m_program.programDir() / "zandrel.ini").substr(0, 2), bytes.substr(0, 2));
        }
    }
}

} // namespace
