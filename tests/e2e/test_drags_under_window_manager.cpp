// The toggle key, then toolbar drags to every edge of the screen, as a player does them under a
// window manager: the installed program on an X screen of the test's own with openbox, the lineup
// list and a row's two panels open, the windows hidden and shown again by the key, then each
// toolbar dragged by its gap with xdotool. After every drag each shown window is wholly on the
// screen and stands where the placement rules put it from its toolbar, not where the drag's
// distance would have carried it.

#include "mirror_server.h"
#include "own_desktop.h"
#include "program_on_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path sampleDir = ZANDREL_SAMPLE_DIR;

// A rectangle of the screen, right and bottom exclusive, as the windows have them.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const Area&) const = default;
};

Area areaOf(const TopLevelWindow& window)
{
    return {window.x, window.y, window.width, window.height};
}

std::string text(const Area& area)
{
    std::ostringstream out;
    out << area.x << "," << area.y << " " << area.width << "x" << area.height;
    return out.str();
}

// Where a window of the size hangs from its anchor: under it at its left edge, or above it when
// it does not fit below and there is more room above; moved in where it would still run past an
// edge of the screen.
Area hungFromLeftEdge(const Area& anchor, int width, int height, const Area& screen)
{
    const int below = screen.bottom() - anchor.bottom();
    const int above = anchor.y - screen.y;
    const int y = height <= below || below >= above ? anchor.bottom() : anchor.y - height;
    return {std::clamp(anchor.x, screen.x, screen.right() - width), std::clamp(y, screen.y, screen.bottom() - height),
        width, height};
}

class DragsUnderWindowManager : public testing::Test, protected OwnDesktop, protected ProgramOnScreen {
protected:
    DragsUnderWindowManager()
    {
        setenv("LC_ALL", "C.UTF-8", 1);
        startWindowManager();
        m_server.start();
    }

    Area screen() const { return {0, 0, m_screen.width(), m_screen.height()}; }

    // The guide panels: the shown windows of no toolbar, strip or list, top to bottom.
    static std::vector<TopLevelWindow> panelsOf(const std::vector<TopLevelWindow>& all)
    {
        std::vector<TopLevelWindow> found;
        for (const TopLevelWindow& window : shownWindows(all))
            if (window.title != toolbarTitle && window.title != strategyTitle && window.title != stripTitle &&
                window.title != lineupListTitle)
                found.push_back(window);
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
        return found;
    }

    // What departs from the rules now, empty when every window stands where they put it.
    std::string againstTheRules() const
    {
        const std::vector<TopLevelWindow> all = windows();
        const auto toolbar = shownWindow(all, toolbarTitle);
        const auto strategy = shownWindow(all, strategyTitle);
        const auto strip = shownWindow(all, stripTitle);
        const auto lineups = shownWindow(all, lineupListTitle);
        const std::vector<TopLevelWindow> column = panelsOf(all);
        if (!toolbar || !strategy || !strip || !lineups || column.size() != 2)
            return "not every window is shown";
        std::ostringstream faults;
        for (const TopLevelWindow& window : shownWindows(all))
            if (window.x < 0 || window.y < 0 || window.right() > m_screen.width() ||
                window.bottom() > m_screen.height())
                faults << "'" << window.title << "' runs past the screen's edge\n";

        // The strip hangs from the main toolbar; the lineup list from the two of them, over the
        // strip's last 18 pixels on the side away from the toolbar.
        const Area stripWanted = hungFromLeftEdge(areaOf(*toolbar), strip->width, strip->height, screen());
        if (areaOf(*strip) != stripWanted)
            faults << "the strip at " << text(areaOf(*strip)) << ", not " << text(stripWanted) << "\n";
        const Area& t = areaOf(*toolbar);
        const Area& s = stripWanted;
        Area band{std::min(t.x, s.x), std::min(t.y, s.y), 0, 0};
        band.width = std::max(t.right(), s.right()) - band.x;
        band.height = std::max(t.bottom(), s.bottom()) - band.y - stripOverlap;
        if (s.y < t.y)
            band.y += stripOverlap;
        const Area listWanted = hungFromLeftEdge(band, lineups->width, lineups->height, screen());
        if (areaOf(*lineups) != listWanted)
            faults << "the lineup list at " << text(areaOf(*lineups)) << ", not " << text(listWanted) << "\n";

        // The panels flush with the strategy toolbar's right edge as far as the screen lets them,
        // one against the other, down from the toolbar or, where there is more room above it, up.
        for (const TopLevelWindow& panel : column) {
            const int x = std::clamp(strategy->right() - panel.width, 0, m_screen.width() - panel.width);
            if (panel.x != x)
                faults << "a panel at x " << panel.x << ", not " << x << "\n";
        }
        const bool down = column[0].y == strategy->bottom() && column[1].y == column[0].bottom();
        const bool up = column[1].bottom() == strategy->y && column[0].bottom() == column[1].y;
        const bool moreRoomBelow = m_screen.height() - strategy->bottom() >= strategy->y;
        if (!(down || (up && !moreRoomBelow)))
            faults << "the panels are not stacked from the strategy toolbar\n";
        return faults.str();
    }

    // Drags the toolbar of the title so that its corner is carried towards the target (the pointer
    // stops at the screen's edge, the toolbar there too), then waits for every window to follow.
    void dragTowards(const std::string& title, size_t buttons, int targetX, int targetY)
    {
        const auto toolbar = shownWindow(windows(), title);
        ASSERT_TRUE(toolbar) << describe(windows());
        ASSERT_TRUE(drag(*toolbar, buttons, targetX - toolbar->x, targetY - toolbar->y))
            << title << " towards " << targetX << "," << targetY;
        std::string faults;
        EXPECT_TRUE(waitUntil([&] { return (faults = againstTheRules()).empty(); }, 3s))
            << "after '" << title << "' was dragged towards " << targetX << "," << targetY << ":\n"
            << faults << describe(windows()) << m_run.standardError();
    }

    // The toggle key twice: every window hidden, then as many shown again.
    void hideAndShowByTheKey()
    {
        const size_t before = shownWindows(windows()).size();
        ASSERT_EQ(xdotool("key ctrl+alt+h"), 0);
        ASSERT_TRUE(waitUntil([&] { return shownWindows(windows()).empty(); }, 5s)) << describe(windows()) << output();
        ASSERT_EQ(xdotool("key ctrl+alt+h"), 0);
        ASSERT_TRUE(waitUntil([&] { return shownWindows(windows()).size() == before; }, 5s)) << describe(windows());
    }

    MirrorServer m_server{sampleDir};
};

TEST_F(DragsUnderWindowManager, AfterTheToggleKeyDragsToEveryEdgeKeepEveryWindowWhereTheRulesPutIt)
{
    m_run.writeSettings(settingsFor(m_server.baseUrl()) + "[keys]\ntoggle=Ctrl+Alt+H\n");
    m_run.start();
    const auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << m_run.standardError();
    const auto list = openLineupList(shown->toolbar);
    ASSERT_TRUE(list) << describe(windows()) << output();
    ASSERT_TRUE(clickUntil(
        list->x + 10, list->y + 20, [&] { return panelsOf(windows()).size() == 2; }, 10s))
        << describe(windows()) << output();
    ASSERT_EQ(againstTheRules(), "") << describe(windows());

    hideAndShowByTheKey();
    if (HasFatalFailure())
        return;

    // The strategy toolbar first, while the main toolbar's windows keep to the top-left corner: to
    // the left edge, the foot, the bottom-right corner, the right edge, and last the top edge
    // halfway across, where its column leaves the right of the screen to the main toolbar.
    const int width = m_screen.width();
    const int height = m_screen.height();
    for (const auto& [x, y] : {std::pair(-100, 500), std::pair(700, height), std::pair(width, height),
             std::pair(width, 450), std::pair(700, 0)})
        dragTowards(strategyTitle, strategyButtons, x, y);
    // Right after the key is where a drag once put windows astray: the key again before the main toolbar's.
    hideAndShowByTheKey();
    if (HasFatalFailure())
        return;
    // Then the main toolbar: the left edge, the bottom-left corner, the foot beyond the column,
    // the right edge and the top edge there.
    for (const auto& [x, y] :
        {std::pair(-50, 450), std::pair(0, height), std::pair(1300, height), std::pair(width, 500), std::pair(1300, 0)})
        dragTowards(toolbarTitle, toolbarButtons, x, y);
}

} // namespace
