// The champion browser on a small catalogue: the filter driven by real radio clicks and keyword
// typing, the cards, the double-click add to the auto list and the strip, and the log lines.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/platform.h"
#include "shell/build_windows.h"
#include "views/hero_browser.h"
#include "views/pixmap_cache.h"
#include "views/tooltips.h"

#include "case_names.h"
#include "log_capture.h"
#include "named_child.h"
#include "picture_writer.h"
#include "working_directory.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using Names = std::vector<std::string>;

ChessRecord champion(const std::string& id, const std::string& displayName, const std::string& title,
    const std::string& price, const std::string& jobIds, const std::string& raceIds)
{
    return ChessRecord(Json{{"chessId", id}, {"title", title}, {"name", "hero" + id + ".png"},
        {"displayName", displayName}, {"raceIds", raceIds}, {"jobIds", jobIds}, {"price", price}, {"skillName", "技能"},
        {"skillIntroduce", "描述"}});
}

template <class Trait>
Trait trait(const char* idKey, const std::string& id, const std::string& name)
{
    return Trait(Json{{idKey, id}, {"name", name}, {"introduce", name + "的介绍"}, {"alias", "t" + id + ".png"},
        {"level", Json{{"2", "小"}, {"4", "大"}}}, {"TFTID", id}, {"imagePath", "https://a/t" + id + ".png"}});
}

// Thirteen champions: class 1 is not class 11, one origin id is unknown, titles and names carry
// keywords of their own.
Catalogue browserCatalogue()
{
    Catalogue catalogue;
    catalogue.chess = {
        champion("1", "德莱厄斯", "诺克萨斯之手", "1", "1", "7"),
        champion("2", "卡特琳娜", "不祥之刃", "1", "2", "7"),
        champion("3", "金克丝", "暴走萝莉", "2", "11", "8"),
        champion("4", "阿狸", "九尾妖狐", "3", "11", "8"),
        champion("5", "亚索", "疾风剑豪", "3", "2,1", "8"),
        champion("6", "锐雯", "放逐之刃", "3", "1", "7,8"),
        champion("7", "盖伦", "德玛西亚之力", "4", "1", "99"),
        champion("8", "拉克丝", "光辉女郎", "5", "11", "8"),
        champion("9", "泰隆", "刀锋之影", "2", "2", "7"),
        champion("10", "瑞兹", "流浪法师", "4", "11", "7"),
        champion("11", "波比", "圣锤之毅", "1", "1", "8"),
        champion("12", "艾克", "时间刺客", "2", "2", "8"),
        champion("13", "卡莎", "虚空之女", "5", "2", "8"),
    };
    catalogue.job = {trait<JobRecord>("jobId", "1", "斗士"), trait<JobRecord>("jobId", "2", "刺客"),
        trait<JobRecord>("jobId", "11", "法师")};
    catalogue.race = {trait<RaceRecord>("raceId", "7", "诺克萨斯"), trait<RaceRecord>("raceId", "8", "星之守护者")};
    return catalogue;
}

const Names everyone{
    "德莱厄斯", "卡特琳娜", "金克丝", "阿狸", "亚索", "锐雯", "盖伦", "拉克丝", "泰隆", "瑞兹", "波比", "艾克", "卡莎"};

class HeroBrowser : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        clearPictureCache();

        state.data.catalogue = browserCatalogue();
        buildToolbarStandIn(state, {566, 47});
        m_engine = std::make_unique<AutoOPlayingChess>(*m_platform.host, *m_platform.clock, *m_platform.warningBox);
        state.atpc = m_engine.get();

        buildAutoListStrip(state);
    }

    // Builds the browser as start-up does, shows it and gives it the focus, as a click into its
    // keyword box does (the tests type and press keys in it).
    void openBrowser()
    {
        buildHeroBrowser(state);
        state.windows.heroForm->show();
        state.windows.heroForm->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        state.windows.heroForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(state.windows.heroForm.get()));
    }

    QTableWidget& table() { return namedChild<QTableWidget>(*state.windows.heroForm, "tabHero"); }
    QTableWidget& strip() { return namedChild<QTableWidget>(*state.windows.zdlistForm, "tabZDlist"); }

    QRadioButton* radio(const char* box, const char* text)
    {
        for (QRadioButton* button :
            state.windows.heroForm->findChild<QGroupBox*>(QLatin1String(box))->findChildren<QRadioButton*>())
            if (button->text() == QString::fromUtf8(text))
                return button;
        return nullptr;
    }

    void click(const char* box, const char* text)
    {
        QRadioButton* button = radio(box, text);
        ASSERT_NE(button, nullptr) << "no radio " << text << " in " << box;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QLineEdit& keywordBox() { return namedChild<QLineEdit>(*state.windows.heroForm); }

    // Types into the keyword box as an input method hands over Chinese text: one commit.
    void typeKeyword(const QString& text)
    {
        keywordBox().setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(&keywordBox(), &commit);
    }

    // How many cells hold a card now.
    int cellsWithCards()
    {
        int count = 0;
        for (int i = 0; i < table().rowCount() * 4; ++i)
            count += table().cellWidget(i / 4, i % 4) != nullptr;
        return count;
    }

    // The card of each shown champion, in cell order, as the player sees them scrolling the table
    // down row by row (each row holds its cards once it is in sight); back at the top afterwards.
    // Checks that the cards fill the table four to a row and that the cells after the last are empty.
    std::vector<QWidget*> cardsInCellOrder()
    {
        std::vector<QWidget*> cards;
        const int count = int(state.browser.heroItems.size());
        EXPECT_EQ(table().columnCount(), 4);
        EXPECT_EQ(table().rowCount(), (count + 3) / 4);
        for (int i = 0; i < table().rowCount() * 4; ++i) {
            table().scrollTo(table().model()->index(i / 4, i % 4));
            QWidget* card = table().cellWidget(i / 4, i % 4);
            if (i >= count)
                EXPECT_EQ(card, nullptr) << "cell " << i;
            else if (card == nullptr)
                ADD_FAILURE() << "no card in cell " << i;
            else
                cards.push_back(card);
            // Shown in its cell at once, before the event loop paints the scrolled table.
            if (card != nullptr) {
                EXPECT_TRUE(card->isVisible()) << "cell " << i;
                EXPECT_EQ(card->geometry(), table().visualRect(table().model()->index(i / 4, i % 4))) << "cell " << i;
            }
        }
        table().scrollToTop();
        return cards;
    }

    // The display names on the cards, in cell order, after checking that they are the shown
    // champions' names.
    Names shownNames()
    {
        Names names;
        for (QWidget* card : cardsInCellOrder()) {
            const std::string name = namedChild<QLabel>(*card, "displayName").text().toStdString();
            EXPECT_EQ(name, state.browser.heroItems[names.size()]->displayName());
            names.push_back(name);
        }
        return names;
    }

    // A double-click as the window system delivers it: press and release, then the double-click.
    // The cell is scrolled into sight first, as the player does.
    void doubleClickCell(int row, int column)
    {
        table().scrollTo(table().model()->index(row, column));
        QWidget* card = table().cellWidget(row, column);
        // On a card the events go to the card, which leaves them to the table.
        QWidget* target = card != nullptr ? card : table().viewport();
        const QPoint at =
            card != nullptr ? card->rect().center() : table().visualRect(table().model()->index(row, column)).center();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    }

    ShellState state;

private:
    Platform m_platform = createPlatform({});
    std::unique_ptr<AutoOPlayingChess> m_engine;
    TemporaryWorkingDirectory m_dir; // left before the engine and the windows go
};

TEST_F(HeroBrowser, SetUpShowsEveryChampionAndLogsThreeInactiveFilters)
{
    LogCapture log;
    openBrowser();
    EXPECT_EQ(log.text(), "全部 费用\n条件列表 0 0 0 \n全部 职业\n条件列表 0 0 0 \n全部 种族\n条件列表 0 0 0 \n");
    EXPECT_EQ(shownNames(), everyone);
    EXPECT_EQ(table().rowCount(), 4);
    EXPECT_EQ(table().columnWidth(3), 208);
    EXPECT_EQ(table().rowHeight(3), 130);
}

// Counts the cards put into the browser's table, however briefly they live.
class CardsAdded : public QObject {
public:
    CardsAdded() { qApp->installEventFilter(this); }
    ~CardsAdded() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && watched->objectName() == QLatin1String("qt_scrollarea_viewport") &&
            watched->parent() != nullptr && watched->parent()->objectName() == QLatin1String("tabHero") &&
            static_cast<QChildEvent*>(event)->child()->isWidgetType())
            ++count;
        return false;
    }
};

TEST_F(HeroBrowser, TheOpeningBuildsTheCardsInSightAndScrollingTheOthersEachOnce)
{
    CardsAdded cards;
    openBrowser();
    const int inSight = cellsWithCards();
    EXPECT_GE(inSight, 4);
    EXPECT_LT(inSight, int(everyone.size()));
    EXPECT_EQ(cards.count, inSight);
    // Every row in sight holds its cards, every row out of sight none.
    for (int row = 0; row < table().rowCount(); ++row) {
        const QRect cell = table().visualRect(table().model()->index(row, 0));
        const bool seen = cell.intersects(table().viewport()->rect());
        EXPECT_EQ(table().cellWidget(row, 0) != nullptr, seen) << "row " << row;
    }

    EXPECT_EQ(shownNames(), everyone); // down to the last row and back
    EXPECT_EQ(cards.count, int(everyone.size()));
    // Back at the top, only the rows in sight hold cards again; those that left wait, hidden.
    EXPECT_EQ(cellsWithCards(), inSight);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // none of them is deleted
    EXPECT_EQ(shownNames(), everyone);
    EXPECT_EQ(cards.count, int(everyone.size()));
}

TEST_F(HeroBrowser, ARowComingIntoSightOfAResizedTableGetsItsCards)
{
    openBrowser();
    const int before = cellsWithCards();
    state.windows.heroForm->resize(566, 900);
    QApplication::sendPostedEvents(); // the layout gives the table the new height
    EXPECT_EQ(cellsWithCards(), int(everyone.size()));
    EXPECT_GT(cellsWithCards(), before);
}

TEST_F(HeroBrowser, AFilterRunThatShowsTheSameChampionsLogsButKeepsTheCards)
{
    openBrowser();
    const QPointer<QWidget> first = table().cellWidget(0, 0);
    ASSERT_FALSE(first.isNull());
    CardsAdded cards;
    LogCapture log;
    QTest::mouseClick(&namedChild<QPushButton>(*state.windows.heroForm), Qt::LeftButton); // an empty keyword
    EXPECT_EQ(log.text(), "搜索 关键字\n条件列表 0 0 0 \n");
    EXPECT_EQ(cards.count, 0);
    EXPECT_EQ(table().cellWidget(0, 0), first.data());
    EXPECT_EQ(shownNames(), everyone);
}

TEST_F(HeroBrowser, ARadioClickPutsBackTheCardsItHasAndBuildsNone)
{
    openBrowser();
    std::vector<QPointer<QWidget>> before;
    for (QWidget* card : cardsInCellOrder()) // every card built
        before.emplace_back(card);
    ASSERT_EQ(before.size(), everyone.size());
    const auto cardOf = [&](const std::string& name) {
        return before[size_t(std::find(everyone.begin(), everyone.end(), name) - everyone.begin())].data();
    };
    CardsAdded cards;
    click("groupBox_price", "3金币"); // the losing "全部" shows everyone still; the gaining one, three
    EXPECT_EQ(cards.count, 0);
    EXPECT_EQ(shownNames(), (Names{"阿狸", "亚索", "锐雯"}));
    EXPECT_EQ(table().cellWidget(0, 0), cardOf("阿狸"));
    EXPECT_EQ(table().cellWidget(0, 2), cardOf("锐雯"));
    // The others wait, hidden, for the next table.
    for (const QPointer<QWidget>& card : before) {
        ASSERT_FALSE(card.isNull());
        const bool shown = card == cardOf("阿狸") || card == cardOf("亚索") || card == cardOf("锐雯");
        EXPECT_EQ(card->isVisible(), shown);
    }

    click("groupBox_price", "全部");
    EXPECT_EQ(cards.count, 0);
    // The cards in sight are shown and laid out in their cells before the event loop runs again.
    const int inSight = cellsWithCards();
    ASSERT_GE(inSight, 4);
    for (int i = 0; i < inSight; ++i) {
        EXPECT_EQ(table().cellWidget(i / 4, i % 4), before[size_t(i)].data()) << i;
        EXPECT_TRUE(before[size_t(i)]->isVisible()) << i;
        EXPECT_EQ(before[size_t(i)]->geometry(), table().visualRect(table().model()->index(i / 4, i % 4))) << i;
    }
    const std::vector<QWidget*> after = cardsInCellOrder();
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin(), before.end()));
    EXPECT_EQ(cards.count, 0);
}

TEST_F(HeroBrowser, AFilterOfTheHiddenBrowserBuildsItsCardsWhenItOpensAndEachCardOnce)
{
    CardsAdded cards;
    buildHeroBrowser(state);
    radio("groupBox_price", "3金币")->setChecked(true);
    EXPECT_EQ(cards.count, 0);
    EXPECT_EQ(table().rowCount(), 0);
    EXPECT_EQ(state.browser.heroItems.size(), 3u);
    EXPECT_FALSE(state.windows.heroForm->tableIsEmpty());

    state.windows.heroForm->show();
    EXPECT_EQ(cards.count, 3);
    EXPECT_EQ(shownNames(), (Names{"阿狸", "亚索", "锐雯"}));

    click("groupBox_price", "全部");
    EXPECT_EQ(shownNames(), everyone);
    EXPECT_EQ(cards.count, int(everyone.size()));
}

TEST_F(HeroBrowser, RowsHoldTheirRadiosInOrderWithAllChecked)
{
    openBrowser();
    const auto texts = [&](const char* box) {
        QStringList found;
        for (QRadioButton* button :
            state.windows.heroForm->findChild<QGroupBox*>(QLatin1String(box))->findChildren<QRadioButton*>())
            found << button->text() + (button->isChecked() ? QStringLiteral("*") : QString());
        return found.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(texts("groupBox_price"), "全部* 1金币 2金币 3金币 4金币 5金币");
    EXPECT_EQ(texts("groupBox_job"), "全部* 斗士 刺客 法师");
    EXPECT_EQ(texts("groupBox_race"), "全部* 诺克萨斯 星之守护者");
    EXPECT_EQ(namedChild<QGroupBox>(*state.windows.heroForm, "groupBox_price").title(), QStringLiteral("费用:"));
    EXPECT_EQ(namedChild<QGroupBox>(*state.windows.heroForm, "groupBox_job").title(), QStringLiteral("职业:"));
    EXPECT_EQ(namedChild<QGroupBox>(*state.windows.heroForm, "groupBox_race").title(), QStringLiteral("羁绊:"));
}

struct FilterCase {
    const char* label;
    std::vector<std::pair<const char*, const char*>> clicks; // group box, radio text
    Names shown;
};

class HeroFilterClicks : public HeroBrowser, public testing::WithParamInterface<FilterCase> {};

TEST_P(HeroFilterClicks, ShowTheChampionsOfTheCheckedRadios)
{
    openBrowser();
    for (const auto& [box, text] : GetParam().clicks)
        click(box, text);
    EXPECT_EQ(shownNames(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Clicks, HeroFilterClicks,
    testing::Values(FilterCase{"Price", {{"groupBox_price", "3金币"}}, {"阿狸", "亚索", "锐雯"}},
        FilterCase{
            "ClassByMembershipFiveInTwoRows", {{"groupBox_job", "斗士"}}, {"德莱厄斯", "亚索", "锐雯", "盖伦", "波比"}},
        FilterCase{"ClassAndOrigin", {{"groupBox_job", "斗士"}, {"groupBox_race", "诺克萨斯"}}, {"德莱厄斯", "锐雯"}},
        FilterCase{"PriceClassOrigin",
            {{"groupBox_price", "1金币"}, {"groupBox_job", "斗士"}, {"groupBox_race", "星之守护者"}}, {"波比"}},
        FilterCase{"AllResetsItsRow", {{"groupBox_price", "3金币"}, {"groupBox_price", "全部"}}, everyone},
        FilterCase{"AllResetsOnlyItsRow",
            {{"groupBox_job", "法师"}, {"groupBox_race", "诺克萨斯"}, {"groupBox_job", "全部"}},
            {"德莱厄斯", "卡特琳娜", "锐雯", "泰隆", "瑞兹"}},
        FilterCase{"AnotherRadioOfTheRowReplacesTheValue", {{"groupBox_price", "3金币"}, {"groupBox_price", "5金币"}},
            {"拉克丝", "卡莎"}},
        FilterCase{"NoMatchEmptiesTheTable", {{"groupBox_price", "5金币"}, {"groupBox_job", "斗士"}}, {}}),
    ByLabel());

TEST_F(HeroBrowser, ARadioClickRunsTheHandlerForTheLosingThenTheGainingRadio)
{
    openBrowser();
    const struct {
        const char* box;
        const char* text;
        const char* log;
    } clicks[] = {
        {"groupBox_price", "3金币", "全部 费用\n条件列表 0 0 0 \n3金币 费用\n条件列表 3 0 0 \n"},
        {"groupBox_price", "5金币", "3金币 费用\n条件列表 3 0 0 \n5金币 费用\n条件列表 5 0 0 \n"},
        {"groupBox_job", "法师", "全部 职业\n条件列表 5 0 0 \n法师 职业\n职业名 法师\n条件列表 5 11 0 \n"},
        {"groupBox_job", "斗士", "法师 职业\n职业名 法师\n条件列表 5 11 0 \n斗士 职业\n职业名 斗士\n条件列表 5 1 0 \n"},
        {"groupBox_race", "星之守护者", "全部 种族\n条件列表 5 1 0 \n星之守护者 种族\n条件列表 5 1 8 \n"},
        {"groupBox_price", "全部", "5金币 费用\n条件列表 5 1 8 \n全部 费用\n条件列表 0 1 8 \n"},
        // The radio that is already checked changes nothing.
        {"groupBox_price", "全部", ""},
    };
    for (const auto& step : clicks) {
        LogCapture log;
        click(step.box, step.text);
        EXPECT_EQ(log.text(), step.log) << step.text;
    }
    EXPECT_EQ(shownNames(), (Names{"亚索", "锐雯", "波比"}));
}

TEST_F(HeroBrowser, KeywordIsStoredWhenEditingFinishesWithoutReloading)
{
    openBrowser();
    typeKeyword(QStringLiteral("放逐"));
    LogCapture log;
    namedChild<QPushButton>(*state.windows.heroForm).setFocus(); // the box loses the focus
    EXPECT_EQ(log.text(), "放逐\n");
    EXPECT_EQ(state.browser.tj_chess.keyword, "放逐");
    EXPECT_EQ(shownNames(), everyone);
}

TEST_F(HeroBrowser, KeywordTypedThenARadioClickedFiltersWithBoth)
{
    openBrowser();
    typeKeyword(QStringLiteral("亚"));
    LogCapture log;
    click("groupBox_price", "3金币"); // the press takes the focus, which stores the keyword first
    EXPECT_EQ(log.text(), "亚\n全部 费用\n条件列表 0 0 0 亚\n3金币 费用\n条件列表 3 0 0 亚\n");
    EXPECT_EQ(shownNames(), (Names{"亚索"}));
}

struct KeywordCase {
    const char* label;
    const char* keyword;
    Names shown;
};

class HeroKeywordEnter : public HeroBrowser, public testing::WithParamInterface<KeywordCase> {};

TEST_P(HeroKeywordEnter, PressesSearchAfterStoringTheKeyword)
{
    openBrowser();
    typeKeyword(QString::fromUtf8(GetParam().keyword));
    LogCapture log;
    QTest::keyClick(&keywordBox(), Qt::Key_Return);
    EXPECT_EQ(
        log.text(), std::string(GetParam().keyword) + "\n搜索 关键字\n条件列表 0 0 0 " + GetParam().keyword + "\n");
    EXPECT_EQ(shownNames(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Keywords, HeroKeywordEnter,
    testing::Values(KeywordCase{"InAName", "亚索", {"亚索"}}, KeywordCase{"InATitleOnly", "放逐", {"锐雯"}},
        KeywordCase{"InNamesAndTitles", "亚", {"亚索", "盖伦"}},
        KeywordCase{"ClassNamesAreNotSearched", "刺客", {"艾克"}}, KeywordCase{"NoMatch", "无此人", {}}),
    ByLabel());

TEST_F(HeroBrowser, CardShowsPictureTraitsAndCaptions)
{
    writePicture(QStringLiteral("data/chess_d/hero6.jpg"), QSize(624, 318), Qt::red);
    writePicture(QStringLiteral("data/job/t1.png"), QSize(48, 48), Qt::white);
    openBrowser();
    click("groupBox_job", "斗士"); // 德莱厄斯 亚索 锐雯 盖伦 波比

    QWidget& card = *table().cellWidget(0, 2); // 锐雯: 斗士 / 诺克萨斯, 星之守护者
    QLabel* picture = nullptr;
    for (QLabel* label : card.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->size() == QSize(208, 106))
            picture = label;
    ASSERT_NE(picture, nullptr);
    const QColor shown = picture->pixmap(Qt::ReturnByValue).toImage().pixelColor(10, 10);
    EXPECT_TRUE(shown.red() > 240 && shown.green() < 16 && shown.blue() < 16) << shown.name().toStdString(); // a JPEG
    // The rule reaches the plain labels inside the picture, not the tooltips it shows.
    EXPECT_EQ(
        picture->styleSheet(), QStringLiteral(".QLabel{margin:1px;border:1px solid #3678C8;border-radius:10px;}"));
    EXPECT_EQ(picture->toolTip(),
        tanChudataForm(state.data.catalogue.chess[5], state.data.catalogue.job, state.data.catalogue.race));

    // One row per class id, then per origin id, each an icon and a name with the trait tooltip.
    const QString tooltips[] = {traitTooltip(state.data.catalogue.job[0]), traitTooltip(state.data.catalogue.race[0]),
        traitTooltip(state.data.catalogue.race[1])};
    QStringList names;
    QList<QLabel*> icons;
    for (QLabel* label : picture->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) {
            EXPECT_EQ(label->size(), QSize(20, 20));
            EXPECT_EQ(label->toolTip(), tooltips[icons.size()]);
            icons << label;
        } else {
            EXPECT_EQ(label->toolTip(), tooltips[names.size()]);
            names << label->text();
        }
    }
    EXPECT_EQ(names.join(QLatin1Char(' ')), QStringLiteral("斗士 诺克萨斯 星之守护者"));
    ASSERT_EQ(icons.size(), 3);
    EXPECT_FALSE(icons[0]->pixmap(Qt::ReturnByValue).isNull()); // data/job/t1.png
    EXPECT_TRUE(icons[1]->pixmap(Qt::ReturnByValue).isNull()); // data/race/t7.png is missing: an empty icon

    EXPECT_EQ(namedChild<QLabel>(card, "title").text(), QStringLiteral("放逐之刃"));
    EXPECT_EQ(namedChild<QLabel>(card, "displayName").text(), QStringLiteral("锐雯"));
    EXPECT_EQ(namedChild<QLabel>(card, "price").text(), QStringLiteral("3金币"));
    EXPECT_EQ(namedChild<QLabel>(card, "price").alignment(), Qt::AlignCenter);

    // 盖伦's origin id is not in the catalogue: his card has the class row only.
    QStringList unknownOriginRows;
    for (QLabel* label : table().cellWidget(0, 3)->findChildren<QLabel*>())
        if (label->parentWidget() != table().cellWidget(0, 3) && !label->text().isEmpty())
            unknownOriginRows << label->text();
    EXPECT_EQ(unknownOriginRows, QStringList{QStringLiteral("斗士")});
}

TEST_F(HeroBrowser, DoubleClickAddsTheEntryOfColumnPlusFourTimesRow)
{
    openBrowser();
    LogCapture log;
    doubleClickCell(2, 3);
    EXPECT_EQ(log.text(), "目前的自动列表: ['艾克']\n");
    EXPECT_EQ(state.atpc->chessCopy(), Names{"艾克"});

    doubleClickCell(0, 1);
    EXPECT_EQ(state.atpc->chessCopy(), (Names{"艾克", "卡特琳娜"}));
    QTableWidget& strip = namedChild<QTableWidget>(*state.windows.zdlistForm, "tabZDlist");
    ASSERT_EQ(strip.columnCount(), 2);
    ASSERT_NE(strip.cellWidget(0, 1), nullptr);
    EXPECT_EQ(namedChild<QLabel>(*strip.cellWidget(0, 1), "tp_qlb").toolTip(),
        tanChudataForm(state.data.catalogue.chess[1], state.data.catalogue.job, state.data.catalogue.race));
}

TEST_F(HeroBrowser, DoubleClickOnAWantedChampionDoesNothing)
{
    openBrowser();
    doubleClickCell(1, 0); // 亚索
    LogCapture log;
    doubleClickCell(1, 0);
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(state.atpc->chessCopy(), Names{"亚索"});
    EXPECT_EQ(strip().columnCount(), 1);
}

TEST_F(HeroBrowser, DoubleClickOnAnEmptyCellDoesNothing)
{
    openBrowser();
    click("groupBox_job", "斗士"); // five cards: the second row has three empty cells
    LogCapture log;
    doubleClickCell(1, 1);
    doubleClickCell(1, 3);
    EXPECT_EQ(log.text(), "");
    EXPECT_TRUE(state.atpc->chessCopy().empty());
    EXPECT_EQ(strip().columnCount(), 0);

    doubleClickCell(1, 0); // the fifth card is there
    EXPECT_EQ(state.atpc->chessCopy(), Names{"波比"});
}

// The keyword box shows where to type before any click: a thin gold frame on no background of its
// own, and a grey hint; a click brings no blue frame.
TEST_F(HeroBrowser, TheKeywordBoxHasAThinGoldFrameAndAGreyHint)
{
    openBrowser();
    QLineEdit& box = keywordBox();
    EXPECT_EQ(box.placeholderText(), QStringLiteral("搜索英雄"));
    const auto expectFramed = [&](const char* when) {
        const QImage painted = box.grab().toImage();
        const int middle = painted.height() / 2;
        EXPECT_EQ(painted.pixelColor(0, middle), QColor(0xDD, 0xB9, 0x6A)) << when;
        EXPECT_EQ(painted.pixelColor(painted.width() - 1, middle), QColor(0xDD, 0xB9, 0x6A)) << when;
        int blue = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                blue += painted.pixelColor(x, y).blue() > painted.pixelColor(x, y).red() + 60;
        EXPECT_EQ(blue, 0) << when;
        return painted;
    };
    const QImage hint = expectFramed("before a click");
    // The hint's strokes are grey (red, green and blue alike), none the orange of typed text.
    int grey = 0;
    for (int y = 2; y < hint.height() - 2; ++y)
        for (int x = 6; x < hint.width() / 2; ++x) {
            const QColor pixel = hint.pixelColor(x, y);
            if (pixel.lightness() > 90 && std::abs(pixel.red() - pixel.blue()) < 25)
                ++grey;
            ASSERT_FALSE(pixel.red() > 200 && pixel.green() < 120) << "orange at " << x << "," << y;
        }
    EXPECT_GT(grey, 10);
    QTest::mouseClick(&box, Qt::LeftButton);
    expectFramed("after a click");
}

TEST_F(HeroBrowser, WindowIsAFramelessToolWindowOnTop)
{
    openBrowser();
    QDialog& window = *state.windows.heroForm;
    // Four columns of 208 px and the 10 px scroll bar inside the 1 px margins.
    EXPECT_EQ(window.size(), QSize(4 * 208 + 10 + 2, 500));
    EXPECT_EQ(window.windowFlags() & ~Qt::WindowType_Mask, Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint |
                                                               Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(namedChild<QLayout>(*state.windows.heroForm, "verticalLayout").contentsMargins(), QMargins(1, 0, 1, 0));
    EXPECT_EQ(namedChild<QLayout>(*state.windows.heroForm, "hbox_race").contentsMargins(), QMargins(20, 20, 0, 0));
    EXPECT_EQ(table().editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(table().showGrid());
}

} // namespace
