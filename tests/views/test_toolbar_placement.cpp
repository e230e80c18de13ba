// Where the three lower windows open under the main toolbar: under the strip when it is shown,
// else under the toolbar, the browser always under the strip; one open window hides the other two,
// and hiding or showing the strip moves the open windows with it.

#include "toolbar_windows_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Each lower window opens at the left edge: under the strip when it is shown, else under the
// toolbar; the browser always goes under the strip and shows it.
QDialog& lineupList(ShellWindows& windows)
{
    return *windows.squadList;
}
QDialog& championBrowser(ShellWindows& windows)
{
    return *windows.heroForm;
}
QDialog& itemGrid(ShellWindows& windows)
{
    return *windows.equipForm;
}

struct Placement {
    const char* button;
    QDialog& (*window)(ShellWindows&);
    bool stripShown;
    bool underStripAnyway;
};

void PrintTo(const Placement& p, std::ostream* out)
{
    *out << p.button << (p.stripShown ? " with the strip" : " without the strip");
}

class PlacementTest : public MainToolbarTest, public testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, OpensAtItsPlaceAndHidesTheOtherTwo)
{
    const Placement& p = GetParam();
    if (!p.stripShown)
        click("bt_zdlb");
    ASSERT_EQ(strip().isVisible(), p.stripShown);
    // Another lower window is open first, so that the opening has something to hide.
    click(p.button == std::string("bt_zb") ? "bt_gfzr" : "bt_zb");

    click(p.button);
    QDialog& window = p.window(state.windows);
    const bool underTheStrip = p.stripShown || p.underStripAnyway;
    expectOnlyOpen(window, underTheStrip ? underStrip() : underToolbar());
    EXPECT_EQ(strip().isVisible(), underTheStrip);

    click(p.button);
    for (QDialog* lower : lowerWindows())
        EXPECT_FALSE(lower->isVisible());
    EXPECT_EQ(strip().isVisible(), underTheStrip);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PlacementTest,
    testing::Values(Placement{"bt_gfzr", lineupList, true, false}, Placement{"bt_gfzr", lineupList, false, false},
        Placement{"bt_yx", championBrowser, true, true}, Placement{"bt_yx", championBrowser, false, true},
        Placement{"bt_zb", itemGrid, true, false}, Placement{"bt_zb", itemGrid, false, false}),
    [](const testing::TestParamInfo<Placement>& param) {
        return std::string(param.param.button) + (param.param.stripShown ? "_withStrip" : "_withoutStrip");
    });

TEST_F(MainToolbarTest, OpeningOneLowerWindowHidesTheOthers)
{
    // Round the three windows one way, then the other way.
    const std::pair<const char*, QDialog*> openings[] = {{"bt_gfzr", &lineupList()}, {"bt_yx", &browser()},
        {"bt_zb", &itemGrid()}, {"bt_gfzr", &lineupList()}, {"bt_zb", &itemGrid()}, {"bt_yx", &browser()}};
    for (const auto& [name, window] : openings) {
        click(name);
        expectOnlyOpen(*window, underStrip());
    }
}

TEST_F(MainToolbarTest, HidingTheStripMovesOnlyTheOpenWindowUpAndShowingItMovesAllThreeDown)
{
    click("bt_yx");
    lineupList().move(0, 300);
    itemGrid().move(0, 400);

    click("bt_zdlb");
    EXPECT_FALSE(strip().isVisible());
    EXPECT_EQ(browser().pos(), QPoint(0, underToolbar()));
    EXPECT_EQ(lineupList().pos(), QPoint(0, 300));
    EXPECT_EQ(itemGrid().pos(), QPoint(0, 400));

    click("bt_zdlb");
    EXPECT_TRUE(strip().isVisible());
    for (QDialog* lower : lowerWindows())
        EXPECT_EQ(lower->pos(), QPoint(0, underStrip())) << lower->objectName().toStdString();
    EXPECT_TRUE(browser().isVisible());
    EXPECT_FALSE(lineupList().isVisible());
    EXPECT_FALSE(itemGrid().isVisible());
}

} // namespace
