// The item analysis panel: the tier table of classes and origins with its two differences, and
// the trait tally behind the badges (members, items granting a class, chosen traits, order).

#include "views/panels/item_analysis_panel.h"
#include "views/panels/trait_tiers.h"

#include "views/tooltips.h"

#include "case_names.h"
#include "guide_panel_fixture.h"
#include "log_capture.h"
#include "named_child.h"

#include <QFrame>
#include <QHBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace panels_test;

// ---- The tier table ----

enum class Kind { Class, Origin };

struct TierCase {
    const char* label;
    Kind kind;
    std::vector<std::string> keys;
    int count;
    bool chosen;
    std::string background; // "" for no badge
};

void PrintTo(const TierCase& c, std::ostream* out)
{
    *out << c.label;
}

class TierTable : public ::testing::TestWithParam<TierCase> {};

// What the lookup gives for trait 9 of a list of two whose tiers are the case's, and what it should
// point at and show; `kind` is the trait kind's picture folder.
struct TierLookup {
    std::string background;
    std::string icon;
    const void* record = nullptr;
    const void* expectedRecord = nullptr;
    std::string whiteIcon;
    std::string downloadedIcon;
};

template <class Trait, class MakeTrait, class Lookup>
TierLookup lookUpTier(const TierCase& c, MakeTrait make, const std::string& kind, Lookup lookup)
{
    const std::vector<Trait> traits{make("8", "other", tiers({"1"})), make("9", "测试", tiers(c.keys))};
    TierLookup found;
    found.expectedRecord = &traits[1];
    found.whiteIcon = "data/" + kind + "/" + kind + "9.png";
    found.downloadedIcon = "data/" + kind + "2/" + kind + "9.png";
    if (const auto badge = lookup(traits, "9", c.count, c.chosen)) {
        found.background = badge->background;
        found.icon = badge->icon;
        found.record = badge->record;
    }
    return found;
}

TEST_P(TierTable, GivesTheBackgroundOfTheTierTheCountReaches)
{
    const TierCase& c = GetParam();
    const auto [background, icon, record, expectedRecord, whiteIcon, downloadedIcon] =
        c.kind == Kind::Class ? lookUpTier<JobRecord>(c, job, "job", job_get_background_sf)
                              : lookUpTier<RaceRecord>(c, race, "race", race_get_background_sf);
    EXPECT_EQ(background, c.background.empty() ? "" : "data/img/" + c.background);
    if (!c.background.empty()) {
        EXPECT_EQ(icon, c.background == "bg4.png" ? downloadedIcon : whiteIcon);
        EXPECT_EQ(record, expectedRecord);
    }
}

const std::vector<std::string> two{"2", "4"};
const std::vector<std::string> three{"2", "4", "6"};
const std::vector<std::string> four{"2", "4", "6", "8"};

INSTANTIATE_TEST_SUITE_P(Cases, TierTable,
    ::testing::Values(
        // Two tiers.
        TierCase{"two_below", Kind::Class, two, 1, false, ""},
        TierCase{"two_first", Kind::Class, two, 3, false, "bg2.png"},
        TierCase{"two_second", Kind::Class, two, 4, false, "bg3.png"},
        TierCase{"two_above", Kind::Origin, two, 9, false, "bg3.png"},
        // Three tiers.
        TierCase{"three_below", Kind::Class, three, 1, false, ""},
        TierCase{"three_first", Kind::Class, three, 3, false, "bg2.png"},
        TierCase{"three_second", Kind::Origin, three, 4, false, "bg3.png"},
        TierCase{"three_third", Kind::Class, three, 6, false, "bg4.png"},
        // Four tiers: the second tier is bg1.
        TierCase{"four_below", Kind::Class, four, 1, false, ""},
        TierCase{"four_first", Kind::Class, four, 2, false, "bg2.png"},
        TierCase{"four_second", Kind::Class, four, 4, false, "bg1.png"},
        TierCase{"four_second_origin", Kind::Origin, four, 5, false, "bg1.png"},
        TierCase{"four_third", Kind::Class, four, 6, false, "bg3.png"},
        TierCase{"four_fourth", Kind::Origin, four, 8, false, "bg4.png"},
        // No tiers, or more than four.
        TierCase{"no_tiers", Kind::Class, {}, 3, false, ""},
        TierCase{"five_tiers", Kind::Class, {"1", "2", "3", "4", "5"}, 3, false, ""},
        // Difference one: a single-tier class always gets bg3, an origin only from its threshold.
        TierCase{"single_class_below", Kind::Class, {"3"}, 1, false, "bg3.png"},
        TierCase{"single_origin_below", Kind::Origin, {"3"}, 1, false, ""},
        TierCase{"single_origin_reached", Kind::Origin, {"3"}, 3, false, "bg3.png"},
        // Difference two: a chosen class always gets bg4, a chosen origin only from its first tier.
        TierCase{"chosen_class_below", Kind::Class, three, 1, true, "bg4.png"},
        TierCase{"chosen_class_no_tiers", Kind::Class, {}, 1, true, "bg4.png"},
        TierCase{"chosen_class_unreadable_key", Kind::Class, {"x"}, 1, true, "bg4.png"},
        TierCase{"chosen_origin_below", Kind::Origin, three, 1, true, ""},
        TierCase{"chosen_origin_reached", Kind::Origin, three, 2, true, "bg4.png"},
        TierCase{"chosen_origin_no_tiers", Kind::Origin, {}, 5, true, ""},
        // Thresholds read as whole numbers.
        TierCase{"threshold_with_blanks", Kind::Class, {" 2", "4 "}, 4, false, "bg3.png"},
        TierCase{"unreadable_threshold", Kind::Class, {"2", "four"}, 3, false, ""},
        TierCase{"unreadable_single_class", Kind::Class, {"x"}, 3, false, ""}),
    ByLabel());

TEST(TierLookup, AnIdNotInTheListGetsNoBadge)
{
    const std::vector<JobRecord> classes{job("1", "斗士", tiers({"2"}))};
    const std::vector<RaceRecord> origins{race("1", "龙", tiers({"2"}))};
    EXPECT_FALSE(job_get_background_sf(classes, "2", 5, true));
    EXPECT_FALSE(job_get_background_sf(classes, " 1", 5, false));
    EXPECT_FALSE(race_get_background_sf(origins, "01", 5, true));
    EXPECT_FALSE(job_get_background_sf({}, "1", 5, true));
}

// ---- The panel and its tally ----

struct Badge {
    std::string text; // the JB label
    std::string background; // the picture of the background label
    std::string icon; // the picture of the icon on it
    bool operator==(const Badge&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Badge& badge)
{
    return out << "{" << badge.text << ", " << badge.background << ", " << badge.icon << "}";
}

class ItemAnalysisPanel : public ::testing::Test {
protected:
    void SetUp() override { PictureFiles::get(); }

    void build(const Json& fields)
    {
        const Strategy g = guide(fields);
        m_panel = std::make_unique<ZhuangGeiFX>(g, m_catalogue);
    }

    QFrame* frame(const char* name) const { return &namedChild<QFrame>(*m_panel, name); }

    // The badges of a row in layout order.
    std::vector<Badge> badges(const char* row) const
    {
        std::vector<Badge> found;
        QLayout* layout = frame(row)->layout();
        for (int i = 0; i + 1 < layout->count(); i += 2) {
            const auto* background = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
            const auto* text = qobject_cast<QLabel*>(layout->itemAt(i + 1)->widget());
            if (!background || !text)
                break;
            const auto* icon = background->findChild<QLabel*>();
            found.push_back({text->text().toStdString(), shownPath(background), icon ? shownPath(icon) : "?"});
        }
        return found;
    }

    const Catalogue m_catalogue = catalogue();
    std::unique_ptr<ZhuangGeiFX> m_panel;
};

TEST_F(ItemAnalysisPanel, CountsMembersAndItemsGrantingAClass)
{
    // 101 and 102 are 斗士 (1); item 410 grants 斗士; items 401 and 402 (jobId "0", nothing) grant nothing.
    build({{"hero_location", Json::array({member("101", "1,1", "410,401"), member("102", "1,2", "402")})}});
    EXPECT_EQ(badges("jobBadges"), (std::vector<Badge>{{"3 斗士", "data/img/bg2.png", "data/job/job1.png"}}));
    // 龙 (11) and 星 (12) once each reach no tier.
    EXPECT_TRUE(badges("raceBadges").empty());
}

TEST_F(ItemAnalysisPanel, BadgesFollowTheOrderInWhichTraitsAreFirstMet)
{
    // Classes met: 2 (104), 1 (104), 1 (101), 3 (105); origins: 13, 11, 11.
    build({{"hero_location", Json::array({member("104"), member("101"), member("105")})}});
    EXPECT_EQ(badges("jobBadges"), (std::vector<Badge>{{"2 斗士", "data/img/bg2.png", "data/job/job1.png"},
                                       {"1 独行", "data/img/bg3.png", "data/job/job3.png"}}));
    build(
        {{"hero_location", Json::array({member("104"), member("104"), member("101"), member("105"), member("105")})}});
    EXPECT_EQ(badges("jobBadges"),
        (std::vector<Badge>{{"2 法师", "data/img/bg2.png", "data/job/job2.png"},
            {"3 斗士", "data/img/bg2.png", "data/job/job1.png"}, {"2 独行", "data/img/bg3.png", "data/job/job3.png"}}));
    EXPECT_EQ(badges("raceBadges"), (std::vector<Badge>{{"2 月", "data/img/bg2.png", "data/race/race13.png"},
                                        {"3 龙", "data/img/bg3.png", "data/race/race11.png"}}));

    QLayout* column = columnOf(*m_panel);
    ASSERT_EQ(column->count(), 5);
    EXPECT_EQ(column->itemAt(0)->widget()->objectName(), QStringLiteral("Title"));
    EXPECT_EQ(column->itemAt(1)->widget()->objectName(), QStringLiteral("Doc"));
    EXPECT_EQ(column->itemAt(2)->widget(), frame("equipRows"));
    EXPECT_EQ(column->itemAt(3)->widget(), frame("jobBadges"));
    EXPECT_EQ(column->itemAt(4)->widget(), frame("raceBadges"));
}

TEST_F(ItemAnalysisPanel, ChosenTraitsAllCountButOnlyTheLastIsFlagged)
{
    // 106 has no traits of its own. Both chosen classes count once; only 天选职业 (5), the last,
    // carries the flag and so gets bg4 at a count of 1; 斗士 (1) at 1 reaches no tier.
    build({{"hero_location",
        Json::array({chosenMember("106", {{"job", "1"}}), chosenMember("106", {{"job", "5"}}), member("106")})}});
    EXPECT_EQ(badges("jobBadges"), (std::vector<Badge>{{"1 天选职业", "data/img/bg4.png", "data/job2/job5.png"}}));

    // The same traits in the other order: now 斗士 is flagged.
    build({{"hero_location", Json::array({chosenMember("106", {{"job", "5"}}), chosenMember("106", {{"job", "1"}})})}});
    EXPECT_EQ(badges("jobBadges"), (std::vector<Badge>{{"1 斗士", "data/img/bg4.png", "data/job2/job1.png"}}));
}

TEST_F(ItemAnalysisPanel, AChosenOriginCountsAndNeedsItsFirstTier)
{
    // 星 (12) needs 2: 103 brings one, the chosen map the second.
    build({{"hero_location", Json::array({member("103"), chosenMember("106", {{"race", "12"}})})}});
    EXPECT_EQ(badges("raceBadges"), (std::vector<Badge>{{"2 星", "data/img/bg4.png", "data/race2/race12.png"}}));
    build({{"hero_location", Json::array({chosenMember("106", {{"race", "12"}})})}});
    EXPECT_TRUE(badges("raceBadges").empty());
}

TEST_F(ItemAnalysisPanel, AMemberWithoutItemsGetsNoRowButCounts)
{
    build({{"hero_location", Json::array({member("101", "1,1", ""), member("102", "1,2", "401")})}});
    QLayout* rows = frame("equipRows")->layout();
    ASSERT_EQ(rows->count(), 1);
    QLayout* row = rows->itemAt(0)->layout();
    ASSERT_NE(row, nullptr);
    // The card of 102, ">", item 401 with its two components beside it, a stretch.
    ASSERT_EQ(row->count(), 5);
    const auto* card = qobject_cast<QLabel*>(row->itemAt(0)->widget());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(shows(card, "data/chess/102.png"));
    EXPECT_EQ(card->size(), QSize(50, 50));
    EXPECT_TRUE(card->toolTip().contains(QStringLiteral("Bravo")));
    const auto* arrow = qobject_cast<QLabel*>(row->itemAt(1)->widget());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->objectName(), QStringLiteral("Title"));
    EXPECT_EQ(arrow->text(), QStringLiteral(">"));
    const auto* itemPicture = qobject_cast<QLabel*>(row->itemAt(2)->widget());
    ASSERT_NE(itemPicture, nullptr);
    EXPECT_TRUE(shows(itemPicture, "data/equip/401.png"));
    EXPECT_EQ(itemPicture->size(), QSize(40, 40));
    EXPECT_TRUE(itemPicture->toolTip().isEmpty());
    QLayout* components = row->itemAt(3)->layout();
    ASSERT_NE(components, nullptr);
    ASSERT_EQ(components->count(), 4);
    EXPECT_NE(components->itemAt(0)->spacerItem(), nullptr);
    EXPECT_TRUE(shows(qobject_cast<QLabel*>(components->itemAt(1)->widget()), "data/equip/301.png"));
    EXPECT_TRUE(shows(qobject_cast<QLabel*>(components->itemAt(2)->widget()), "data/equip/302.png"));
    EXPECT_EQ(components->itemAt(1)->widget()->size(), QSize(20, 20));
    EXPECT_NE(components->itemAt(3)->spacerItem(), nullptr);
    EXPECT_NE(row->itemAt(4)->spacerItem(), nullptr);

    EXPECT_EQ(badges("jobBadges"), (std::vector<Badge>{{"2 斗士", "data/img/bg2.png", "data/job/job1.png"}}));
}

TEST_F(ItemAnalysisPanel, ABadgeIsItsBackgroundWithTheIconOnItAndTheCountAndName)
{
    build({{"hero_location", Json::array({member("105"), member("105"), member("105")})}});
    const QLayout* row = frame("jobBadges")->layout();
    const auto* background = qobject_cast<QLabel*>(row->itemAt(0)->widget());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->size(), QSize(30, 34));
    EXPECT_EQ(background->toolTip(), traitTooltip(m_catalogue.job[2]));
    const auto* icon = background->findChild<QLabel*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->geometry(), QRect(5, 7, 20, 20));
    const auto* text = qobject_cast<QLabel*>(row->itemAt(1)->widget());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->objectName(), QStringLiteral("JB"));
    EXPECT_EQ(text->text(), QStringLiteral("3 独行"));
}

TEST_F(ItemAnalysisPanel, EachOriginBadgeWritesADiagnosticLine)
{
    LogCapture log;
    build({{"hero_location", Json::array({member("101"), member("105"), member("101")})}});
    const std::string out = log.text();
    EXPECT_EQ(out, "data/img/bg3.png data/race/race11.png 龙\n");
}

TEST_F(ItemAnalysisPanel, TheAdviceTextLosesItsEscapedBlanks)
{
    build({{"equipment_info", "优先&amp;nbsp;合成&amp;nbsp;<b>鬼索</b>"}});
    const auto* doc = m_panel->findChild<QLabel*>(QStringLiteral("Doc"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->text(), QStringLiteral("优先合成<b>鬼索</b>"));
    EXPECT_TRUE(doc->wordWrap());
    EXPECT_EQ(m_panel->objectName(), QStringLiteral("ZhuangbeiFX"));
    EXPECT_EQ(m_panel->minimumWidth(), 504);
    EXPECT_EQ(m_panel->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_TRUE(m_panel->styleSheet().contains(QStringLiteral("QLabel#JB")));
    EXPECT_TRUE(m_panel->styleSheet().contains(QStringLiteral("QToolTip")));
}

TEST_F(ItemAnalysisPanel, RecordsTheCatalogueLacksLeaveOutTheirPieces)
{
    // 999: an unknown champion with items; 888: an unknown item; 411: an item with an unknown
    // component; trait ids of the chosen maps are unknown or malformed.
    build({{"hero_location", Json::array({member("999", "1,1", "888,410"), member("101", "1,2", "411,"),
                                 chosenMember("106", {{"job", "77"}}), chosenMember("106", Json::object()),
                                 chosenMember("106", {{"race", 12}}), chosenMember("106", {{"origin", "12"}}),
                                 chosenMember("106", "not a map")})}});
    QLayout* rows = frame("equipRows")->layout();
    ASSERT_EQ(rows->count(), 2);
    // No card for 999, and no block for 888: ">", item 410 and its components, a stretch.
    QLayout* unknownChampion = rows->itemAt(0)->layout();
    ASSERT_EQ(unknownChampion->count(), 4);
    EXPECT_EQ(qobject_cast<QLabel*>(unknownChampion->itemAt(0)->widget())->text(), QStringLiteral(">"));
    EXPECT_TRUE(shows(qobject_cast<QLabel*>(unknownChampion->itemAt(1)->widget()), "data/equip/410.png"));
    // Item 411 shows only its known component 301; the empty id after the comma gives nothing.
    QLayout* unknownComponent = rows->itemAt(1)->layout();
    ASSERT_EQ(unknownComponent->count(), 5);
    QLayout* components = unknownComponent->itemAt(3)->layout();
    ASSERT_EQ(components->count(), 3);
    EXPECT_TRUE(shows(qobject_cast<QLabel*>(components->itemAt(1)->widget()), "data/equip/301.png"));
    // 斗士: 410's grant and 101; class 77 is unknown. The numeric race id and the map without
    // "job" or "race" as its last key count for nothing.
    EXPECT_EQ(badges("jobBadges"), (std::vector<Badge>{{"2 斗士", "data/img/bg2.png", "data/job/job1.png"}}));
    EXPECT_TRUE(badges("raceBadges").empty());
}

} // namespace
