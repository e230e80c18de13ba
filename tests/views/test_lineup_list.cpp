// The lineup list against a real loopback site: the first fill and its guide fetches, the member
// cards (three-star row, chosen frame, nine at most), failed guides, and the row click.

#include "shell/build_windows.h"
#include "views/lineup_list.h"

#include "gamedata/http_client.h"
#include "shell/shell_state.h"
#include "views/strategy_toolbar.h"

#include "catalogue_builder.h"
#include "files.h"
#include "mirror_server.h"
#include "named_child.h"
#include "seam_fakes.h"
#include "wire_format.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using json = nlohmann::ordered_json;

constexpr char GuidePath[] = "/act/a2016Activity/data/ProdDetail_66_";

std::string guidePath(const std::string& lineId)
{
    return GuidePath + lineId + ".js";
}

// How a champion's display name ends the heading of its tooltip.
QString nameInTooltip(const char* id)
{
    return QStringLiteral("英雄") + QString::fromLatin1(id) + QStringLiteral("</h2>");
}

json member(const std::string& heroId)
{
    return {{"hero_id", heroId}, {"location", "1,1"}, {"equipment_id", ""}};
}

json membersOf(std::initializer_list<const char*> heroIds)
{
    json members = json::array();
    for (const char* id : heroIds)
        members.push_back(member(id));
    return members;
}

// A guide with the required fields; `extra` adds or replaces top-level fields.
json guide(const std::string& name, json members, const json& extra = json::object())
{
    json g = {{"lineup_name", name}, {"author_name", "官方"}, {"hero_location", std::move(members)},
        {"early_info", "前期"}, {"d_time", "节奏"}, {"_time", "2020-10-01"}};
    for (const auto& [key, value] : extra.items())
        g[key] = value;
    return g;
}

LineSummary lineup(const std::string& lineId, const std::string& quality, const std::string& name)
{
    return LineSummary(json{{"season", "s4"}, {"edition", "10.19"}, {"quality", quality}, {"pub_time", ""},
        {"sortID", "1"}, {"line_id", lineId}, {"extend", ""}, {"line_name", name}});
}

class LineupList : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_server.start();
        state.data.tft = std::make_unique<TFT>(*m_http, m_server.baseUrl(), m_server.baseUrl());
        for (int id = 1; id <= 12; ++id)
            state.data.catalogue.chess.push_back(
                numberedChampion(id, "英雄" + std::to_string(id), std::to_string(id % 5 + 1), "", ""));

        buildToolbarStandIn(state, {500, 40});
        buildStrategyToolbar(state);
        state.windows.straForm->show();
        buildLineupList(state);
    }

    // Serves the guide and adds its lineup as the next row.
    void addLineup(const std::string& lineId, const json& content, const std::string& quality = "S")
    {
        MirrorFault fault;
        fault.body = sample::wire::guideScript(lineId, content, "攻略" + lineId);
        m_server.setFault(guidePath(lineId), fault);
        state.data.line_list.push_back(lineup(lineId, quality, "阵容" + lineId));
    }

    // The first opening, as the main toolbar does it: show, then fill; waits until every guide is in.
    void open()
    {
        state.windows.squadList->show();
        bool filled = false;
        if (loadingList(*state.windows.squadList, [&filled] { filled = true; })) {
            EXPECT_TRUE(QTest::qWaitFor([&filled] { return filled; }, 20000));
        }
    }

    // Fetches this many guides at once from now on.
    void fetchAtOnce(size_t parallel)
    {
        state.data.tft =
            std::make_unique<TFT>(*m_http, m_server.baseUrl(), m_server.baseUrl(), DataSet{}, nullptr, parallel);
    }

    QTableWidget& table() { return namedChild<QTableWidget>(*state.windows.squadList, "tabZhengR"); }

    QFrame* card(int row, int member) { return qobject_cast<QFrame*>(table().cellWidget(row, 2 + member)); }

    QString stars(int row, int member)
    {
        return qobject_cast<QLabel*>(card(row, member)->layout()->itemAt(0)->widget())->text();
    }

    QLabel* picture(int row, int member)
    {
        return qobject_cast<QLabel*>(card(row, member)->layout()->itemAt(1)->widget());
    }

    // A click on the row's name, or on one of its other cells (the click reaches the table through
    // the badge and card labels).
    void clickRow(int row, int column = 1)
    {
        const QRect cell = table().visualRect(table().model()->index(row, column));
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, cell.center());
    }

    ShellState state;
    TempDir m_root;
    MirrorServer m_server{m_root.path()};
    std::unique_ptr<HttpClient> m_http = createCurlHttpClient();
};

TEST_F(LineupList, FirstOpeningFetchesEveryGuideOnceInRowOrder)
{
    addLineup("30", guide("甲", membersOf({"1"})));
    addLineup("10", guide("乙", membersOf({"2"})));
    addLineup("20", guide("丙", membersOf({"3"})));

    open();

    EXPECT_EQ(m_server.requestedPaths(), (std::vector<std::string>{guidePath("30"), guidePath("10"), guidePath("20")}));
    ASSERT_EQ(table().rowCount(), 3);
    EXPECT_EQ(table().columnCount(), 11);
    ASSERT_EQ(state.guides.strategyS.size(), 3u);
    const char* names[] = {"甲", "乙", "丙"};
    for (int row = 0; row < 3; ++row) {
        ASSERT_TRUE(state.guides.strategyS[row]);
        EXPECT_EQ(state.guides.strategyS[row]->lineup_name(), names[row]);
        EXPECT_EQ(table().item(row, 1)->text().toStdString(), state.data.line_list[row].line_name());
    }

    // Reopening shows the same rows and asks the site for nothing.
    state.windows.squadList->hide();
    open();
    EXPECT_EQ(m_server.requests().size(), 3u);
    EXPECT_EQ(table().rowCount(), 3);
    EXPECT_EQ(state.guides.strategyS.size(), 3u);
}

TEST_F(LineupList, AnEmptyLineupListFetchesNothing)
{
    open();
    open();
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_EQ(table().rowCount(), 0);
    EXPECT_TRUE(state.guides.strategyS.empty());
}

struct ThreeStarCase {
    const char* what;
    json level3; // the level_3_heros value; null leaves the field out of the guide
    const char* heroId;
    bool threeStar;
};

TEST_F(LineupList, ThreeStarRowFollowsLevel3Heros)
{
    const ThreeStarCase cases[] = {
        {"list holds the id", json::array({"12", "7"}), "7", true},
        {"list holds a longer id only", json::array({"12", "7"}), "1", false},
        {"list holds the id as a number", json::array({3, 12}), "3", true},
        {"text holds the id", "4,12", "4", true},
        {"text holds the id inside a longer id", "11,12", "1", true},
        {"text lacks the id", "11,12", "3", false},
        {"empty text", "", "5", false},
        {"field missing", nullptr, "5", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        json extra = json::object();
        if (!cases[i].level3.is_null())
            extra["level_3_heros"] = cases[i].level3;
        addLineup(std::to_string(100 + i), guide("g", json::array({member(cases[i].heroId)}), extra));
    }

    open();

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_NE(card(int(i), 0), nullptr);
        EXPECT_EQ(stars(int(i), 0), cases[i].threeStar ? QStringLiteral("★★★") : QString());
    }
}

TEST_F(LineupList, CardsKeepTheirStarRowAndSize)
{
    addLineup("1", guide("g", membersOf({"1", "2"}), {{"level_3_heros", "1"}}));
    open();

    for (int memberIndex : {0, 1}) {
        QLabel* starRow = qobject_cast<QLabel*>(card(0, memberIndex)->layout()->itemAt(0)->widget());
        // 12 px tall, or what the stars need in the font at hand; the same for a member without them.
        QLabel measure(QStringLiteral("★★★"));
        measure.setStyleSheet(starRow->styleSheet());
        measure.ensurePolished();
        EXPECT_EQ(starRow->size(), QSize(42, std::max(12, measure.sizeHint().height())));
        EXPECT_EQ(
            starRow->styleSheet(), QStringLiteral("color:#FDBC03;font-size:12px;font-family:\"微软雅黑\";margin:1px;"));
        EXPECT_EQ(picture(0, memberIndex)->size(), QSize(42, 42));
    }
    const QMargins margins = card(0, 0)->layout()->contentsMargins();
    EXPECT_EQ(margins, QMargins(1, 0, 1, 1));
    EXPECT_EQ(card(0, 0)->layout()->spacing(), 1);
    // Champion 1 costs 2 (#58B137); the tooltip names the champion.
    EXPECT_TRUE(picture(0, 0)->styleSheet().contains(QStringLiteral("border:1px solid #58B137;border-radius:10px;")));
    EXPECT_TRUE(picture(0, 0)->toolTip().contains(nameInTooltip("1")));
}

TEST_F(LineupList, OnlyAChosenMemberWithAValueGetsTheVioletFrame)
{
    json members = json::array();
    members.push_back(member("1"));
    members.back()["isChosenHero"] = {{"job", "3"}};
    members.push_back(member("2"));
    members.back()["isChosenHero"] = nullptr;
    members.push_back(member("3"));
    members.push_back(member("4"));
    members.back()["isChosenHero"] = {{"race", "5"}};
    addLineup("1", guide("g", members));

    open();

    const bool chosen[] = {true, false, false, true};
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(card(0, j)->objectName() == QStringLiteral("tpgFrame"), chosen[j]);
        EXPECT_EQ(card(0, j)->styleSheet(),
            chosen[j] ? QStringLiteral("#tpgFrame{border:1px solid #DF8AE7;border-radius:5px;}") : QString());
    }
    EXPECT_EQ(state.windows.squadList->findChildren<QFrame*>(QStringLiteral("tpgFrame")).size(), 2);
}

TEST_F(LineupList, NineMembersAtMostInGuideOrder)
{
    addLineup("1", guide("g", membersOf({"12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2"})));
    open();

    EXPECT_EQ(table().columnCount(), 11);
    const char* shown[] = {"12", "11", "10", "9", "8", "7", "6", "5", "4"};
    for (int j = 0; j < 9; ++j) {
        ASSERT_NE(card(0, j), nullptr) << j;
        EXPECT_TRUE(picture(0, j)->toolTip().contains(nameInTooltip(shown[j]))) << j;
    }
    // Members 10 and 11 ("3" and "2") appear nowhere.
    for (QLabel* label : state.windows.squadList->findChildren<QLabel*>()) {
        EXPECT_FALSE(label->toolTip().contains(nameInTooltip("3")));
        EXPECT_FALSE(label->toolTip().contains(nameInTooltip("2")));
    }
}

TEST_F(LineupList, AMemberTheCatalogueLacksGetsNoCard)
{
    addLineup("1", guide("g", membersOf({"1", "999", "2"})));
    open();

    EXPECT_NE(card(0, 0), nullptr);
    EXPECT_EQ(table().cellWidget(0, 3), nullptr);
    ASSERT_NE(card(0, 2), nullptr);
    EXPECT_TRUE(picture(0, 2)->toolTip().contains(nameInTooltip("2")));
}

TEST_F(LineupList, BadgeShowsTheQuality)
{
    addLineup("1", guide("g", membersOf({"1"})), "T1");
    open();

    auto* badge = qobject_cast<QLabel*>(table().cellWidget(0, 0));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), QStringLiteral("T1"));
    EXPECT_EQ(badge->alignment(), Qt::AlignCenter);
    EXPECT_EQ(
        badge->styleSheet(), QStringLiteral("color:#98794C;font-size:28px;font-family:\"微软雅黑\";padding:1px;"
                                            "background-image:url(data/img/hot.png);background-position:center;"));
}

TEST_F(LineupList, AGuideThatFailsKeepsItsRowAndCannotBeSelected)
{
    addLineup("1", guide("一", membersOf({"1"})));
    addLineup("2", guide("二", membersOf({"2"})));
    addLineup("3", guide("三", membersOf({"3"})));
    addLineup("4", guide("四", membersOf({"4"})));
    MirrorFault broken;
    broken.body = sample::wire::guideScript("2", guide("二", membersOf({"2"})), "t");
    broken.brokenBody = true;
    m_server.setFault(guidePath("2"), broken);
    // A guide without its required d_time.
    json incomplete = guide("三", membersOf({"3"}));
    incomplete.erase("d_time");
    MirrorFault lacking;
    lacking.body = sample::wire::guideScript("3", incomplete, "t");
    m_server.setFault(guidePath("3"), lacking);

    open();

    ASSERT_EQ(table().rowCount(), 4);
    ASSERT_EQ(state.guides.strategyS.size(), 4u);
    EXPECT_TRUE(state.guides.strategyS[0]);
    EXPECT_FALSE(state.guides.strategyS[1]);
    EXPECT_FALSE(state.guides.strategyS[2]);
    ASSERT_TRUE(state.guides.strategyS[3]);
    EXPECT_EQ(state.guides.strategyS[3]->lineup_name(), "四");
    for (int row : {1, 2}) {
        EXPECT_EQ(qobject_cast<QLabel*>(table().cellWidget(row, 0))->text(), QStringLiteral("S"));
        EXPECT_EQ(table().item(row, 1)->text().toStdString(), state.data.line_list[row].line_name());
        auto* note = qobject_cast<QLabel*>(table().cellWidget(row, 2));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text(), QStringLiteral("攻略加载失败"));
    }

    // The note neither widens the first member column nor is cut short.
    EXPECT_EQ(table().columnWidth(2), card(0, 0)->sizeHint().width());
    auto* note = qobject_cast<QLabel*>(table().cellWidget(1, 2));
    EXPECT_GE(note->width(), note->sizeHint().width());

    clickRow(1);
    EXPECT_EQ(state.guides.dangqianData, nullptr);
    EXPECT_FALSE(state.panels.zqgdFrom);
    EXPECT_FALSE(state.panels.zbfxFrom);

    // The rows after the failed ones still select their own guides.
    clickRow(3);
    ASSERT_NE(state.guides.dangqianData, nullptr);
    EXPECT_EQ(state.guides.dangqianData->lineup_name(), "四");
    clickRow(2);
    EXPECT_EQ(state.guides.dangqianData->lineup_name(), "四");
}

TEST_F(LineupList, GuidesFetchedSideBySideFillTheRowsAsOneAfterAnotherWould)
{
    fetchAtOnce(4);
    const char* names[] = {"一", "二", "三", "四", "五", "六"};
    for (int i = 0; i < 6; ++i)
        addLineup(std::to_string(i + 1), guide(names[i], membersOf({std::to_string(i + 1).c_str(), "7"})));
    // The first answers last, the fourth does not parse.
    MirrorFault slow;
    slow.body = sample::wire::guideScript("1", guide("一", membersOf({"1", "7"})), "攻略1");
    slow.delay = std::chrono::milliseconds(150);
    m_server.setFault(guidePath("1"), slow);
    MirrorFault broken;
    broken.body = sample::wire::guideScript("4", guide("四", membersOf({"4"})), "t");
    broken.brokenBody = true;
    m_server.setFault(guidePath("4"), broken);

    open();

    EXPECT_EQ(m_server.requests().size(), 6u);
    EXPECT_LE(m_server.connections(), 4u);
    ASSERT_EQ(table().rowCount(), 6);
    ASSERT_EQ(state.guides.strategyS.size(), 6u);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table().item(row, 1)->text().toStdString(), state.data.line_list[row].line_name());
        if (row == 3) {
            EXPECT_FALSE(state.guides.strategyS[row]);
            ASSERT_NE(qobject_cast<QLabel*>(table().cellWidget(row, 2)), nullptr);
            EXPECT_EQ(qobject_cast<QLabel*>(table().cellWidget(row, 2))->text(), QStringLiteral("攻略加载失败"));
            continue;
        }
        ASSERT_TRUE(state.guides.strategyS[row]);
        EXPECT_EQ(state.guides.strategyS[row]->lineup_name(), names[row]);
        EXPECT_NE(card(row, 0), nullptr);
        EXPECT_NE(card(row, 1), nullptr);
        EXPECT_EQ(card(row, 2), nullptr);
    }
    clickRow(4);
    ASSERT_NE(state.guides.dangqianData, nullptr);
    EXPECT_EQ(state.guides.dangqianData->lineup_name(), "五");
}

TEST_F(LineupList, RowWhoseGuideIsNotInYetSelectsNothing)
{
    fetchAtOnce(4);
    addLineup("1", guide("一", membersOf({"1"})));
    addLineup("2", guide("二", membersOf({"2"})));
    addLineup("3", guide("三", membersOf({"3"})));
    MirrorFault held;
    held.body = sample::wire::guideScript("2", guide("二", membersOf({"2"})), "攻略2");
    held.held = true;
    m_server.setFault(guidePath("2"), held);

    state.windows.squadList->show();
    bool filled = false;
    ASSERT_TRUE(loadingList(*state.windows.squadList, [&filled] { filled = true; }));
    // Every row shows its badge and name at once; the first guide comes in, the third waits for
    // the second, which the site holds back.
    EXPECT_EQ(table().rowCount(), 3);
    EXPECT_EQ(table().item(2, 1)->text(), QStringLiteral("阵容3"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return state.guides.strategyS.size() == 1 && m_server.requests().size() == 3; }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(state.guides.strategyS.size(), 1u);
    EXPECT_EQ(card(2, 0), nullptr);
    EXPECT_FALSE(filled);

    clickRow(1);
    EXPECT_EQ(state.guides.dangqianData, nullptr);
    EXPECT_FALSE(state.panels.zqgdFrom);
    clickRow(2);
    EXPECT_EQ(state.guides.dangqianData, nullptr);
    clickRow(0);
    ASSERT_NE(state.guides.dangqianData, nullptr);
    EXPECT_EQ(state.guides.dangqianData->lineup_name(), "一");
    // A second opening while the fill runs starts no other.
    EXPECT_FALSE(loadingList(*state.windows.squadList));

    m_server.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&filled] { return filled; }, 10000));
    ASSERT_EQ(state.guides.strategyS.size(), 3u);
    EXPECT_EQ(state.guides.dangqianData, &*state.guides.strategyS[0]); // it never moved
    EXPECT_NE(card(2, 0), nullptr);
    clickRow(2);
    EXPECT_EQ(state.guides.dangqianData->lineup_name(), "三");
    EXPECT_EQ(m_server.requests().size(), 3u);
}

TEST_F(LineupList, RowClickSelectsItsGuideAndRebuildsBothPanels)
{
    addLineup("1", guide("一", membersOf({"1", "2"})));
    addLineup("2", guide("二", membersOf({"3", "4", "5"})));
    open();

    clickRow(1, 3);
    ASSERT_EQ(state.guides.dangqianData, &*state.guides.strategyS[1]);
    ASSERT_TRUE(state.panels.zqgdFrom && state.panels.zbfxFrom);
    EXPECT_TRUE(state.panels.zqgdFrom->isVisible());
    EXPECT_TRUE(state.panels.zbfxFrom->isVisible());

    // The other two panels are open; the next click hides them and rebuilds the first two, the
    // previous ones being destroyed.
    showShouPaiJieZou(*state.windows.straForm);
    showZhengRongZW(*state.windows.straForm);
    state.panels.spjzFrom->show();
    const QPointer<QDialog> oldEarly = state.panels.zqgdFrom.get();
    const QPointer<QDialog> oldItems = state.panels.zbfxFrom.get();

    clickRow(0, 0);
    EXPECT_EQ(state.guides.dangqianData, &*state.guides.strategyS[0]);
    EXPECT_TRUE(oldEarly.isNull());
    EXPECT_TRUE(oldItems.isNull());
    EXPECT_TRUE(state.panels.zqgdFrom->isVisible());
    EXPECT_TRUE(state.panels.zbfxFrom->isVisible());
    EXPECT_FALSE(state.panels.spjzFrom->isVisible());
    EXPECT_FALSE(state.panels.zrzwFrom->isVisible());

    // The same row again builds them anew once more, whether they were open or closed.
    state.panels.zqgdFrom->hide();
    const QPointer<QDialog> early = state.panels.zqgdFrom.get();
    clickRow(0);
    EXPECT_TRUE(early.isNull());
    EXPECT_TRUE(state.panels.zqgdFrom->isVisible());
}

// The clicked row gets one gold frame around it, over its badge and cards; its name, badge and
// cards stay as they were, so the name never wraps inside the frame.
TEST_F(LineupList, AClickedRowIsFramedInGoldAndKeepsItsLook)
{
    addLineup("1", guide("一", membersOf({"1", "2", "3"})));
    state.data.line_list.back() = lineup("1", "S", "赤焰宗师"); // a name of four characters
    addLineup("2", guide("二", membersOf({"4", "5"})));
    open();
    QTableWidget& list = table();
    const auto painted = [&list] { return list.grab(list.viewport()->geometry()).toImage(); };
    QRect row;
    for (int column = 0; column < list.columnCount(); ++column)
        row |= list.visualRect(list.model()->index(0, column));
    const QRect name = list.visualRect(list.model()->index(0, 1)).adjusted(1, 1, -1, -1);
    const QRect badge = list.cellWidget(0, 0)->geometry();
    const QRect firstCard = list.cellWidget(0, 2)->geometry();
    const QImage before = painted();

    clickRow(0);
    QTest::qWait(20);
    const QImage after = painted();
    const QColor gold(0xDD, 0xB9, 0x6A);
    for (const int x : {row.left(), badge.center().x(), name.center().x(), firstCard.center().x(), row.right()}) {
        EXPECT_EQ(after.pixelColor(x, row.top()), gold) << "top at " << x;
        EXPECT_EQ(after.pixelColor(x, row.bottom()), gold) << "bottom at " << x;
    }
    EXPECT_EQ(after.pixelColor(row.left(), row.center().y()), gold);
    EXPECT_EQ(after.pixelColor(row.right(), row.center().y()), gold);
    EXPECT_TRUE(after.copy(name) == before.copy(name)) << "the name is drawn otherwise once selected";
    EXPECT_EQ(list.cellWidget(0, 0)->geometry(), badge);
    EXPECT_EQ(list.cellWidget(0, 2)->geometry(), firstCard);
    // Nothing between the cells: the column edge between the name and the first card is unchanged.
    const int between = list.visualRect(list.model()->index(0, 2)).left();
    EXPECT_EQ(after.pixel(between, row.center().y()), before.pixel(between, row.center().y()));
}

TEST_F(LineupList, MovingTheSelectionByKeyboardSelectsNothing)
{
    addLineup("1", guide("一", membersOf({"1"})));
    addLineup("2", guide("二", membersOf({"2"})));
    open();
    clickRow(0);
    const QPointer<QDialog> early = state.panels.zqgdFrom.get();

    table().setFocus();
    QTest::keyClick(&table(), Qt::Key_Down);

    EXPECT_EQ(table().currentRow(), 1);
    EXPECT_EQ(state.guides.dangqianData, &*state.guides.strategyS[0]);
    EXPECT_FALSE(early.isNull());
}

TEST_F(LineupList, WindowSitsUnderTheMainToolbarAsAToolWindow)
{
    EXPECT_EQ(state.windows.squadList->objectName(), QStringLiteral("SquadFrom"));
    EXPECT_EQ(state.windows.squadList->size(), QSize(740, 240));
    EXPECT_EQ(state.windows.squadList->pos(), QPoint(0, 40));
    EXPECT_FALSE(state.windows.squadList->isVisible());
    const Qt::WindowFlags flags = state.windows.squadList->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(state.windows.squadList->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(table().selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table().editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(table().showGrid());
}

} // namespace
