// The guide panels are translucent tool windows, yet their own sheet's border (left and bottom
// edges) and dark background must reach the screen: every panel is opaque over the game.

#include "views/panels/positioning_board.h"
#include "views/panels/rhythm_panel.h"
#include "views/looks.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

namespace {

Strategy guide()
{
    return Strategy(nlohmann::ordered_json{{"lineup_name", "n"}, {"author_name", "a"},
        {"hero_location", nlohmann::ordered_json::array()}, {"early_info", "e"}, {"d_time", "6级搜牌"}, {"_time", "t"},
        {"enemy_info", "克制"}});
}

QImage rendered(QWidget& panel)
{
    panel.show();
    return panel.grab().toImage();
}

TEST(GuidePanelLook, DrawsItsBorderOnTheLeftAndBottomAndItsDarkBackground)
{
    const Strategy rhythm = guide();
    SoPaiJieZou panel(rhythm);
    const QImage image = rendered(panel);
    const int middle = image.height() / 2;
    EXPECT_EQ(QColor(image.pixel(0, middle)), QColor(185, 185, 185));
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() - 1)), QColor(185, 185, 185));
    EXPECT_EQ(QColor(image.pixel(image.width() - 1, middle)), QColor(22, 26, 32)); // no right edge
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, 0)).rgb(), QColor(22, 26, 32).rgb()); // no top edge
}

TEST(GuidePanelLook, TheBoardIsOpaqueLikeTheOtherPanels)
{
    const Strategy board = guide();
    const Catalogue catalogue;
    ZhengRongZW panel(board, catalogue);
    const QImage image = rendered(panel);
    EXPECT_EQ(QColor(image.pixel(0, image.height() / 2)), QColor(185, 185, 185));
    EXPECT_EQ(QColor(image.pixel(image.width() - 1, 0)).rgba(), QColor(22, 26, 32).rgba());
}

// What the panels' descriptions are drawn in: the readable grey of the looks.
TEST(GuidePanelLook, DescriptionsAreDrawnInTheReadableGrey)
{
    const Strategy rhythm = guide();
    SoPaiJieZou panel(rhythm);
    panel.show();
    const QList<QLabel*> docs = panel.findChildren<QLabel*>(QStringLiteral("Doc"));
    ASSERT_FALSE(docs.isEmpty());
    for (const QLabel* doc : docs)
        EXPECT_EQ(doc->palette().color(QPalette::WindowText), QColor(look::descriptionText()));
}

} // namespace
