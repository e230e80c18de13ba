// The wide pictures' scaled copies at the card size: made losslessly outside the counted directory,
// made again when their picture is newer or stored again, never for a picture that cannot have one,
// a copy that cannot be written logged without stopping the others, the sizes no longer drawn
// removed, and a large picture decoded at its copy's size.

#include "gamedata/picture_file.h"
#include "gamedata/picture_refresh.h"
#include "gamedata/scaled_copies.h"

#include "picture_cache_fixture.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <chrono>

namespace {

namespace fs = std::filesystem;

// A wide picture as the asset host sends it: a JPEG whose pixels all differ from their neighbours,
// so that any scaling but the browser's shows.
std::string detailedWidePicture(int seed)
{
    QImage image(624, 318, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) & 255, (x * y + seed * 3) & 255, (x ^ y) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

// The wide picture at the path scaled as the browser scales it.
QImage scaledAsTheBrowserDoes(const char* path)
{
    return QImage(QString::fromLatin1(path))
        .scaled(WideCardPictureWidth, WideCardPictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

constexpr char AatroxCopy[] = "data/chess_d_scaled/204x102/Aatrox.bmp";
constexpr char MissFortuneCopy[] = "data/chess_d_scaled/204x102/Miss Fortune.bmp";

TEST_F(PictureCache, StoredWidePicturesGetALosslessCopyAtTheCardSizeOutsideTheCountedDirectory)
{
    const Catalogue catalogue = hostedCatalogue();
    host(WideChampions + std::string("Aatrox.jpg"), detailedWidePicture(1));
    host(WideChampions + std::string("Miss Fortune.jpg"), detailedWidePicture(2));

    downSJ(catalogue, *m_http, m_base);

    const QImage copy(QString::fromLatin1(AatroxCopy));
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy.size(), QSize(204, 102));
    EXPECT_EQ(copy, scaledAsTheBrowserDoes("data/chess_d/Aatrox.jpg"));
    EXPECT_EQ(QImage(QString::fromLatin1(MissFortuneCopy)), scaledAsTheBrowserDoes("data/chess_d/Miss Fortune.jpg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Path_chess_D), fs::directory_iterator()), 2);

    // A full cache is left alone, copies included: nothing is fetched or written again.
    const fs::file_time_type made = fs::last_write_time(AatroxCopy);
    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);
    EXPECT_TRUE(m_server.requestedPaths().empty());
    EXPECT_EQ(fs::last_write_time(AatroxCopy), made);
}

TEST_F(PictureCache, AFullCacheWithoutCopiesGetsThemWithoutAnyDownload)
{
    const Catalogue catalogue = hostedCatalogue();
    host(WideChampions + std::string("Aatrox.jpg"), detailedWidePicture(1));
    downSJ(catalogue, *m_http, m_base);
    fs::remove_all(Path_chess_D_scaled); // a cache from before the copies

    m_server.clearRequests();
    downSJ(catalogue, *m_http, m_base);

    EXPECT_TRUE(m_server.requestedPaths().empty());
    EXPECT_EQ(QImage(QString::fromLatin1(AatroxCopy)), scaledAsTheBrowserDoes("data/chess_d/Aatrox.jpg"));
}

TEST_F(PictureCache, APictureStoredAgainGetsItsCopyAgain)
{
    const Catalogue catalogue = hostedCatalogue();
    host(WideChampions + std::string("Aatrox.jpg"), detailedWidePicture(1));
    downSJ(catalogue, *m_http, m_base);

    // One wide picture fewer: the next start downloads the wide set again, Aatrox's changed.
    host(WideChampions + std::string("Aatrox.jpg"), detailedWidePicture(9));
    fs::remove("data/chess_d/Miss Fortune.jpg");
    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(QImage(QString::fromLatin1(AatroxCopy)), scaledAsTheBrowserDoes("data/chess_d/Aatrox.jpg"));
    EXPECT_NE(QImage(QString::fromLatin1(AatroxCopy)), scaledAsTheBrowserDoes("data/chess_d/Miss Fortune.jpg"));
}

struct CopyCase {
    const char* label;
    bool pictureNewerThanCopy;
    bool copyRemade;
};

class ScaledCopyAge : public PictureCache, public testing::WithParamInterface<CopyCase> {};

// The copy is judged by its age against its picture alone; the count rule never sees it.
TEST_P(ScaledCopyAge, DecidesWhetherTheCopyIsMadeAgain)
{
    Catalogue catalogue;
    catalogue.chess = {champion("Aatrox.png")};
    writeFile("data/chess_d/Aatrox.jpg", detailedWidePicture(3));
    writeFile(AatroxCopy, "an old copy");
    const fs::file_time_type picture = fs::last_write_time("data/chess_d/Aatrox.jpg");
    fs::last_write_time(AatroxCopy, picture + std::chrono::seconds(GetParam().pictureNewerThanCopy ? -5 : 5));

    refreshScaledCopies(catalogue, WideCardPictureWidth, WideCardPictureHeight);

    if (GetParam().copyRemade)
        EXPECT_EQ(QImage(QString::fromLatin1(AatroxCopy)), scaledAsTheBrowserDoes("data/chess_d/Aatrox.jpg"));
    else
        EXPECT_EQ(readFile(AatroxCopy), "an old copy");
}

INSTANTIATE_TEST_SUITE_P(Ages, ScaledCopyAge,
    testing::Values(CopyCase{"PictureNewer", true, true}, CopyCase{"CopyNewer", false, false}),
    [](const testing::TestParamInfo<CopyCase>& param) { return param.param.label; });

TEST_F(PictureCache, NoCopyForAMissingUnreadableOrTranslucentPictureOrAnUnusableName)
{
    Catalogue catalogue;
    catalogue.chess = {champion("Aatrox.png"), champion("Missing.png"), champion("../escape.png"), champion(""),
        champion("Alpha.png")};
    writeFile("data/chess_d/Aatrox.jpg", "not a picture");
    writeFile("data/chess_d/Alpha.jpg", iconWithAlpha()); // BMP would drop its alpha
    catalogue.chess.push_back(champion("Huge.png"));
    QImage huge(LargestPictureSide + 1, 1, QImage::Format_RGB32);
    huge.fill(Qt::red);
    ASSERT_TRUE(huge.save(QStringLiteral("data/chess_d/Huge.jpg"), "JPG"));
    writeFile("data/chess_d/../escape.jpg", detailedWidePicture(4));

    refreshScaledCopies(catalogue, WideCardPictureWidth, WideCardPictureHeight);

    EXPECT_FALSE(fs::exists("data/chess_d_scaled/204x102/Aatrox.bmp"));
    EXPECT_FALSE(fs::exists("data/chess_d_scaled/204x102/Missing.bmp"));
    EXPECT_FALSE(fs::exists("data/chess_d_scaled/204x102/Alpha.bmp"));
    EXPECT_FALSE(fs::exists("data/chess_d_scaled/204x102/Huge.bmp")); // never decoded
    EXPECT_FALSE(fs::exists("data/chess_d_scaled/escape.bmp"));
    EXPECT_FALSE(fs::exists("data/escape.bmp"));
}

TEST_F(PictureCache, ACopyThatCannotBeWrittenIsLoggedAndStartUpGoesOn)
{
    Catalogue catalogue;
    catalogue.chess = {champion("Aatrox.png")};
    writeFile("data/chess_d/Aatrox.jpg", detailedWidePicture(5));
    writeFile("data/chess_d_scaled", "a file where the folder of the copies goes");

    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(refreshScaledCopies(catalogue, WideCardPictureWidth, WideCardPictureHeight));
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(log.rfind("缩放图片未写入 ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(PictureCache, OneCopyThatCannotBeWrittenLeavesTheOthersMade)
{
    Catalogue catalogue;
    for (const char* name : {"A.png", "B.png", "C.png", "D.png", "E.png"}) {
        catalogue.chess.push_back(champion(name));
        writeFile(std::string("data/chess_d/") + name[0] + ".jpg", detailedWidePicture(name[0]));
    }
    // A folder where C's copy goes, older than C's picture: renaming the copy into place fails.
    fs::create_directories("data/chess_d_scaled/204x102/C.bmp");
    fs::last_write_time(
        "data/chess_d_scaled/204x102/C.bmp", fs::last_write_time("data/chess_d/C.jpg") - std::chrono::seconds(5));

    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(refreshScaledCopies(catalogue, WideCardPictureWidth, WideCardPictureHeight));
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(log.rfind("缩放图片未写入 ", 0), 0u) << log;
    EXPECT_NE(log.find("C.bmp"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    for (const char* made : {"A", "B", "D", "E"})
        EXPECT_EQ(QImage(QString::fromLatin1("data/chess_d_scaled/204x102/%1.bmp").arg(QLatin1String(made))),
            scaledAsTheBrowserDoes((std::string("data/chess_d/") + made + ".jpg").c_str()))
            << made;
}

TEST_F(PictureCache, CopiesOfSizesNoLongerDrawnGoAtTheNextRefresh)
{
    const Catalogue catalogue = hostedCatalogue();
    host(WideChampions + std::string("Aatrox.jpg"), pictureWithoutAlpha(QImage::Format_RGB888, "JPG"));
    writeFile("data/chess_d_scaled/408x204/Aatrox.bmp", "an old size");
    writeFile("data/chess_d_scaled/306x153/Aatrox.bmp", "another");
    downSJ(catalogue, *m_http, m_base, 1, {}, CopySize{204, 102});

    std::vector<std::string> sizes;
    for (const auto& entry : fs::directory_iterator(Path_chess_D_scaled))
        sizes.push_back(entry.path().filename().string());
    EXPECT_EQ(sizes, std::vector<std::string>{"204x102"});
    EXPECT_FALSE(fs::exists("data/chess_d_scaled/408x204"));
}

// A wide picture far larger than its copy is decoded at the copy's size and still gets its copy.
TEST_F(PictureCache, ALargeWidePictureGetsItsCopyDecodedAtTheCopysSize)
{
    const Catalogue catalogue = hostedCatalogue();
    QImage large(4096, 2048, QImage::Format_RGB32);
    large.fill(QColor(30, 90, 200));
    fs::create_directories(Path_chess_D);
    ASSERT_TRUE(large.save(QStringLiteral("data/chess_d/Aatrox.jpg"), "JPG"));

    refreshScaledCopies(catalogue, 204, 102);

    const QImage copy(QString::fromStdString(chessWideScaledPath(catalogue.chess[0], 204, 102)));
    ASSERT_EQ(copy.size(), QSize(204, 102));
    const QColor middle = copy.pixelColor(102, 51);
    EXPECT_NEAR(middle.red(), 30, 4);
    EXPECT_NEAR(middle.green(), 90, 4);
    EXPECT_NEAR(middle.blue(), 200, 4);
}

} // namespace
