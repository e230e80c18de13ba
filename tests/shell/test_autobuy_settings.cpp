// The [autobuy] settings in zandrel.ini: good values are taken, and every bad one gives the
// built-in value and exactly one log line naming the setting, never an end of start-up.

#include "shell/settings.h"

#include "case_names.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void expectBuiltIn(const ShopTuning& t)
{
    const ShopTuning builtIn;
    EXPECT_EQ(t.bandLeft, builtIn.bandLeft);
    EXPECT_EQ(t.bandHeight, builtIn.bandHeight);
    EXPECT_EQ(t.clickDx, builtIn.clickDx);
    EXPECT_EQ(t.clickDy, builtIn.clickDy);
    EXPECT_EQ(t.markerLeft, builtIn.markerLeft);
    EXPECT_EQ(t.markerTop, builtIn.markerTop);
    EXPECT_EQ(t.markerRight, builtIn.markerRight);
    EXPECT_EQ(t.markerBottom, builtIn.markerBottom);
    EXPECT_EQ(t.scale, builtIn.scale);
    EXPECT_EQ(t.dictionary, builtIn.dictionary);
}

TEST(AutobuySettings, WithoutTheSectionOrWithEmptyValuesEverythingIsBuiltIn)
{
    LogCapture log;
    expectBuiltIn(parseSettings("[hosts]\nsite=http://127.0.0.1:8080\n").shop);
    expectBuiltIn(parseSettings("[autobuy]\nband_left=\nscale= \ndictionary=\nmarker=\n").shop);
    EXPECT_EQ(log.text(), "");
}

TEST(AutobuySettings, TakesGoodValuesWithBlanksAndComments)
{
    LogCapture log;
    const ShopTuning t = parseSettings("[autobuy]\n"
                                       "band_left = 180 ; the shop starts further left\n"
                                       "band_height=56\n"
                                       "click_dx=+44\n"
                                       "click_dy=-26\n"
                                       "marker = -72, -128, -38, -28\n"
                                       "scale=1.25\n"
                                       "dictionary=字库 2560.txt\n")
                             .shop;
    EXPECT_EQ(t.bandLeft, 180);
    EXPECT_EQ(t.bandHeight, 56);
    EXPECT_EQ(t.clickDx, 44);
    EXPECT_EQ(t.clickDy, -26);
    EXPECT_EQ(t.markerLeft, -72);
    EXPECT_EQ(t.markerTop, -128);
    EXPECT_EQ(t.markerRight, -38);
    EXPECT_EQ(t.markerBottom, -28);
    EXPECT_EQ(t.scale, 1.25);
    EXPECT_EQ(t.dictionary, "字库 2560.txt");
    EXPECT_EQ(log.text(), "");
}

struct BadValue {
    const char* label;
    const char* line;
    const char* logLine;
};

class BadAutobuySetting : public testing::TestWithParam<BadValue> {};

TEST_P(BadAutobuySetting, GivesTheBuiltInValueAndOneLogLine)
{
    LogCapture log;
    Settings s;
    ASSERT_NO_THROW(s = parseSettings(std::string("[autobuy]\n") + GetParam().line + "\n"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{GetParam().logLine});
    expectBuiltIn(s.shop);
}

INSTANTIATE_TEST_SUITE_P(Values, BadAutobuySetting,
    testing::Values(BadValue{"BandLeftWord", "band_left=left", "设置无效 [autobuy] band_left=left 改用 200"},
        BadValue{"BandLeftNegative", "band_left=-1", "设置无效 [autobuy] band_left=-1 改用 200"},
        BadValue{"BandLeftBeyondTheHud", "band_left=1920", "设置无效 [autobuy] band_left=1920 改用 200"},
        BadValue{"BandLeftFraction", "band_left=200.5", "设置无效 [autobuy] band_left=200.5 改用 200"},
        BadValue{"BandHeightZero", "band_height=0", "设置无效 [autobuy] band_height=0 改用 50"},
        BadValue{"BandHeightTaller", "band_height=1081", "设置无效 [autobuy] band_height=1081 改用 50"},
        BadValue{
            "ClickDxHuge", "click_dx=99999999999999999999", "设置无效 [autobuy] click_dx=99999999999999999999 改用 40"},
        BadValue{"ClickDxFarOff", "click_dx=1001", "设置无效 [autobuy] click_dx=1001 改用 40"},
        BadValue{"ClickDyTwoNumbers", "click_dy=-30 5", "设置无效 [autobuy] click_dy=-30 5 改用 -30"},
        BadValue{"MarkerThree", "marker=-70,-130,-40", "设置无效 [autobuy] marker=-70,-130,-40 改用 -70,-130,-40,-30"},
        BadValue{"MarkerFive", "marker=-70,-130,-40,-30,0",
            "设置无效 [autobuy] marker=-70,-130,-40,-30,0 改用 -70,-130,-40,-30"},
        BadValue{"MarkerTurned", "marker=-40,-130,-70,-30",
            "设置无效 [autobuy] marker=-40,-130,-70,-30 改用 -70,-130,-40,-30"},
        BadValue{
            "MarkerEmptyPiece", "marker=-70,,-40,-30", "设置无效 [autobuy] marker=-70,,-40,-30 改用 -70,-130,-40,-30"},
        BadValue{"ScaleWord", "scale=big", "设置无效 [autobuy] scale=big 改用 分辨率的缩放"},
        BadValue{"ScaleZero", "scale=0", "设置无效 [autobuy] scale=0 改用 分辨率的缩放"},
        BadValue{"ScaleTooLarge", "scale=4.5", "设置无效 [autobuy] scale=4.5 改用 分辨率的缩放"},
        BadValue{"ScaleNotANumber", "scale=nan", "设置无效 [autobuy] scale=nan 改用 分辨率的缩放"},
        BadValue{"DictionaryControl", "dictionary=a\x01.txt",
            "设置无效 [autobuy] dictionary=a\x01.txt 改用 每种宽度的字库"}),
    ByLabel());

} // namespace
