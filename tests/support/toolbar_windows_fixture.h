#pragma once
// The toolbar windows' fixtures: every window of start-up built as the program builds it, over a
// small catalogue and a loopback site, then the toolbar's buttons clicked, the toolbar dragged, or
// a start-up with the layout the settings give. The programs that use them link the mirror.

// Before any Qt header, which defines `slots` as a macro.
#include "autobuy/component/simulated/simulated_game.h"

#include "shell/build_windows.h"
#include "shell/main_toolbar.h"

#include "autobuy/auto_o_playing_chess.h"
#include "gamedata/http_client.h"
#include "gamedata/tft.h"
#include "views/strategy_toolbar.h"

#include "catalogue_builder.h"
#include "log_capture.h"
#include "mirror_server.h"
#include "named_child.h"
#include "seam_fakes.h"
#include "toolbar_drag_driver.h"
#include "tracing_component.h"
#include "virtual_clock.h"
#include "working_directory.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using Names = std::vector<std::string>;

inline LineSummary lineup(const std::string& lineId)
{
    using json = nlohmann::ordered_json;
    return LineSummary(json{{"season", "s4"}, {"edition", "10.19"}, {"quality", "S"}, {"pub_time", ""},
        {"sortID", lineId}, {"line_id", lineId}, {"extend", ""}, {"line_name", "阵容" + lineId}});
}

// Every window of start-up over a small catalogue, in a temporary working directory, with an engine
// on a simulated game that never shows a window (its calls traced) and a lineup list whose guides
// come from a loopback site that has none of them. The shop watcher does not run.
class StartUpTest : public testing::Test {
protected:
    StartUpTest() : m_cwd(m_dir.path()), m_mirror(m_dir.path() / "site")
    {
        // The saved list is in the locale's code page; the names are Chinese.
        std::setlocale(LC_ALL, "C.UTF-8");
        m_mirror.start();
        m_http = createCurlHttpClient();
        m_host.then([this] { return std::make_unique<TracingComponent>(m_game, m_trace); });

        state.app = qApp;
        // Five champions of costs 1 to 4, so that the "5金币" filter matches nothing.
        state.data.catalogue = oneTraitCatalogue({"阿狸", "亚索", "劫", "盖伦", "薇恩"}, {"1", "2", "3", "4", "1"});
        state.data.tft = std::make_unique<TFT>(*m_http, m_mirror.baseUrl(), m_mirror.baseUrl());
        state.data.line_list = {lineup("101"), lineup("102")};
    }

    void build(const EngineFactory& createEngine) { buildWindows(state, createEngine, ShopWatcher::Off); }

    AutoOPlayingChess& createEngine()
    {
        m_engine = std::make_unique<AutoOPlayingChess>(m_host, m_clock, m_warnings);
        return *m_engine;
    }

    TempDir m_dir;
    WorkingDirectory m_cwd;
    MirrorServer m_mirror;
    std::unique_ptr<HttpClient> m_http;
    VirtualClock m_clock;
    SimulatedGame m_game{Scenario{}, m_clock};
    CallTrace m_trace{m_clock};
    ScriptedHost m_host;
    RecordingWarningBox m_warnings{m_clock};
    std::unique_ptr<AutoOPlayingChess> m_engine; // outlives the windows of the state
    ShellState state;
};

// Start-up done; the tests click the toolbar's buttons.
class MainToolbarTest : public StartUpTest {
protected:
    MainToolbarTest()
    {
        build([this]() -> AutoOPlayingChess& { return createEngine(); });
    }

    QPushButton& button(const char* objectName)
    {
        return namedChild<QPushButton>(*state.windows.mainWindow, objectName);
    }

    // A click, and the wait until its button is enabled again (the lineup list's first opening
    // keeps it disabled until its guides are in).
    void click(const char* objectName)
    {
        press(objectName);
        EXPECT_TRUE(QTest::qWaitFor([&] { return button(objectName).isEnabled(); }, 10000)) << objectName;
    }
    // Only the click.
    void press(const char* objectName) { QTest::mouseClick(&button(objectName), Qt::LeftButton); }

    QTableWidget& table(QWidget& window, const char* objectName)
    {
        return namedChild<QTableWidget>(window, objectName);
    }

    QRadioButton& radio(const QString& text)
    {
        for (QRadioButton* found : state.windows.heroForm->findChildren<QRadioButton*>())
            if (found->text() == text)
                return *found;
        ADD_FAILURE() << "no radio " << text.toStdString();
        return namedChild<QRadioButton>(*state.windows.heroForm);
    }

    int underToolbar() const { return state.windows.mainWindow->height(); }
    int underStrip() const { return underToolbar() + state.windows.zdlistForm->height() - 18; }

    QDialog& lineupList() { return *state.windows.squadList; }
    QDialog& browser() { return *state.windows.heroForm; }
    QDialog& itemGrid() { return *state.windows.equipForm; }
    QDialog& strip() { return *state.windows.zdlistForm; }

    std::vector<QDialog*> lowerWindows() { return {&lineupList(), &browser(), &itemGrid()}; }

    // The one lower window that is open, at the left edge at height y; the other two are hidden.
    void expectOnlyOpen(QDialog& open, int y)
    {
        for (QDialog* window : lowerWindows())
            EXPECT_EQ(window->isVisible(), window == &open) << window->objectName().toStdString();
        EXPECT_EQ(open.pos(), QPoint(0, y)) << open.objectName().toStdString();
    }
};

// The overlay moved, remembered, locked, faded and hidden: the toolbar dragged by a gap between
// its buttons takes the strip and the lower windows along, and the stacking rules hold from its
// new place.
class MovedToolbarTest : public MainToolbarTest {
protected:
    QPoint gap()
    {
        const std::optional<QPoint> found = gapBetweenButtons(*state.windows.mainWindow);
        EXPECT_TRUE(found) << "the toolbar's buttons leave no gap to drag it by";
        return found.value_or(QPoint(0, 0));
    }

    void drag(QPoint distance) { dragToolbar(*state.windows.mainWindow, gap(), distance); }

    QPoint corner() const { return state.windows.mainWindow->pos(); }
    QPoint underToolbarAt() const { return corner() + QPoint(0, underToolbar()); }
    QPoint underStripAt() const { return corner() + QPoint(0, underStrip()); }
};

// Start-up with the layout the settings give.
class LaidOutStartUpTest : public StartUpTest {
protected:
    static Names layoutLines(LogCapture& log)
    {
        Names found;
        for (const std::string& line : log.lines())
            if (line.starts_with("布局"))
                found.push_back(line);
        return found;
    }

    // Start-up with a layout that differs from the built-in one as the call sets it.
    void buildWith(const std::function<void(OverlayLayout&)>& set)
    {
        set(state.layout);
        build([this]() -> AutoOPlayingChess& { return createEngine(); });
    }
};
