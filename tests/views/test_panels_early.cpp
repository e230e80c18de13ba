// The early-transition and rhythm panels: which rows a guide gives, what each row holds in which
// order, the chosen champion and its trait's name, and ids the catalogue lacks.

#include "views/panels/early_transition_panel.h"
#include "views/panels/rhythm_panel.h"

#include "case_names.h"
#include "guide_panel_fixture.h"

#include <QFrame>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using namespace panels_test;

// A label's text as the user reads it (rich text rendered to plain text).
std::string plainText(const QLabel* label)
{
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text().toStdString();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().toStdString();
}

// One item of a row: "card:<id>" for a champion card (identified by its picture), a label's
// text, or "stretch".
std::string describeItem(QLayoutItem* item, const Catalogue& catalogue)
{
    if (item->spacerItem())
        return "stretch";
    const auto* label = qobject_cast<const QLabel*>(item->widget());
    if (!label)
        return "?";
    if (label->objectName() == QLatin1String("tp_zqgd")) {
        for (const ChessRecord& c : catalogue.chess)
            if (shows(label, "data/chess/" + std::string(c.name())))
                return "card:" + std::string(c.chessId());
        return "card:" + shownPath(label);
    }
    return plainText(label);
}

// The panel top to bottom: "Title:<text>", "Doc:<text>", or a row as "[item|item|...]".
std::vector<std::string> describe(const QWidget& panel, const Catalogue& catalogue)
{
    std::vector<std::string> lines;
    QLayout* column = columnOf(panel);
    for (int i = 0; i < column->count(); ++i) {
        QWidget* widget = column->itemAt(i)->widget();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            lines.push_back(label->objectName().toStdString() + ":" + plainText(label));
        } else if (widget && widget->layout()) {
            std::string row = "[";
            for (int j = 0; j < widget->layout()->count(); ++j)
                row += (j ? "|" : "") + describeItem(widget->layout()->itemAt(j), catalogue);
            lines.push_back(row + "]");
        } else {
            lines.push_back("?");
        }
    }
    return lines;
}

class EarlyTransitionPanel : public ::testing::Test {
protected:
    void SetUp() override { PictureFiles::get(); }

    std::vector<std::string> rowsOf(const Json& fields)
    {
        const Strategy g = guide(fields);
        ZhaoQiGD panel(g, m_catalogue);
        return describe(panel, m_catalogue);
    }

    const Catalogue m_catalogue = catalogue();
};

TEST_F(EarlyTransitionPanel, GuideWithoutOptionalRowsShowsTitleAndTextOnly)
{
    EXPECT_EQ(rowsOf({{"early_info", "先升级"}, {"hero_location", Json::array({member("101"), member("102")})}}),
        (std::vector<std::string>{"Title:早期过渡", "Doc:先升级"}));
}

TEST_F(EarlyTransitionPanel, EarlyAndMiddleRowsShowOneCardPerIdInOrder)
{
    EXPECT_EQ(rowsOf({{"early_heros", "103,101,102"}, {"metaphase_heros", "104"}}),
        (std::vector<std::string>{"Title:早期过渡", "Doc:early_info text",
            "[前期 >|card:103|card:101|card:102|stretch]", "[中期 >|card:104|stretch]"}));
}

TEST_F(EarlyTransitionPanel, EachAlternativeGroupEndsWithAOneBlankGap)
{
    const Json groups = Json::array({Json{{"hero_id", "101,102"}, {"replace_heros", "103"}},
        Json{{"hero_id", "104"}, {"replace_heros", "105,106"}}});
    EXPECT_EQ(rowsOf({{"hero_replace", groups}}),
        (std::vector<std::string>{"Title:早期过渡", "Doc:early_info text",
            "[备选 >|card:101|card:102|>|card:103| |card:104|>|card:105|card:106| |stretch]"}));
}

TEST_F(EarlyTransitionPanel, AnEmptyAlternativeListGivesTheCaptionAlone)
{
    EXPECT_EQ(rowsOf({{"hero_replace", Json::array()}}),
        (std::vector<std::string>{"Title:早期过渡", "Doc:early_info text", "[备选 >|stretch]"}));
}

TEST_F(EarlyTransitionPanel, TheFirstMemberWithAChosenTraitIsTheChosenOne)
{
    Json unchosen = member("102");
    unchosen["isChosenHero"] = nullptr;
    const Json members = Json::array(
        {member("101"), unchosen, chosenMember("103", {{"race", "12"}}), chosenMember("104", {{"job", "2"}})});
    EXPECT_EQ(rowsOf({{"hero_location", members}, {"replace_chosen_heros", "105,101"}}),
        (std::vector<std::string>{
            "Title:早期过渡", "Doc:early_info text", "[天选(星) >|card:103|>|card:105|card:101|stretch]"}));
}

TEST_F(EarlyTransitionPanel, WithoutChosenReplacementsTheRowEndsAfterTheChosenCard)
{
    EXPECT_EQ(rowsOf({{"hero_location", Json::array({chosenMember("105", {{"job", "3"}})})}}),
        (std::vector<std::string>{"Title:早期过渡", "Doc:early_info text", "[天选(独行) >|card:105|stretch]"}));
}

TEST_F(EarlyTransitionPanel, TheChosenTraitNameIsBoldAndRed)
{
    const Strategy g = guide({{"hero_location", Json::array({chosenMember("101", {{"job", "1"}})})}});
    ZhaoQiGD panel(g, m_catalogue);
    const auto* row = qobject_cast<QFrame*>(columnOf(panel)->itemAt(2)->widget());
    ASSERT_NE(row, nullptr);
    const auto* caption = qobject_cast<QLabel*>(row->layout()->itemAt(0)->widget());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->objectName(), QStringLiteral("Title"));
    QTextDocument document;
    document.setHtml(caption->text());
    const int nameAt = document.toPlainText().indexOf(QStringLiteral("斗士"));
    ASSERT_GE(nameAt, 0);
    QTextCursor cursor(&document);
    cursor.setPosition(nameAt + 1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(QStringLiteral("#E53333")));
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(1);
    EXPECT_LT(cursor.charFormat().fontWeight(), QFont::Bold);
}

struct ChosenNameCase {
    const char* label;
    Json chosen;
    std::string caption;
};

void PrintTo(const ChosenNameCase& c, std::ostream* out)
{
    *out << c.label;
}

class ChosenTraitName : public EarlyTransitionPanel, public ::testing::WithParamInterface<ChosenNameCase> {};

TEST_P(ChosenTraitName, NamesTheTraitFromTheListOfItsKind)
{
    EXPECT_EQ(rowsOf({{"hero_location", Json::array({chosenMember("101", GetParam().chosen)})}}).back(),
        "[" + GetParam().caption + "|card:101|stretch]");
}

// Class 1 is 斗士 and origin 1 is 起源一; a name that cannot be found is left out.
INSTANTIATE_TEST_SUITE_P(Cases, ChosenTraitName,
    ::testing::Values(ChosenNameCase{"job_from_classes", {{"job", "1"}}, "天选(斗士) >"},
        ChosenNameCase{"race_from_origins", {{"race", "1"}}, "天选(起源一) >"},
        ChosenNameCase{"other_kind_from_origins", {{"origin", "11"}}, "天选(龙) >"},
        ChosenNameCase{"numeric_id_in_decimal", {{"job", 1}}, "天选(斗士) >"},
        ChosenNameCase{"blanks_quotes_braces_dropped", {{" job", "{'1' }"}}, "天选(斗士) >"},
        ChosenNameCase{"unknown_class", {{"job", "99"}}, "天选() >"},
        ChosenNameCase{"unknown_origin", {{"race", "99"}}, "天选() >"},
        ChosenNameCase{"id_not_text_or_number", {{"job", Json::array({"1"})}}, "天选() >"},
        ChosenNameCase{"empty_map", Json::object(), "天选() >"},
        ChosenNameCase{"two_entries", {{"job", "1"}, {"race", "11"}}, "天选() >"},
        ChosenNameCase{"not_a_map", "1", "天选() >"}),
    ByLabel());

TEST_F(EarlyTransitionPanel, IdsTheCatalogueLacksLeaveOutTheirCards)
{
    const Json groups = Json::array({Json{{"hero_id", "999"}, {"replace_heros", "101,"}}});
    const Json members = Json::array({chosenMember("998", {{"job", "1"}})});
    EXPECT_EQ(rowsOf({{"early_heros", "101,999,,102,"}, {"metaphase_heros", ","}, {"hero_replace", groups},
                  {"hero_location", members}, {"replace_chosen_heros", "997,104"}}),
        (std::vector<std::string>{"Title:早期过渡", "Doc:early_info text", "[前期 >|card:101|card:102|stretch]",
            "[中期 >|stretch]", "[备选 >|>|card:101| |stretch]", "[天选(斗士) >|>|card:104|stretch]"}));
}

TEST_F(EarlyTransitionPanel, IsAToolWindowOfTheGuidePanelWidths)
{
    const Strategy g = guide({{"early_heros", "101,102,103,104,105,106,101,102,103,104,105"}});
    ZhaoQiGD panel(g, m_catalogue);
    EXPECT_EQ(panel.objectName(), QStringLiteral("ZhaoQiGD"));
    EXPECT_EQ(panel.minimumWidth(), 504);
    EXPECT_EQ(panel.maximumWidth(), 530);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    const QList<QLabel*> cards = panel.findChildren<QLabel*>(QStringLiteral("tp_zqgd"));
    ASSERT_EQ(cards.size(), 11);
    for (const QLabel* card : cards) {
        EXPECT_EQ(card->size(), QSize(50, 50));
        EXPECT_TRUE(card->toolTip().contains(QStringLiteral("职业:")));
    }
    panel.show();
    EXPECT_LE(panel.width(), 530);
}

TEST_F(EarlyTransitionPanel, CardsCarryTheirCostFrame)
{
    const Strategy g = guide({{"early_heros", "103"}});
    ZhaoQiGD panel(g, m_catalogue);
    QLabel* card = panel.findChild<QLabel*>(QStringLiteral("tp_zqgd"));
    ASSERT_NE(card, nullptr);
    const QImage image = card->grab().toImage();
    EXPECT_EQ(image.pixel(0, image.height() / 2), QColor(QStringLiteral("#3678C8")).rgb());
    EXPECT_EQ(
        image.pixel(image.width() / 2, image.height() / 2), PictureFiles::get().colourOf("data/chess/103.png").rgb());
}

class RhythmPanel : public ::testing::Test {};

TEST_F(RhythmPanel, ShowsBothTitlesAndTextsEvenWhenATextIsEmpty)
{
    const Catalogue unused;
    const Strategy g = guide({{"d_time", "4-1 搜牌"}, {"enemy_info", ""}});
    SoPaiJieZou panel(g);
    EXPECT_EQ(describe(panel, unused),
        (std::vector<std::string>{"Title:搜牌节奏", "Doc:4-1 搜牌", "Title:克制分析", "Doc:"}));
    EXPECT_EQ(panel.objectName(), QStringLiteral("sopaijiezou"));
    EXPECT_EQ(panel.minimumWidth(), 504);
    EXPECT_EQ(panel.maximumWidth(), 530);
    for (const QLabel* doc : panel.findChildren<QLabel*>(QStringLiteral("Doc")))
        EXPECT_TRUE(doc->wordWrap());
    EXPECT_FALSE(panel.styleSheet().contains(QStringLiteral("QToolTip")));
}

TEST_F(RhythmPanel, RendersMarkupInTheGuideTexts)
{
    const Catalogue unused;
    const Strategy g = guide({{"d_time", "<b>4-1</b> 搜牌"}, {"enemy_info", "克制 <i>刺客</i>"}});
    SoPaiJieZou panel(g);
    EXPECT_EQ(describe(panel, unused),
        (std::vector<std::string>{"Title:搜牌节奏", "Doc:4-1 搜牌", "Title:克制分析", "Doc:克制 刺客"}));
}

} // namespace
