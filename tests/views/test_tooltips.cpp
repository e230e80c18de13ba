// The shared tooltips and looks: whole tooltip texts for a small table of records, the quoting of
// trait levels, cost colours, and style fragments that Qt actually applies.

#include "views/looks.h"
#include "views/row_frame.h"
#include "views/tooltip_corners.h"
#include "views/tooltips.h"

#include "case_names.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QImage>
#include <QPushButton>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

const std::string indent(24, ' ');

JobRecord job(
    const std::string& id, const std::string& name, const std::string& introduce = "", Json level = Json::object())
{
    return JobRecord(Json{{"jobId", id}, {"name", name}, {"introduce", introduce}, {"alias", id + ".png"},
        {"level", std::move(level)}, {"TFTID", id}, {"imagePath", "https://a/" + id + ".png"}});
}

RaceRecord race(
    const std::string& id, const std::string& name, const std::string& introduce = "", Json level = Json::object())
{
    return RaceRecord(Json{{"raceId", id}, {"name", name}, {"introduce", introduce}, {"alias", id + ".png"},
        {"level", std::move(level)}, {"TFTID", id}, {"imagePath", "https://a/" + id + ".png"}});
}

EquipRecord item(const std::string& id, const std::string& type, const std::string& name, const std::string& formula,
    const std::string& effect = "")
{
    return EquipRecord(Json{{"equipId", id}, {"type", type}, {"name", name}, {"effect", effect}, {"keywords", ""},
        {"formula", formula}, {"imagePath", "https://game.example/images/tft/equip/" + id + ".png"}, {"TFTID", id},
        {"jobId", "0"}});
}

const std::vector<JobRecord> classes{job("1", "斗士"), job("2", "刺客"), job("3", "法师")};
const std::vector<RaceRecord> origins{race("7", "诺克萨斯"), race("8", "星之守护者")};

QString q(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

struct ChampionCase {
    const char* label;
    Json fields;
    std::string expected;
};

class ChampionTooltip : public testing::TestWithParam<ChampionCase> {};

TEST_P(ChampionTooltip, IsTheWholeExpectedText)
{
    const ChessRecord chess(GetParam().fields);
    EXPECT_EQ(tanChudataForm(chess, classes, origins), q(GetParam().expected));
}

std::string championText(const std::string& heading, const std::string& classNames, const std::string& originNames,
    const std::string& price, const std::string& skill, const std::string& introduce)
{
    return "\n" + indent + "<h2 style=\"color:#FFFFFF;text-align:center;\">" + heading + "</h2>\n" + indent +
           "<span style=\"color:#E7E7E9;\">\n" + indent + "<p><b>职业:" + classNames + "</b></p>\n" + indent +
           "<p><b>羁绊:" + originNames + "</b></p>\n" + indent + "<p><b>费用:" + price + "</b></p>\n" + indent +
           "<p><b>技能:" + skill + "</b></p>\n" + indent + "<p><b>" + introduce + "</b></p>\n" + indent + "</span>\n" +
           indent;
}

INSTANTIATE_TEST_SUITE_P(Records, ChampionTooltip,
    testing::Values(ChampionCase{"TwoClassesInIdOrder",
                        Json{{"title", "诺克萨斯之手"}, {"displayName", "德莱厄斯"}, {"price", "3"}, {"jobIds", "2,1"},
                            {"raceIds", "7"}, {"skillName", "大杀四方"},
                            {"skillIntroduce", "造成<font color='#FF0000'>300</font>点伤害"}},
                        championText("诺克萨斯之手  德莱厄斯", "刺客&nbsp;斗士&nbsp;", "诺克萨斯&nbsp;", "3",
                            "大杀四方", "造成<font color='#FF0000'>300</font>点伤害")},
        ChampionCase{"UnknownClassLeftOut",
            Json{{"title", "星之守护者"}, {"displayName", "金克丝"}, {"price", "5"}, {"jobIds", "99,3"},
                {"raceIds", "8,42"}, {"skillName", "超究极"}, {"skillIntroduce", ""}},
            championText("星之守护者  金克丝", "法师&nbsp;", "星之守护者&nbsp;", "5", "超究极", "")},
        ChampionCase{"EmptyIdsGiveNoNames",
            Json{{"title", "t"}, {"displayName", "n"}, {"price", "1"}, {"jobIds", ""}, {"raceIds", nullptr},
                {"skillName", "s"}, {"skillIntroduce", "i"}},
            championText("t  n", "", "", "1", "s", "i")}),
    ByLabel());

struct LevelCase {
    const char* label;
    Json level;
    std::string expected;
};

class LevelText : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelText, QuotesAndBreaksAsExpected)
{
    const JobRecord trait = job("1", "斗士", "", GetParam().level);
    EXPECT_EQ(levelText(trait.level()), q(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelText,
    testing::Values(LevelCase{"TwoTiers", Json{{"2", "A"}, {"4", "B"}}, "'2': 'A'<br> '4': 'B'"},
        LevelCase{"CommaAndBracesInDescription", Json{{"3", "攻击{+10}, 护甲{5}"}, {"6", "全体,友军"}},
            "'3': '攻击+10<br> 护甲5'<br> '6': '全体<br>友军'"},
        LevelCase{"SingleQuoteTakesDoubleQuotes", Json{{"2", "it's"}}, "'2': \"it's\""},
        LevelCase{"DoubleQuoteStaysInSingleQuotes", Json{{"2", "say \"hi\""}}, "'2': 'say \"hi\"'"},
        LevelCase{"BothQuotesEscapeTheSingle", Json{{"2", "say \"hi\" it's"}}, "'2': 'say \"hi\" it\\'s'"},
        LevelCase{"QuoteInKey", Json{{"it's", "x"}}, "\"it's\": 'x'"},
        LevelCase{"BackslashAndControlEscapes", Json{{"2", "a\\b\tc\nd\re"}}, "'2': 'a\\\\b\\tc\\nd\\re'"},
        LevelCase{"UnprintableAsHexEscapes",
            // U+0001, U+00A0 (no-break space), U+200B (zero width space), U+E0001 (language tag)
            Json{{"2", "a\x01"
                       "b\u00a0"
                       "c\u200b"
                       "d\U000E0001"}},
            "'2': 'a\\x01b\\xa0c\\u200bd\\U000e0001'"},
        LevelCase{"PrintableNonAsciiKept", Json{{"2", "伤害+10% 😀"}}, "'2': '伤害+10% 😀'"},
        LevelCase{"NoTiers", Json::object(), ""}),
    ByLabel());

TEST(TraitTooltip, ClassAndOriginShowDescriptionThenLevels)
{
    const JobRecord fighter = job("1", "斗士", "斗士获得<i>生命值</i>", Json{{"2", "300"}, {"4", "600, 更多"}});
    EXPECT_EQ(traitTooltip(fighter),
        q("<b style='color:#FFFFFF;'>斗士获得<i>生命值</i><br>'2': '300'<br> '4': '600<br> 更多'</b>"));
    const RaceRecord star = race("8", "星之守护者", "法力{回复}", Json{{"3", "it's"}});
    EXPECT_EQ(traitTooltip(star), q("<b style='color:#FFFFFF;'>法力{回复}<br>'3': \"it's\"</b>"));
}

struct ItemCase {
    const char* label;
    std::string formula;
    std::string expected;
};

class ItemTooltip : public testing::TestWithParam<ItemCase> {};

const std::vector<EquipRecord> items{
    item("301", "1", "暴风大剑", ""), item("302", "1", "反曲之弓", ""), item("303", "1", "无用大棒", "")};

std::string itemText(const std::string& pictures)
{
    return "\n" + indent + "<h2 style=\"color:#FFFFFF;text-align:center;\">饮血剑</h2><br>" + pictures +
           "<b>吸血<br/>25%</b>\n" + indent;
}

TEST_P(ItemTooltip, IsTheWholeExpectedText)
{
    const EquipRecord combined = item("401", "2", "饮血剑", GetParam().formula, "吸血<br/>25%");
    EXPECT_EQ(tanChu_EquipData(items, combined), q(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Formulas, ItemTooltip,
    testing::Values(ItemCase{"TwoComponents", "302,301",
                        itemText("\n" + indent + "<img src='data/equip/302.png' > \n" + indent +
                                 "<img src='data/equip/301.png' >")},
        ItemCase{"ThreeComponentsShowTwo", "301,302,303",
            itemText(
                "\n" + indent + "<img src='data/equip/301.png' > \n" + indent + "<img src='data/equip/302.png' >")},
        ItemCase{"UnknownComponentLeftOut", "301,399",
            itemText("\n" + indent + "<img src='data/equip/301.png' > \n" + indent)},
        ItemCase{"NoComponents", "", itemText("\n" + indent + "\n" + indent)}),
    ByLabel());

// A tooltip shows rich text only when Qt takes it for rich text; the markup in the record values
// must then be rendered, not shown.
TEST(TooltipMarkup, IsRenderedNotShown)
{
    const ChessRecord chess(Json{{"title", "t"}, {"displayName", "n"}, {"price", "1"}, {"jobIds", "1"},
        {"raceIds", "7"}, {"skillName", "s"}, {"skillIntroduce", "<i>斜体</i>"}});
    const QString texts[] = {
        tanChudataForm(chess, classes, origins),
        tanChu_EquipData(items, item("401", "2", "饮血剑", "301,302", "<i>斜体</i>")),
        traitTooltip(job("1", "斗士", "<i>斜体</i>", Json{{"2", "A"}})),
    };
    for (const QString& text : texts) {
        EXPECT_TRUE(Qt::mightBeRichText(text)) << text.toStdString();
        QTextDocument document;
        document.setHtml(text);
        const QString shown = document.toPlainText();
        EXPECT_TRUE(shown.contains(QStringLiteral("斜体"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QLatin1Char('<'))) << shown.toStdString();
    }
}

struct CostCase {
    std::string price;
    const char* colour;
};

class CostColour : public testing::TestWithParam<CostCase> {};

TEST_P(CostColour, ComparesThePriceAsText)
{
    EXPECT_EQ(look::costColour(GetParam().price), QLatin1String(GetParam().colour));
    EXPECT_EQ(look::costFrame(GetParam().price, 12),
        QStringLiteral("border:1px solid %1;border-radius:12px;").arg(QLatin1String(GetParam().colour)));
}

INSTANTIATE_TEST_SUITE_P(Prices, CostColour,
    testing::Values(CostCase{"1", "#989898"}, CostCase{"2", "#58B137"}, CostCase{"3", "#3678C8"},
        CostCase{"4", "#C81FC8"}, CostCase{"5", "#FDBC03"}, CostCase{"", "#FDBC03"}, CostCase{" 1", "#FDBC03"},
        CostCase{"01", "#FDBC03"}, CostCase{"3 ", "#FDBC03"}));

const QColor dark(22, 26, 32);

// Qt drops a rule it cannot parse without a word, so the looks are checked by what they paint.
TEST(Looks, GoldButtonPaintsDarkWithAGoldBorder)
{
    QPushButton button(QStringLiteral("搜索"));
    button.setStyleSheet(look::goldButton());
    button.resize(120, 40);
    const QImage painted = button.grab().toImage();
    // Inside the border and the 10 px corner, left of the text.
    EXPECT_EQ(painted.pixelColor(8, 20), dark);
    const QColor border = painted.pixelColor(0, 20);
    EXPECT_GT(border.red(), border.blue() + 40) << border.name().toStdString();
    EXPECT_GT(border.green(), border.blue() + 40) << border.name().toStdString();
}

TEST(Looks, TooltipFrameStylesTheTooltipsOfTheWindow)
{
    QWidget window;
    window.setStyleSheet(look::tooltipFrame());
    window.resize(200, 100);
    window.show();
    QToolTip::showText(window.mapToGlobal(QPoint(10, 10)), QStringLiteral("<b>提示</b>"), &window);
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    ASSERT_NE(tip, nullptr);
    const QImage painted = tip->grab().toImage();
    EXPECT_EQ(painted.pixelColor(painted.width() / 2, 3), dark); // inside the 2 px border, in the padding
    const QColor border = painted.pixelColor(painted.width() / 2, 0);
    EXPECT_GT(border.red(), border.blue() + 40) << border.name().toStdString();
    QToolTip::hideText();
}

// A tooltip's window takes the shape of its rounded frame: the corners outside it show what is
// behind, not a dark square.
TEST(Looks, ATooltipHasNoSquareCornersOutsideItsRoundedFrame)
{
    roundTooltipCorners();
    QWidget window;
    window.setStyleSheet(look::tooltipFrame());
    window.setGeometry(300, 300, 200, 100);
    window.show();
    QToolTip::showText(window.mapToGlobal(QPoint(10, 10)), QStringLiteral("<b>提示</b><br>两行"), &window);
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([tip] { return !tip->mask().isEmpty(); }, 2000));
    const QRegion shape = tip->mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(tip->width() - 1, tip->height() - 1)));
    EXPECT_TRUE(shape.contains(tip->rect().center()));
    EXPECT_TRUE(shape.contains(QPoint(tip->width() / 2, 0))); // the frame's top edge itself
    // On the screen, once the tooltip is painted there (it may fade in): the middle of the top
    // padding dark, the corner pixel the window behind it.
    QImage screen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            screen = QGuiApplication::primaryScreen()
                         ->grabWindow(0, tip->x(), tip->y(), tip->width(), tip->height())
                         .toImage();
            return screen.pixelColor(screen.width() / 2, 3) == dark;
        },
        2000));
    EXPECT_NE(screen.pixelColor(0, 0), dark);
    QToolTip::hideText();
}

const QColor thinGold(0xDD, 0xB9, 0x6A);

void expectNoBlue(const QImage& painted)
{
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const QColor pixel = painted.pixelColor(x, y);
            ASSERT_FALSE(pixel.blue() > pixel.red() + 60)
                << "blue at " << x << "," << y << " " << pixel.name().toStdString();
        }
}

// A selected strip card, one cell, is framed in gold, never filled with Qt's blue.
TEST(Looks, ASelectedCellIsAGoldFrameWithoutBlue)
{
    QTableWidget table(2, 2);
    table.setStyleSheet(look::darkTable() + look::goldSelection());
    table.setShowGrid(false);
    table.resize(220, 80);
    table.show();
    table.setCurrentCell(0, 0);
    table.selectRow(0);
    QTest::qWait(20);
    const QImage painted = table.viewport()->grab().toImage();
    const QRect cell = table.visualRect(table.model()->index(0, 0));
    EXPECT_EQ(painted.pixelColor(cell.left(), cell.center().y()), thinGold);
    EXPECT_EQ(painted.pixelColor(cell.center().x(), cell.top()), thinGold);
    expectNoBlue(painted);
}

// A lineup row: a picture, a name sized to its text, and cell widgets, one of them opaque.
struct LineupLikeTable {
    LineupLikeTable()
    {
        table.setStyleSheet(look::darkTable() + look::unmarkedSelection());
        table.setShowGrid(false);
        table.setSelectionBehavior(QAbstractItemView::SelectRows);
        table.setFocusPolicy(Qt::NoFocus); // as in the overlay, whose windows never take the focus
        table.horizontalHeader()->setVisible(false);
        table.verticalHeader()->setVisible(false);
        for (int row = 0; row < 2; ++row) {
            auto* badge = new QLabel(QStringLiteral("S"), table.viewport());
            badge->setStyleSheet(QStringLiteral("color:#98794C;font-size:28px;padding:1px;"));
            table.setCellWidget(row, 0, badge);
            table.setItem(row, 1, new QTableWidgetItem(QStringLiteral("赤焰宗师")));
            auto* card = new QLabel(table.viewport());
            card->setStyleSheet(QStringLiteral("background-color:rgb(200, 40, 40);"));
            card->setFixedSize(42, 42);
            table.setCellWidget(row, 2, card);
        }
        table.resizeRowsToContents();
        table.resizeColumnsToContents();
        frameSelectedRows(table);
        table.resize(400, 150);
        table.show();
        QTest::qWait(20);
    }

    // The viewport as the table shows it, with what the table lays over it.
    QImage painted() { return table.grab(table.viewport()->geometry()).toImage(); }
    QRect row(int row)
    {
        QRect area;
        for (int column = 0; column < table.columnCount(); ++column)
            area |= table.visualRect(table.model()->index(row, column));
        return area;
    }

    QTableWidget table{2, 3};
};

// The selected lineup row is one gold frame around the whole row, over its cell widgets too, and
// inside it everything is drawn as before the selection: no frame between the cells, no name
// wrapped or moved, no cell widget shrunk.
TEST(Looks, ASelectedRowIsOneGoldFrameAroundTheRowWithItsCellsUnchanged)
{
    LineupLikeTable lineups;
    QTableWidget& table = lineups.table;
    const QImage before = lineups.painted();
    const QRect card = table.cellWidget(0, 2)->geometry();
    const QRect badge = table.cellWidget(0, 0)->geometry();

    table.selectRow(0);
    QTest::qWait(20);
    const QImage after = lineups.painted();
    const QRect row = lineups.row(0);
    ASSERT_GT(row.width(), 100);
    for (int x = row.left(); x <= row.right(); ++x) {
        ASSERT_EQ(after.pixelColor(x, row.top()), thinGold) << "top at " << x;
        ASSERT_EQ(after.pixelColor(x, row.bottom()), thinGold) << "bottom at " << x;
    }
    for (int y = row.top(); y <= row.bottom(); ++y) {
        ASSERT_EQ(after.pixelColor(row.left(), y), thinGold) << "left at " << y;
        ASSERT_EQ(after.pixelColor(row.right(), y), thinGold) << "right at " << y;
    }
    // Inside the frame and beside the row, every pixel is the one the row had unselected.
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (row.contains(x, y) && !row.adjusted(1, 1, -1, -1).contains(x, y))
                continue;
            ASSERT_EQ(after.pixel(x, y), before.pixel(x, y))
                << "changed by the selection at " << x << "," << y << " in "
                << (table.columnAt(x) == 1 ? "the name" : "column " + std::to_string(table.columnAt(x)));
        }
    EXPECT_EQ(table.cellWidget(0, 2)->geometry(), card);
    EXPECT_EQ(table.cellWidget(0, 0)->geometry(), badge);
    expectNoBlue(after);

    // The frame follows the selection to the next row and leaves the first one as it was.
    table.selectRow(1);
    QTest::qWait(20);
    const QImage moved = lineups.painted();
    EXPECT_EQ(moved.pixelColor(lineups.row(1).center().x(), lineups.row(1).top()), thinGold);
    EXPECT_EQ(moved.pixel(row.center().x(), row.top()), before.pixel(row.center().x(), row.top()));
}

// The ends of a scroll bar are dark: no white bevelled arrow buttons.
TEST(Looks, TheDarkScrollBarHasNoArrowButtons)
{
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        QScrollBar bar(orientation);
        bar.setStyleSheet(look::darkScrollBar(QStringLiteral("no-handle.png")));
        bar.setRange(0, 100);
        bar.setValue(50);
        bar.resize(orientation == Qt::Vertical ? QSize(10, 200) : QSize(200, 10));
        bar.show();
        const QImage painted = bar.grab().toImage();
        // The last 16 pixels at either end, where Qt draws its arrow buttons.
        for (int along = 0; along < 16; ++along)
            for (int across = 0; across < 10; ++across)
                for (const int at : {along, 199 - along}) {
                    const QPoint point = orientation == Qt::Vertical ? QPoint(across, at) : QPoint(at, across);
                    const QColor pixel = painted.pixelColor(point);
                    ASSERT_LT(pixel.lightness(), 60) << (orientation == Qt::Vertical ? "down " : "across ") << point.x()
                                                     << "," << point.y() << " " << pixel.name().toStdString();
                }
    }
}

double luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        value /= 255;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

TEST(Looks, DescriptionsAreReadableOnTheDarkColour)
{
    const QColor text(look::descriptionText());
    const QColor background(22, 26, 32);
    const double ratio = (luminance(text) + 0.05) / (luminance(background) + 0.05);
    EXPECT_GE(ratio, 4.5) << text.name().toStdString();
    // The colour the old panels had is not.
    EXPECT_LT((luminance(QColor(0x7E, 0x80, 0x7D)) + 0.05) / (luminance(background) + 0.05), 4.5);
}

} // namespace
