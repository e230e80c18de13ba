// A start at a scale other than 1 makes its application twice: the second must find the fonts the
// first loaded, not load fontconfig's whole configuration once more.

#include "shell/screen_scale.h"

#include <QFont>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Not fontconfig's default, so a configuration loaded anew does not carry it.
constexpr int markedInterval = 4321;

TEST(ScaledStart, TheSecondApplicationDrawsWithTheFontConfigurationOfTheFirst)
{
    // Offscreen, the screen is 800x600: too small for the overlay at any scale, so the application
    // is always made again.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FcConfig* loaded = FcConfigGetCurrent();
    ASSERT_NE(FcConfigGetRescanInterval(loaded), markedInterval);
    ASSERT_TRUE(FcConfigSetRescanInterval(loaded, markedInterval));

    int argc = 1;
    char name[] = "test_scaled_start";
    char* argv[] = {name, nullptr};
    const ScaledApplication started = startScaledApplication(argc, argv, 1.5);
    ASSERT_NE(started.scale, 1) << "the application was made only once";
    EXPECT_GT(QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("字")), 0);

    EXPECT_EQ(FcConfigGetRescanInterval(nullptr), markedInterval);
}

} // namespace

// Ends as the program does, without tearing Qt down: the offscreen platform's screens, which Qt
// never deletes, would be the leak check's only finding, once for each of the two applications.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::_Exit(status);
}
