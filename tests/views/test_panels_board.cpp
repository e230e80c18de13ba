// The positioning board: 28 squares in 4 rows of 7, rows 2 and 4 wider with their picture
// shifted right, each member on its square, the first of two members on one square, and members
// whose location names no square of the board.

#include "views/panels/positioning_board.h"

#include "views/looks.h"

#include "guide_panel_fixture.h"

#include <QGridLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace panels_test;

class PositioningBoard : public ::testing::Test {
protected:
    void SetUp() override { PictureFiles::get(); }

    // Builds the board for these members and returns, row by row, what each square shows:
    // a champion id, or "." for the placeholder.
    std::vector<std::string> boardOf(const Json& members)
    {
        const Strategy g = guide({{"hero_location", members}});
        m_panel = std::make_unique<ZhengRongZW>(g, m_catalogue);
        std::vector<std::string> rows;
        for (int r = 0; r < 4; ++r) {
            std::string row;
            for (int c = 0; c < 7; ++c) {
                const QLabel* square = squareAt(r, c);
                std::string shown = ".";
                for (const ChessRecord& champion : m_catalogue.chess)
                    if (shows(square, "data/chess/" + std::string(champion.name())))
                        shown = std::string(champion.chessId());
                row += (c ? " " : "") + shown;
            }
            rows.push_back(row);
        }
        return rows;
    }

    QGridLayout* grid() const
    {
        for (QFrame* frame : m_panel->findChildren<QFrame*>())
            if (auto* layout = qobject_cast<QGridLayout*>(frame->layout()))
                return layout;
        return nullptr;
    }

    QLabel* squareAt(int row, int column) const
    {
        QLayoutItem* item = grid()->itemAtPosition(row, column);
        return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    }

    const Catalogue m_catalogue = catalogue();
    std::unique_ptr<ZhengRongZW> m_panel;
};

TEST_F(PositioningBoard, HasTwentyEightSquaresWithStaggeredEvenRows)
{
    boardOf(Json::array());
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(grid()->columnCount(), 7);
    EXPECT_EQ(grid()->count(), 28);
    EXPECT_EQ(grid()->spacing(), 0);
    EXPECT_EQ(grid()->contentsMargins(), QMargins(0, 0, 0, 0));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 7; ++c) {
            const QLabel* square = squareAt(r, c);
            ASSERT_NE(square, nullptr) << r << "," << c;
            const bool shifted = r % 2 == 1;
            EXPECT_EQ(square->objectName(), shifted ? QStringLiteral("jj") : QStringLiteral("zz")) << r << "," << c;
            EXPECT_EQ(square->size(), shifted ? QSize(67, 50) : QSize(50, 50)) << r << "," << c;
            EXPECT_TRUE(shows(square, "data/img/none.png")) << r << "," << c;
            EXPECT_TRUE(square->toolTip().isEmpty());
            EXPECT_FALSE(square->styleSheet().contains(QStringLiteral("border")));
        }
    }
}

TEST_F(PositioningBoard, EachMemberStandsOnTheSquareOfItsLocation)
{
    const Json members =
        Json::array({member("101", "2,1"), member("102", "1,7"), member("103", "4,7"), member("104", " 3 , 4 ")});
    EXPECT_EQ(boardOf(members),
        (std::vector<std::string>{". . . . . . 102", "101 . . . . . .", ". . . 104 . . .", ". . . . . . 103"}));
    const QLabel* lastOfFirstRow = squareAt(0, 6);
    EXPECT_EQ(lastOfFirstRow->size(), QSize(50, 50));
    EXPECT_TRUE(lastOfFirstRow->toolTip().contains(QStringLiteral("Bravo")));
}

TEST_F(PositioningBoard, EvenRowPicturesStartSeventeenPixelsIn)
{
    boardOf(Json::array({member("101", "2,1"), member("102", "1,1")}));
    m_panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));

    QLabel* shifted = squareAt(1, 0);
    EXPECT_EQ(shifted->size(), QSize(67, 50));
    const QImage image = shifted->grab().toImage();
    const int middle = 2 + (image.height() - 2) / 2;
    const QRgb picture = PictureFiles::get().colourOf("data/chess/101.png").rgb();
    const QRgb frame = QColor(look::costColour("1")).rgb();
    EXPECT_EQ(image.pixel(17, middle), frame);
    EXPECT_EQ(image.pixel(18, middle), picture);
    EXPECT_EQ(image.pixel(65, middle), picture);
    EXPECT_NE(image.pixel(8, middle), picture);
    EXPECT_NE(image.pixel(8, middle), frame);

    const QImage unshifted = squareAt(0, 0)->grab().toImage();
    EXPECT_EQ(unshifted.pixel(0, middle), QColor(look::costColour("2")).rgb());
    EXPECT_EQ(unshifted.pixel(1, middle), PictureFiles::get().colourOf("data/chess/102.png").rgb());
}

TEST_F(PositioningBoard, TheWindowRuleLeavesTheBoardSeeThrough)
{
    boardOf(Json::array());
    m_panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
    const QLabel* shifted = squareAt(1, 0);
    const QImage image = m_panel->grab().toImage();
    const QPoint inLeftMargin = shifted->mapTo(m_panel.get(), QPoint(8, 25));
    EXPECT_EQ(qAlpha(image.pixel(inLeftMargin)), 0);
}

TEST_F(PositioningBoard, OfTwoMembersOnOneSquareTheFirstIsShown)
{
    const Json members = Json::array({member("103", "3,3"), member("101", "3,3"), member("102", "3,2")});
    EXPECT_EQ(boardOf(members),
        (std::vector<std::string>{". . . . . . .", ". . . . . . .", ". 102 103 . . . .", ". . . . . . ."}));
}

TEST_F(PositioningBoard, LocationsOutsideTheBoardOrUnreadableShowNobody)
{
    const Json members = Json::array({member("101", "5,1"), member("102", "0,3"), member("103", "1,8"),
        member("104", "2,0"), member("105", "a,b"), member("101", ""), member("102", "3"), member("103", "3,x"),
        member("104", "-1,2"), member("105", "1.5,2"), member("106", "4,6")});
    EXPECT_EQ(boardOf(members),
        (std::vector<std::string>{". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . 106 ."}));
}

TEST_F(PositioningBoard, AMemberTheCatalogueLacksLeavesItsSquareEmpty)
{
    const Json members = Json::array({member("999", "1,1"), member("101", "1,1"), member("102", "1,2")});
    EXPECT_EQ(boardOf(members),
        (std::vector<std::string>{". 102 . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . ."}));
    EXPECT_TRUE(squareAt(0, 0)->toolTip().isEmpty());
}

TEST_F(PositioningBoard, ShowsTheTitleBoardAndPlacementTextInOrder)
{
    const Strategy g = guide({{"location_info", "前排<b>坦克</b>"}});
    ZhengRongZW panel(g, m_catalogue);
    EXPECT_EQ(panel.objectName(), QStringLiteral("zhengrongZW"));
    EXPECT_EQ(panel.minimumWidth(), 504);
    EXPECT_EQ(panel.maximumWidth(), 530);
    QLayout* column = columnOf(panel);
    ASSERT_EQ(column->count(), 3);
    const auto* title = qobject_cast<QLabel*>(column->itemAt(0)->widget());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->objectName(), QStringLiteral("Title"));
    EXPECT_EQ(title->text(), QStringLiteral("阵容站位"));
    ASSERT_NE(column->itemAt(1)->widget(), nullptr);
    EXPECT_NE(qobject_cast<QGridLayout*>(column->itemAt(1)->widget()->layout()), nullptr);
    const auto* doc = qobject_cast<QLabel*>(column->itemAt(2)->widget());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->objectName(), QStringLiteral("Doc"));
    EXPECT_EQ(doc->text(), QStringLiteral("前排<b>坦克</b>"));
    EXPECT_TRUE(doc->wordWrap());
    EXPECT_EQ(doc->textFormat(), Qt::AutoText);
}

} // namespace
