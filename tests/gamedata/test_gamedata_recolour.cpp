// Recolouring trait icons: the pixel rule, the channel check and the file round trip.

#include "gamedata/feed_error.h"
#include "gamedata/picture_file.h"
#include "gamedata/recolour.h"

#include "picture_fixtures.h"
#include "feed_fixtures.h"

#include <gmock/gmock.h>

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Pixel = std::vector<std::uint8_t>;

Pixel pixelAt(const PixelArray& pixels, int row, int col)
{
    const auto at = pixels.values.begin() + (row * pixels.cols + col) * pixels.channels;
    return {at, at + pixels.channels};
}

TEST(NewSolidImage, ColoursEveryPixelThatIsNotFullyTransparent)
{
    PixelArray pixels{1, 4, 4, {10, 20, 30, 0, 10, 20, 30, 1, 10, 20, 30, 128, 0, 0, 0, 255}};

    PixelArray& result = NewSolidImage(pixels, Colour{200, 100, 50});

    EXPECT_EQ(&result, &pixels);
    EXPECT_EQ(pixelAt(pixels, 0, 0), (Pixel{10, 20, 30, 0}));
    EXPECT_EQ(pixelAt(pixels, 0, 1), (Pixel{200, 100, 50, 1}));
    EXPECT_EQ(pixelAt(pixels, 0, 2), (Pixel{200, 100, 50, 128}));
    EXPECT_EQ(pixelAt(pixels, 0, 3), (Pixel{200, 100, 50, 255}));
}

TEST(NewSolidImage, AnythingButFourChannelsIsABadSize)
{
    struct Case {
        const char* what;
        PixelArray pixels;
    };
    const Case cases[] = {
        {"three channels", {1, 1, 3, {1, 2, 3}}},
        {"two channels", {1, 1, 2, {1, 2}}},
        {"one channel", {1, 2, 1, {1, 2}}},
        {"five channels", {1, 1, 5, {1, 2, 3, 4, 5}}},
        {"values that do not fill the array", {2, 2, 4, {1, 2, 3, 4}}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        const PixelArray before = c.pixels;
        try {
            NewSolidImage(c.pixels, Colour{255, 255, 255});
            ADD_FAILURE() << "no failure";
        } catch (const FeedError& e) {
            EXPECT_STREQ(e.what(), "Bad size");
        }
        EXPECT_EQ(c.pixels.values, before.values);
    }
}

TEST(NewSolidImage, EmptyPictureIsLeftAlone)
{
    PixelArray pixels{0, 0, 4, {}};
    EXPECT_NO_THROW(NewSolidImage(pixels, Colour{255, 255, 255}));
}

class RecolourFiles : public ::testing::Test {
protected:
    std::string path(const char* name) const { return (m_dir.path() / name).string(); }
    TempDir m_dir;
};

TEST_F(RecolourFiles, WritesTheWhiteSilhouetteKeepingEveryAlpha)
{
    writeFile(path("icon.png"), iconWithAlpha());

    CreateNewImage(path("icon.png"), path("white.png"), Colour{255, 255, 255});

    const PixelArray white = readPixels(path("white.png"));
    ASSERT_EQ(white.channels, 4);
    ASSERT_EQ(white.rows, 2);
    ASSERT_EQ(white.cols, 2);
    EXPECT_EQ(pixelAt(white, 0, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(white, 0, 1), (Pixel{255, 255, 255, 1}));
    EXPECT_EQ(pixelAt(white, 1, 0)[3], 0);
    EXPECT_EQ(pixelAt(white, 1, 1), (Pixel{255, 255, 255, 128}));
    // The source stays as it was.
    EXPECT_EQ(readFile(path("icon.png")), iconWithAlpha());
}

TEST_F(RecolourFiles, PictureWithoutAlphaIsABadSizeAndWritesNothing)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"RGB PNG", pictureWithoutAlpha()},
        {"grey PNG", pictureWithoutAlpha(QImage::Format_Grayscale8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("flat.png"), c.bytes);
        ASSERT_EQ(readPixels(path("flat.png")).channels, 3);
        try {
            CreateNewImage(path("flat.png"), path("out.png"), Colour{255, 255, 255});
            ADD_FAILURE() << "no failure";
        } catch (const FeedError& e) {
            EXPECT_STREQ(e.what(), "Bad size");
        }
        EXPECT_FALSE(std::filesystem::exists(path("out.png")));
    }
}

TEST_F(RecolourFiles, SourceThatIsNoPictureFails)
{
    writeFile(path("page.png"), "<html>404 Not Found</html>");
    EXPECT_THROW(CreateNewImage(path("page.png"), path("out.png"), Colour{}), FeedError);
    EXPECT_THROW(CreateNewImage(path("missing.png"), path("out.png"), Colour{}), FeedError);
    EXPECT_FALSE(std::filesystem::exists(path("out.png")));
}

// The peak resident memory of a child that does the work, in KiB, beyond that of a child that
// does nothing: a fork starts out with its parent's pages.
long extraPeakKilobytes(const std::function<void()>& work)
{
    const auto peakOf = [](const std::function<void()>& job) {
        const pid_t child = fork();
        if (child == 0) {
            job();
            _exit(0);
        }
        int status = 0;
        rusage usage{};
        while (wait4(child, &status, 0, &usage) < 0) {}
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return usage.ru_maxrss;
    };
    return peakOf(work) - peakOf([] {});
}

TEST_F(RecolourFiles, HugePictureIsRefusedBeforeItIsDecoded)
{
    writeFile(path("bomb.png"), decompressionBomb(23000, 23000));
    ASSERT_LT(std::filesystem::file_size(path("bomb.png")), 200'000u);

    try {
        CreateNewImage(path("bomb.png"), path("out.png"), Colour{255, 255, 255});
        ADD_FAILURE() << "no failure";
    } catch (const FeedError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("bomb.png as a picture: 23000 × 23000 pixels, more than 4096"));
    }
    EXPECT_FALSE(std::filesystem::exists(path("out.png")));

    // Decoded, the picture would take 66 MB as bits and 2 GB as the pixels that are recoloured.
    const QString bomb = QString::fromStdString(path("bomb.png"));
    EXPECT_LT(extraPeakKilobytes([&] { (void)readPictureFile(bomb); }), 16 * 1024);
}

TEST_F(RecolourFiles, PicturesUpToTheLargestSideAreRead)
{
    struct Case {
        quint32 width, height;
        bool read;
    };
    for (const Case c : {Case{4096, 4096, true}, Case{4096, 1, true}, Case{4097, 1, false}, Case{1, 4097, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        writeFile(path("big.png"), decompressionBomb(c.width, c.height));
        QString whyNot;
        const QImage image = readPictureFile(QString::fromStdString(path("big.png")), &whyNot);
        EXPECT_EQ(!image.isNull(), c.read) << whyNot.toStdString();
        if (c.read) {
            EXPECT_EQ(image.size(), QSize(int(c.width), int(c.height)));
        }
    }
}

} // namespace
