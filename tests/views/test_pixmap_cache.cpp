// The picture cache: a picture kept at the size a label draws it at looks exactly like the whole
// picture in that label, and a read-ahead hands over what reading the file gives, keeping nothing
// that was not asked for.

#include "gamedata/paths.h"
#include "gamedata/scaled_copies.h"
#include "views/champion_card.h"
#include "views/pixmap_cache.h"

#include "picture_fixtures.h"
#include "picture_writer.h"
#include "working_directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A picture in which every pixel differs from its neighbours, so that any other scaling shows.
void writeDetailedPicture(const QString& path, QSize size, QImage::Format format)
{
    QImage picture(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgba((x * 7 + y * 3) & 255, (x * y) & 255, (x ^ y) & 255, 128 + (x & 127)));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(picture.save(path));
}

// A browser-like card: fixed size, scaled contents, a margin and a border from its own sheet.
std::unique_ptr<QLabel> card()
{
    auto label = std::make_unique<QLabel>();
    label->setFixedSize(208, 106);
    label->setScaledContents(true);
    label->setStyleSheet(QStringLiteral("margin:1px;border:1px solid #3678C8;border-radius:10px;"));
    return label;
}

struct PictureCase {
    const char* name;
    const char* path;
    QImage::Format format;
};

class ScaledPicture : public testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        clearPictureCache();
        writeDetailedPicture(path(), QSize(624, 318), GetParam().format);
    }
    QString path() const { return QString::fromLatin1(GetParam().path); }

    // The card drawn with the whole picture, which it scales itself.
    QImage drawnWhole()
    {
        const std::unique_ptr<QLabel> whole = card();
        whole->setPixmap(cachedPicture(path()));
        return whole->grab().toImage();
    }

private:
    TemporaryWorkingDirectory m_dir;
};

TEST_P(ScaledPicture, DrawsExactlyAsTheWholePicture)
{
    const QImage expected = drawnWhole();
    clearPictureCache();
    const std::unique_ptr<QLabel> scaled = card();
    const QPixmap& kept = cachedPicture(path(), cardPictureSize(*scaled));
    EXPECT_EQ(kept.size(), QSize(204, 102)); // inside the 1 px margin and the 1 px border
    scaled->setPixmap(kept);
    EXPECT_EQ(scaled->grab().toImage(), expected);
}

TEST_P(ScaledPicture, ReadAheadDrawsExactlyAsTheWholePicture)
{
    const QImage expected = drawnWhole();
    clearPictureCache();
    const std::unique_ptr<QLabel> scaled = card();
    const QSize size = cardPictureSize(*scaled);
    PictureReadAhead ahead({path()}, size);
    ahead.handOver(path());
    scaled->setPixmap(cachedPicture(path(), size));
    EXPECT_EQ(scaled->grab().toImage(), expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, ScaledPicture,
    testing::Values(PictureCase{"OpaqueJpeg", "data/chess_d/1.jpg", QImage::Format_RGB32},
        PictureCase{"PngWithAlpha", "data/chess_d/2.png", QImage::Format_ARGB32}),
    [](const testing::TestParamInfo<PictureCase>& param) { return param.param.name; });

// The browser's wide pictures with the cache's copies at the size the cards draw them.
class ScaledCopy : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        clearPictureCache();
        writeDetailedPicture(QStringLiteral("data/chess_d/1.jpg"), QSize(624, 318), QImage::Format_RGB32);
        catalogue.chess = {ChessRecord(nlohmann::ordered_json{{"name", "1.png"}})};
    }
    const ChessRecord& chess() const { return catalogue.chess.front(); }

    // The card drawn with the whole picture, which it scales itself.
    QImage drawnWhole()
    {
        const std::unique_ptr<QLabel> whole = card();
        whole->setPixmap(cachedPicture(QStringLiteral("data/chess_d/1.jpg")));
        QImage drawn = whole->grab().toImage();
        clearPictureCache();
        return drawn;
    }

    Catalogue catalogue;

private:
    TemporaryWorkingDirectory m_dir;
};

TEST_F(ScaledCopy, TheCardDrawsTheCopyExactlyAsTheWholePicture)
{
    const QImage expected = drawnWhole();
    refreshScaledCopies(catalogue, WideCardPictureWidth, WideCardPictureHeight);
    // The copy alone is read: without the wide picture the card looks the same.
    ASSERT_TRUE(QFile::remove(QStringLiteral("data/chess_d/1.jpg")));

    const std::unique_ptr<QLabel> scaled = card();
    scaled->setPixmap(widePictureAt(chess(), cardPictureSize(*scaled)));
    EXPECT_EQ(scaled->grab().toImage(), expected);
}

TEST_F(ScaledCopy, ACardOfAnotherSizeScalesTheWidePictureItself)
{
    refreshScaledCopies(catalogue, WideCardPictureWidth, WideCardPictureHeight);
    const QSize doubled(2 * WideCardPictureWidth, 2 * WideCardPictureHeight); // a screen of double density
    const QPixmap& picture = widePictureAt(chess(), doubled);
    EXPECT_EQ(picture.size(), doubled);
    EXPECT_EQ(picture.toImage(), cachedPicture(QStringLiteral("data/chess_d/1.jpg"), doubled).toImage());
}

TEST_F(ScaledCopy, WithoutACopyTheCardScalesTheWidePicture)
{
    const QImage expected = drawnWhole();
    const std::unique_ptr<QLabel> scaled = card();
    scaled->setPixmap(widePictureAt(chess(), cardPictureSize(*scaled)));
    EXPECT_EQ(scaled->grab().toImage(), expected);
}

class ReadAhead : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        clearPictureCache();
        for (int i = 0; i < 6; ++i)
            writeDetailedPicture(QStringLiteral("data/equip/%1.png").arg(i), QSize(64 + i, 64), QImage::Format_RGB32);
    }
    static QStringList paths()
    {
        QStringList all;
        for (int i = 0; i < 6; ++i)
            all << QStringLiteral("data/equip/%1.png").arg(i);
        return all << QStringLiteral("data/equip/missing.png");
    }

private:
    TemporaryWorkingDirectory m_dir;
};

TEST_F(ReadAhead, GivesWhatReadingTheFileGives)
{
    std::vector<QImage> direct;
    for (const QString& path : paths())
        direct.push_back(cachedPicture(path).toImage());
    clearPictureCache();

    PictureReadAhead ahead(paths());
    for (size_t i = 0; i < direct.size(); ++i) {
        ahead.handOver(paths()[int(i)]);
        EXPECT_EQ(cachedPicture(paths()[int(i)]).toImage(), direct[i]) << paths()[int(i)].toStdString();
    }
    EXPECT_TRUE(cachedPicture(QStringLiteral("data/equip/missing.png")).isNull());
}

TEST_F(ReadAhead, KeepsNothingThatWasNotAskedFor)
{
    {
        const PictureReadAhead ahead(paths());
    } // read, never handed over
    writePicture(QStringLiteral("data/equip/0.png"), QSize(10, 10), Qt::green);
    EXPECT_EQ(cachedPicture(QStringLiteral("data/equip/0.png")).toImage().pixelColor(5, 5), QColor(Qt::green));
}

// A small file that claims a huge picture is never decoded: it shows as a missing picture, read
// directly or ahead, whole or scaled.
TEST_F(ReadAhead, HugePictureIsNullWithoutBeingDecoded)
{
    const QString bomb = QStringLiteral("data/equip/bomb.jpg"); // the content decides, not the name
    QFile file(bomb);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = decompressionBomb(23000, 23000);
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();

    EXPECT_TRUE(cachedPicture(bomb).isNull());
    EXPECT_TRUE(cachedPicture(bomb, QSize(204, 102)).isNull());
    clearPictureCache();
    PictureReadAhead ahead({bomb}, QSize(204, 102));
    ahead.handOver(bomb);
    EXPECT_TRUE(cachedPicture(bomb, QSize(204, 102)).isNull());
}

// The kept pictures stay within their budget: the least recently used goes first and is read
// from its file again when it is next asked for (the file changed meanwhile to show it).
TEST_F(ReadAhead, KeptPicturesStayWithinTheirBudgetTheLeastRecentlyUsedGoingFirst)
{
    const QSize side(1024, 1024); // 4 MiB a picture
    const int fitting = PictureCacheBudget / (side.width() * side.height() * 4);
    for (int i = 0; i <= fitting; ++i)
        writePicture(QStringLiteral("data/equip/big%1.png").arg(i), side, Qt::green);
    EXPECT_EQ(cachedPicture(QStringLiteral("data/equip/big0.png"), side).toImage().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(cachedPicture(QStringLiteral("data/equip/big1.png"), side).toImage().pixelColor(5, 5), QColor(Qt::green));
    writePicture(QStringLiteral("data/equip/big0.png"), side, Qt::red);
    writePicture(QStringLiteral("data/equip/big1.png"), side, Qt::red);
    for (int i = 2; i <= fitting; ++i) {
        cachedPicture(QStringLiteral("data/equip/big%1.png").arg(i), side);
        cachedPicture(QStringLiteral("data/equip/big1.png"), side); // kept in use
    }

    EXPECT_EQ(cachedPicture(QStringLiteral("data/equip/big0.png"), side).toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(cachedPicture(QStringLiteral("data/equip/big1.png"), side).toImage().pixelColor(5, 5), QColor(Qt::green));
}

// A picture far larger than it is drawn comes at the drawn size, whole in its look.
TEST_F(ReadAhead, ALargePictureIsKeptAtTheSizeItIsDrawn)
{
    writePicture(QStringLiteral("data/equip/large.png"), QSize(4096, 4096), Qt::blue);
    const QPixmap kept = cachedPicture(QStringLiteral("data/equip/large.png"), QSize(40, 40));
    EXPECT_EQ(kept.size(), QSize(40, 40));
    EXPECT_EQ(kept.toImage().pixelColor(20, 20), QColor(Qt::blue));
    clearPictureCache();
    PictureReadAhead ahead({QStringLiteral("data/equip/large.png")}, QSize(40, 40));
    ahead.handOver(QStringLiteral("data/equip/large.png"));
    EXPECT_EQ(cachedPicture(QStringLiteral("data/equip/large.png"), QSize(40, 40)).size(), QSize(40, 40));
}

} // namespace
