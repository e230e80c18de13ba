// Where windows go when their planned place would run past a screen's edges, and which [ui] scale
// a screen can show: the rules on screens made up for the purpose (two monitors side by side, a
// small one above a large one).

#include "shell/screen_scale.h"
#include "views/on_screen.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QRect left(0, 0, 1920, 1080);
const QRect right(1920, 200, 1280, 720); // a smaller monitor to the right, lower down
const QVector<QRect> twoMonitors{left, right};

struct ScreenOfCase {
    const char* name;
    QRect window;
    QRect expected;
};

TEST(OnScreen, AWindowBelongsToTheScreenOfItsCentreElseTheOneItOverlapsMostElseTheNearest)
{
    const ScreenOfCase cases[] = {
        {"inside the left one", {100, 100, 500, 40}, left},
        {"centre on the right one", {1800, 300, 500, 40}, right},
        {"centre between them, mostly on the left", {1500, 1050, 500, 40}, left},
        {"off both, nearer the right one", {3300, 500, 100, 40}, right},
        {"off both, above the left one", {300, -400, 100, 40}, left},
    };
    for (const ScreenOfCase& c : cases)
        EXPECT_EQ(screenOf(c.window, twoMonitors), c.expected) << c.name;
}

struct MoveCase {
    const char* name;
    QRect window;
    QPoint expected;
};

TEST(OnScreen, AWindowIsMovedInAsLittleAsItNeeds)
{
    const MoveCase cases[] = {
        {"wholly inside stays", {10, 20, 500, 40}, {10, 20}},
        {"past the right edge", {1600, 20, 500, 40}, {1420, 20}},
        {"past the left and the top edges", {-30, -5, 500, 40}, {0, 0}},
        {"past the bottom right corner", {1900, 1070, 500, 40}, {1420, 1040}},
        {"larger than the screen keeps the top-left corner", {-100, 300, 2000, 2000}, {0, 0}},
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(movedInside(c.window, left), c.expected) << c.name;
}

struct HangCase {
    const char* name;
    QRect anchor;
    QSize size;
    Edge edge;
    QPoint expected;
};

TEST(OnScreen, AWindowHangsUnderItsAnchorMovedInOrAboveItAtTheScreensFoot)
{
    const HangCase cases[] = {
        {"under the left edge", {0, 0, 500, 40}, {740, 240}, Edge::Left, {0, 40}},
        {"flush with the right edge", {1416, 0, 504, 40}, {504, 300}, Edge::Right, {1416, 40}},
        {"moved in at the right screen edge", {1600, 0, 500, 40}, {740, 240}, Edge::Left, {1180, 40}},
        {"a wider window flush right, moved in at the left edge", {0, 0, 504, 40}, {530, 300}, Edge::Right, {0, 40}},
        {"above an anchor at the foot of the screen", {0, 1040, 500, 40}, {740, 240}, Edge::Left, {0, 800}},
        {"below while it fits, even with more room above", {0, 700, 500, 40}, {740, 240}, Edge::Left, {0, 740}},
        {"too tall for either side: the larger room, moved in", {0, 300, 500, 40}, {740, 1000}, Edge::Left, {0, 80}},
    };
    for (const HangCase& c : cases) {
        const QRect placed = hungFrom(c.anchor, c.size, c.edge, left);
        EXPECT_EQ(placed.topLeft(), c.expected) << c.name;
        EXPECT_EQ(placed.size(), c.size) << c.name;
    }
}

struct SavedCase {
    const char* name;
    QPoint saved;
    std::optional<QPoint> expected;
};

// A toolbar saved where a monitor was: brought wholly onto the nearest screen that is left.
TEST(OnScreen, ASavedPlaceComesWhollyOntoTheNearestScreen)
{
    const QSize toolbar(500, 40);
    const SavedCase cases[] = {
        {"wholly on the left one", {100, 500}, std::nullopt},
        {"wholly on the right one", {2000, 300}, std::nullopt},
        {"across both, its centre on the right one", {1700, 300}, QPoint(1920, 300)},
        {"below the right one", {2500, 1500}, QPoint(2500, 880)},
        {"far left", {-3000, 400}, QPoint(0, 400)},
    };
    for (const SavedCase& c : cases)
        EXPECT_EQ(broughtOnScreen(c.saved, toolbar, twoMonitors), c.expected) << c.name;
    EXPECT_EQ(broughtOnScreen({1700, 300}, toolbar, {left}), QPoint(1420, 300)) << "the right monitor is gone";
}

struct ScaleCase {
    const char* name;
    double wanted;
    double screenScale;
    QSize pixels;
    double expected;
};

TEST(ScreenScale, TheSettingIsHeldBetweenTheScreensPixelsAndWhatTheOverlayNeeds)
{
    const ScaleCase cases[] = {
        {"1080p at 100 %: as set", 1.25, 1, {1920, 1080}, 1.25},
        {"below a screen pixel on 100 %", 0.5, 1, {1920, 1080}, 1},
        {"below a screen pixel on 150 %", 0.5, 1.5, {1920, 1080}, 0.67},
        {"on 200 % the half holds", 0.5, 2, {3840, 2160}, 0.5},
        {"too large for 1080p at 100 %", 2, 1, {1920, 1080}, 1.51},
        {"too large for 1440p at 150 %", 3, 1.5, {2560, 1440}, 1.34},
        {"4K at 200 %: 1.5 holds", 1.5, 2, {3840, 2160}, 1.5},
        {"1 is too large for 1080p at 200 %", 1, 2, {1920, 1080}, 0.75},
        {"1 holds on 1080p at 150 %", 1, 1.5, {1920, 1080}, 1},
        {"a screen too small for both: a screen pixel wins", 1.5, 1, {1024, 768}, 1},
    };
    for (const ScaleCase& c : cases) {
        const double held = scaleTheScreenHolds(c.wanted, c.screenScale, c.pixels);
        EXPECT_NEAR(held, c.expected, 1e-9) << c.name;
        EXPECT_GE(held * c.screenScale, 1.0 - 1e-9) << c.name;
    }
}

} // namespace
