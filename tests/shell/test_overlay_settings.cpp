// The overlay's settings in zandrel.ini: good values are taken, and every bad one gives the
// built-in value and exactly one log line naming the setting, never an end of start-up.

#include "shell/settings.h"

#include "case_names.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(OverlaySettings, WithoutTheSectionsEverythingIsBuiltIn)
{
    LogCapture log;
    const OverlaySettings s = parseSettings("[hosts]\nsite=http://127.0.0.1:8080\n").overlay;
    EXPECT_FALSE(s.toolbarAt);
    EXPECT_FALSE(s.strategyAt);
    EXPECT_FALSE(s.locked);
    EXPECT_EQ(s.panels, PanelSide::Right);
    EXPECT_EQ(s.scale, 1);
    EXPECT_EQ(s.opacity, 1);
    ASSERT_TRUE(s.toggleKey);
    EXPECT_EQ(s.toggleKey->toString(), QStringLiteral("Ctrl+Shift+Z"));
    EXPECT_EQ(log.text(), "");
}

TEST(OverlaySettings, TakesGoodValuesWithBlanksAndComments)
{
    LogCapture log;
    const OverlaySettings s = parseSettings("[layout]\n"
                                            "toolbar = -1280, 40 ; on the left monitor\n"
                                            "strategy=+100,0\n"
                                            "lock=1\n"
                                            "panels = left ; away from the player list\n"
                                            "[ui]\n"
                                            "scale=1.5\n"
                                            "opacity = 0.2\n"
                                            "[keys]\n"
                                            "toggle=Alt+Shift+F9\n")
                                  .overlay;
    EXPECT_EQ(s.toolbarAt, QPoint(-1280, 40));
    EXPECT_EQ(s.strategyAt, QPoint(100, 0));
    EXPECT_TRUE(s.locked);
    EXPECT_EQ(s.panels, PanelSide::Left);
    EXPECT_EQ(s.scale, 1.5);
    EXPECT_EQ(s.opacity, 0.2);
    ASSERT_TRUE(s.toggleKey);
    EXPECT_EQ(*s.toggleKey, QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_F9));
    EXPECT_EQ(log.text(), "");
}

TEST(OverlaySettings, TheRangesIncludeTheirEnds)
{
    LogCapture log;
    EXPECT_EQ(parseSettings("[ui]\nscale=0.5\nopacity=1\n").overlay.scale, 0.5);
    EXPECT_EQ(parseSettings("[ui]\nscale=3\n").overlay.scale, 3);
    EXPECT_EQ(parseSettings("[ui]\nopacity=0.2\n").overlay.opacity, 0.2);
    EXPECT_EQ(parseSettings("[layout]\nlock=0\n").overlay.locked, false);
    EXPECT_EQ(parseSettings("[layout]\npanels=right\n").overlay.panels, PanelSide::Right);
    EXPECT_EQ(log.text(), "");
}

struct BadValue {
    const char* label;
    const char* ini;
    const char* logLine;
};

class BadOverlaySetting : public testing::TestWithParam<BadValue> {};

TEST_P(BadOverlaySetting, GivesTheBuiltInValueAndOneLogLine)
{
    LogCapture log;
    OverlaySettings s;
    ASSERT_NO_THROW(s = parseSettings(GetParam().ini).overlay);
    EXPECT_EQ(log.lines(), std::vector<std::string>{GetParam().logLine});

    const OverlaySettings builtIn;
    EXPECT_EQ(s.toolbarAt, builtIn.toolbarAt);
    EXPECT_EQ(s.strategyAt, builtIn.strategyAt);
    EXPECT_EQ(s.locked, builtIn.locked);
    EXPECT_EQ(s.panels, builtIn.panels);
    EXPECT_EQ(s.scale, builtIn.scale);
    EXPECT_EQ(s.opacity, builtIn.opacity);
}

INSTANTIATE_TEST_SUITE_P(Table, BadOverlaySetting,
    testing::Values(BadValue{"ScaleText", "[ui]\nscale=big\n", "设置无效 [ui] scale=big 改用 1"},
        BadValue{"ScaleTooSmall", "[ui]\nscale=0.49\n", "设置无效 [ui] scale=0.49 改用 1"},
        BadValue{"ScaleTooLarge", "[ui]\nscale=3.01\n", "设置无效 [ui] scale=3.01 改用 1"},
        BadValue{"ScaleEmpty", "[ui]\nscale=\n", "设置无效 [ui] scale= 改用 1"},
        BadValue{"ScaleNotANumber", "[ui]\nscale=nan\n", "设置无效 [ui] scale=nan 改用 1"},
        BadValue{"ScaleWithUnit", "[ui]\nscale=150%\n", "设置无效 [ui] scale=150% 改用 1"},
        BadValue{"ScaleDecimalComma", "[ui]\nscale=1,5\n", "设置无效 [ui] scale=1,5 改用 1"},
        BadValue{"OpacityZero", "[ui]\nopacity=0\n", "设置无效 [ui] opacity=0 改用 1"},
        BadValue{"OpacityTooSmall", "[ui]\nopacity=0.19\n", "设置无效 [ui] opacity=0.19 改用 1"},
        BadValue{"OpacityTooLarge", "[ui]\nopacity=1.5\n", "设置无效 [ui] opacity=1.5 改用 1"},
        BadValue{"OpacityText", "[ui]\nopacity=half\n", "设置无效 [ui] opacity=half 改用 1"},
        BadValue{"LockWord", "[layout]\nlock=yes\n", "设置无效 [layout] lock=yes 改用 0"},
        BadValue{"LockTwo", "[layout]\nlock=2\n", "设置无效 [layout] lock=2 改用 0"},
        BadValue{"PanelsSideWord", "[layout]\npanels=top\n", "设置无效 [layout] panels=top 改用 right"},
        BadValue{"PanelsCapitalised", "[layout]\npanels=Left\n", "设置无效 [layout] panels=Left 改用 right"},
        BadValue{"PositionOneNumber", "[layout]\ntoolbar=40\n", "设置无效 [layout] toolbar=40 改用 默认位置"},
        BadValue{"PositionText", "[layout]\nstrategy=left,top\n", "设置无效 [layout] strategy=left,top 改用 默认位置"},
        BadValue{"PositionThreeNumbers", "[layout]\ntoolbar=1,2,3\n", "设置无效 [layout] toolbar=1,2,3 改用 默认位置"},
        BadValue{"PositionFractions", "[layout]\ntoolbar=1.5,2\n", "设置无效 [layout] toolbar=1.5,2 改用 默认位置"},
        BadValue{"PositionHuge", "[layout]\nstrategy=99999999999,0\n",
            "设置无效 [layout] strategy=99999999999,0 改用 默认位置"}),
    ByLabel());

struct BadKey {
    const char* label;
    const char* ini;
    const char* logLine;
    std::optional<QKeySequence> key; // what the program then uses
};

class BadToggleKey : public testing::TestWithParam<BadKey> {};

TEST_P(BadToggleKey, IsLoggedOnce)
{
    LogCapture log;
    const OverlaySettings s = parseSettings(GetParam().ini).overlay;
    EXPECT_EQ(log.lines(), std::vector<std::string>{GetParam().logLine});
    EXPECT_EQ(s.toggleKey, GetParam().key);
}

// An empty key is taken for a slip and gives the built-in key; text that names no single key
// leaves the program without one rather than grabbing a key the user did not choose.
INSTANTIATE_TEST_SUITE_P(Table, BadToggleKey,
    testing::Values(BadKey{"Empty", "[keys]\ntoggle=\n", "设置无效 [keys] toggle= 改用 Ctrl+Shift+Z",
                        OverlaySettings::defaultToggleKey()},
        BadKey{"UnknownKeyName", "[keys]\ntoggle=Ctrl+Shift+Zed\n", "设置无效 [keys] toggle=Ctrl+Shift+Zed 不用热键",
            std::nullopt},
        BadKey{
            "ModifiersOnly", "[keys]\ntoggle=Ctrl+Shift\n", "设置无效 [keys] toggle=Ctrl+Shift 不用热键", std::nullopt},
        BadKey{"TwoKeys", "[keys]\ntoggle=Ctrl+A, Ctrl+B\n", "设置无效 [keys] toggle=Ctrl+A, Ctrl+B 不用热键",
            std::nullopt},
        BadKey{"Gibberish", "[keys]\ntoggle=!!!+\n", "设置无效 [keys] toggle=!!!+ 不用热键", std::nullopt}),
    ByLabel());

TEST(OverlaySettings, SeveralBadValuesGiveOneLineEachAndKeepTheGoodOnes)
{
    LogCapture log;
    const OverlaySettings s = parseSettings("[ui]\nscale=9\nopacity=0.5\n[layout]\nlock=on\ntoolbar=10,20\n").overlay;
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(s.opacity, 0.5);
    EXPECT_EQ(s.toolbarAt, QPoint(10, 20));
    EXPECT_EQ(s.scale, 1);
    EXPECT_FALSE(s.locked);
}

} // namespace
