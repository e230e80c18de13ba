// The shop's places at each client size, and the marker picture made for a size.

#include "autobuy/marker_picture.h"
#include "autobuy/shop_geometry.h"
#include "files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct GeometryCase {
    long width;
    long height;
    double scale;
    ShopRect band;
    long clickDx;
    long clickDy;
    ShopRect marker;
};

class Geometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(Geometry, ScalesThe1080pValuesAndCentresWideClients)
{
    const GeometryCase c = GetParam();
    const ShopGeometry g = ShopGeometry::forClient(c.width, c.height, 200, 50);
    EXPECT_NEAR(g.scale, c.scale, 0.0005);
    EXPECT_EQ(g.band.x1, c.band.x1);
    EXPECT_EQ(g.band.y1, c.band.y1);
    EXPECT_EQ(g.band.x2, c.band.x2);
    EXPECT_EQ(g.band.y2, c.band.y2);
    EXPECT_EQ(g.clickDx, c.clickDx);
    EXPECT_EQ(g.clickDy, c.clickDy);
    EXPECT_EQ(g.markerOffsets.x1, c.marker.x1);
    EXPECT_EQ(g.markerOffsets.y1, c.marker.y1);
    EXPECT_EQ(g.markerOffsets.x2, c.marker.x2);
    EXPECT_EQ(g.markerOffsets.y2, c.marker.y2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Geometry,
    testing::Values(
        // Today's values, exactly.
        GeometryCase{1920, 1080, 1, {200, 1030, 1920, 1080}, 40, -30, {-70, -130, -40, -30}},
        GeometryCase{2560, 1440, 4.0 / 3, {267, 1373, 2560, 1440}, 53, -40, {-93, -173, -53, -40}},
        GeometryCase{3840, 2160, 2, {400, 2060, 3840, 2160}, 80, -60, {-140, -260, -80, -60}},
        GeometryCase{1280, 720, 2.0 / 3, {133, 687, 1280, 720}, 27, -20, {-47, -87, -27, -20}},
        // Hardly wider than 16:9: a pillar of a third of a pixel is none.
        GeometryCase{1366, 768, 768.0 / 1080, {142, 732, 1366, 768}, 28, -21, {-50, -92, -28, -21}},
        // 21:9: the 2560 columns of the HUD in the middle, 440 pixels on either side.
        GeometryCase{3440, 1440, 4.0 / 3, {707, 1373, 3440, 1440}, 53, -40, {-93, -173, -53, -40}},
        // 16:10 follows the width.
        GeometryCase{1920, 1200, 1, {200, 1150, 1920, 1200}, 40, -30, {-70, -130, -40, -30}},
        GeometryCase{2560, 1600, 4.0 / 3, {267, 1533, 2560, 1600}, 53, -40, {-93, -173, -53, -40}}),
    [](const testing::TestParamInfo<GeometryCase>& param) {
        return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
    });

TEST(Geometry, TuningReplacesTheBuiltInValuesAndIsScaledLikeThem)
{
    ShopTuning tuning;
    tuning.bandLeft = 300;
    tuning.bandHeight = 60;
    tuning.clickDx = 45;
    tuning.clickDy = -36;
    tuning.markerLeft = -75;
    tuning.markerTop = -120;
    tuning.markerRight = -30;
    tuning.markerBottom = -24;
    const ShopGeometry g = ShopGeometry::forClient(2560, 1440, 200, 50, tuning);
    EXPECT_EQ(g.band.x1, 400);
    EXPECT_EQ(g.band.y1, 1360);
    EXPECT_EQ(g.clickDx, 60);
    EXPECT_EQ(g.clickDy, -48);
    EXPECT_EQ(g.markerOffsets.x1, -100);
    EXPECT_EQ(g.markerOffsets.y1, -160);
    EXPECT_EQ(g.markerOffsets.x2, -40);
    EXPECT_EQ(g.markerOffsets.y2, -32);

    tuning = {};
    tuning.scale = 1.5;
    const ShopGeometry forced = ShopGeometry::forClient(2560, 1440, 200, 50, tuning);
    EXPECT_EQ(forced.scale, 1.5);
    EXPECT_EQ(forced.band.x1, 300); // 2880 columns of HUD do not fit 2560: no pillar, none negative
    EXPECT_EQ(forced.clickDx, 60);
}

TEST(Geometry, MarkerRectangleIsAroundTheClickPoint)
{
    const ShopGeometry g = ShopGeometry::forClient(1920, 1080, 200, 50);
    const ShopRect r = g.markerAround(750, 1015);
    EXPECT_EQ(r.x1, 680);
    EXPECT_EQ(r.y1, 885);
    EXPECT_EQ(r.x2, 710);
    EXPECT_EQ(r.y2, 985);
}

BgrPicture checkerboard(long width, long height)
{
    BgrPicture picture{width, height, std::vector<std::uint8_t>(size_t(width * height * 3))};
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            for (size_t c = 0; c < 3; ++c)
                picture.pixels[size_t((y * width + x) * 3) + c] = (x + y) % 2 ? 200 : 0;
    return picture;
}

TEST(MarkerPicture, BmpRoundTripKeepsEveryPixelAndOddRowWidths)
{
    BgrPicture picture = checkerboard(5, 3);
    picture.pixels[0] = 17; // blue of the top-left pixel: rows are not turned over
    const std::optional<BgrPicture> back = readBmp(bmpBytes(picture));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->pixels, picture.pixels);
}

TEST(MarkerPicture, RefusesWhatIsNoUncompressedBmp)
{
    std::string bytes = bmpBytes(checkerboard(4, 4));
    EXPECT_FALSE(readBmp(bytes.substr(0, 60))); // cut short
    EXPECT_FALSE(readBmp("PK" + bytes.substr(2))); // another format
    std::string huge = bytes;
    huge[19] = 0x7F; // a width of millions
    EXPECT_FALSE(readBmp(huge));
    std::string compressed = bytes;
    compressed[30] = 1;
    EXPECT_FALSE(readBmp(compressed));
}

TEST(MarkerPicture, ScalingAveragesTheAreaEachPixelCovers)
{
    const BgrPicture half = scaledPicture(checkerboard(4, 4), 0.5);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 2);
    for (const std::uint8_t value : half.pixels)
        EXPECT_EQ(value, 100); // two dark, two light pixels in each

    const BgrPicture larger = scaledPicture(checkerboard(12, 12), 4.0 / 3);
    EXPECT_EQ(larger.width, 16);
    EXPECT_EQ(larger.height, 16);
}

class MarkerFile : public testing::Test {
protected:
    TempDir m_dir;
    WorkingDirectory m_inDir{m_dir.path()};
};

TEST_F(MarkerFile, At1080pTheComponentsOwnPictureIsUsed)
{
    const MarkerChoice choice = markerPictureFor(1920, 1.0);
    EXPECT_EQ(choice.picture, "data\\img\\tx.bmp");
    EXPECT_EQ(choice.problem, "");
}

TEST_F(MarkerFile, ScaledCopyIsWrittenOnceAndUsedAgain)
{
    writeFile("data/img/tx.bmp", bmpBytes(checkerboard(12, 12)));
    const MarkerChoice first = markerPictureFor(2560, 4.0 / 3);
    EXPECT_EQ(first.picture, "data\\img\\tx_scaled_1333.bmp");
    EXPECT_EQ(first.problem, "");
    const std::optional<BgrPicture> written = readBmp(readFile("data/img/tx_scaled_1333.bmp"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, 16);

    const auto writtenAt = fs::last_write_time("data/img/tx_scaled_1333.bmp");
    writeFile("data/img/tx_scaled_1333.bmp", "kept"); // newer than tx.bmp: taken as it is
    fs::last_write_time("data/img/tx_scaled_1333.bmp", writtenAt + std::chrono::seconds(1));
    EXPECT_EQ(markerPictureFor(3440, 4.0 / 3).picture, "data\\img\\tx_scaled_1333.bmp");
    EXPECT_EQ(readFile("data/img/tx_scaled_1333.bmp"), "kept");

    // A new 1080p picture makes a new copy.
    fs::last_write_time("data/img/tx.bmp", writtenAt + std::chrono::seconds(5));
    markerPictureFor(2560, 4.0 / 3);
    EXPECT_TRUE(readBmp(readFile("data/img/tx_scaled_1333.bmp")));
    // Nothing else is left in the folder: no temporary file.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("data/img"))
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST_F(MarkerFile, ThePlayersOwnPictureForTheWidthComesFirst)
{
    writeFile("data/img/tx.bmp", bmpBytes(checkerboard(12, 12)));
    writeFile("data/img/tx_2560.bmp", bmpBytes(checkerboard(16, 16)));
    const MarkerChoice choice = markerPictureFor(2560, 4.0 / 3);
    EXPECT_EQ(choice.picture, "data\\img\\tx_2560.bmp");
    EXPECT_FALSE(fs::exists("data/img/tx_scaled_1333.bmp"));
}

TEST_F(MarkerFile, MissingOrUnreadablePictureIsSaidAndThe1080pNamePassed)
{
    MarkerChoice choice = markerPictureFor(2560, 4.0 / 3);
    EXPECT_EQ(choice.picture, "data\\img\\tx.bmp");
    EXPECT_NE(choice.problem.find("缺少标记图片"), std::string::npos);

    writeFile("data/img/tx.bmp", "not a picture");
    choice = markerPictureFor(2560, 4.0 / 3);
    EXPECT_EQ(choice.picture, "data\\img\\tx.bmp");
    EXPECT_NE(choice.problem.find("不是可读的BMP"), std::string::npos);
}

TEST_F(MarkerFile, LinkPlantedAtTheCopysNameIsReplacedNotFollowed)
{
    writeFile("data/img/tx.bmp", bmpBytes(checkerboard(12, 12)));
    writeFile("elsewhere.bmp", "victim");
    fs::create_symlink(fs::absolute("elsewhere.bmp"), "data/img/tx_scaled_667.bmp");
    fs::last_write_time("data/img/tx.bmp", fs::file_time_type::clock::now() + std::chrono::hours(1));
    EXPECT_EQ(markerPictureFor(1280, 2.0 / 3).picture, "data\\img\\tx_scaled_667.bmp");
    EXPECT_EQ(readFile("elsewhere.bmp"), "victim");
    EXPECT_FALSE(fs::is_symlink("data/img/tx_scaled_667.bmp"));
}

} // namespace
