// The main toolbar's buttons: their order, texts and looks, the focus they never take, the line
// each click writes, the donate button that changes nothing, the browser refilled when a filter
// emptied it, the lineup list's guides fetched at its first opening only while the overlay keeps
// answering clicks, and a double-click in the browser that puts a champion on the strip.

#include "toolbar_windows_fixture.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST_F(MainToolbarTest, ButtonsInOrderWithTheirTexts)
{
    auto* layout = state.windows.mainWindow->findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->spacing(), 10);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 1, 0));
    EXPECT_EQ(layout->parentWidget()->objectName(), QStringLiteral("centralwidget"));

    const std::vector<std::pair<const char*, QString>> expected = {{"bt_zdlb", QStringLiteral("自动列表")},
        {"bt_gfzr", QStringLiteral("官方阵容")}, {"bt_yx", QStringLiteral("英雄")}, {"bt_zb", QStringLiteral("装备")},
        {"bt_ds", QStringLiteral("打赏")}, {"bt_gb", QStringLiteral("关闭")}};
    ASSERT_EQ(layout->count(), int(expected.size()));
    for (int i = 0; i < layout->count(); ++i) {
        auto* shown = qobject_cast<QPushButton*>(layout->itemAt(i)->widget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->objectName(), QString::fromLatin1(expected[size_t(i)].first));
        EXPECT_EQ(shown->text(), expected[size_t(i)].second);
        EXPECT_FALSE(shown->isDefault());
        EXPECT_FALSE(shown->autoDefault());
        EXPECT_FALSE(shown->isFlat());
        EXPECT_EQ(shown->toolTip().isEmpty(), i != 0);
    }
    EXPECT_EQ(button("bt_zdlb").toolTip(),
        QStringLiteral("<b>提示:</b><br>1.支持多选和Ctrl+A全选,选中多个后可以按Del键删除<br>2.双击删除指定英雄<br>"
                       "3.点击英雄左上方的灯泡可以暂时不点它"));
}

TEST_F(MainToolbarTest, TheBrowserEmptiedByAFilterShowsEveryChampionWhenOpenedAgain)
{
    click("bt_yx");
    QRadioButton& fiveCoins = radio(QStringLiteral("5金币"));
    QTest::mouseClick(&fiveCoins, Qt::LeftButton);
    ASSERT_EQ(table(browser(), "tabHero").rowCount(), 0);

    click("bt_yx");
    click("bt_yx");
    EXPECT_EQ(table(browser(), "tabHero").rowCount(), 2);
    EXPECT_EQ(state.browser.heroItems.size(), state.data.catalogue.chess.size());
    EXPECT_TRUE(fiveCoins.isChecked());
}

TEST_F(MainToolbarTest, TheBrowserIsNotRefilledWhenItHasRows)
{
    click("bt_yx");
    QTest::mouseClick(&radio(QStringLiteral("2金币")), Qt::LeftButton);
    ASSERT_EQ(state.browser.heroItems.size(), 1u);

    click("bt_yx");
    click("bt_yx");
    EXPECT_EQ(state.browser.heroItems.size(), 1u);
    EXPECT_EQ(table(browser(), "tabHero").rowCount(), 1);
}

TEST_F(MainToolbarTest, TheLineupListFetchesItsGuidesAtTheFirstOpeningOnly)
{
    std::atomic<int> fetchesWhileDisabled{0};
    QPushButton* lineupButton = &button("bt_gfzr");
    // The guides come in the background; the button stays disabled until all are in.
    m_mirror.setRequestObserver([&](const MirrorRequest&) {
        if (!lineupButton->isEnabled())
            ++fetchesWhileDisabled;
    });

    press("bt_gfzr");
    EXPECT_EQ(table(lineupList(), "tabZhengR").rowCount(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lineupButton->isEnabled(); }, 10000));
    EXPECT_EQ(m_mirror.requests().size(), 2u);
    EXPECT_EQ(fetchesWhileDisabled.load(), 2);

    m_mirror.clearRequests();
    click("bt_gfzr");
    click("bt_gfzr");
    EXPECT_TRUE(lineupList().isVisible());
    EXPECT_TRUE(lineupButton->isEnabled());
    EXPECT_EQ(table(lineupList(), "tabZhengR").rowCount(), 2);
    EXPECT_TRUE(m_mirror.requests().empty());
    m_mirror.setRequestObserver({});
}

TEST_F(MainToolbarTest, ItsButtonsAreBoldItTakesNoFocusAndEscapeLeavesItShown)
{
    QMainWindow& toolbar = *state.windows.mainWindow;
    QPushButton& first = button("bt_zdlb");
    first.ensurePolished();
    EXPECT_EQ(first.font().weight(), QFont::Bold);
    EXPECT_TRUE(toolbar.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(toolbar.windowType(), Qt::Window); // not a tool window: it has the task-bar entry
    EXPECT_TRUE(toolbar.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(toolbar.testAttribute(Qt::WA_AlwaysShowToolTips)); // the tooltip of bt_zdlb
    QTest::keyClick(&toolbar, Qt::Key_Escape);
    QTest::keyClick(&first, Qt::Key_Escape);
    EXPECT_TRUE(toolbar.isVisible());
}

TEST_F(MainToolbarTest, TheOverlayAnswersClicksWhileTheGuidesLoad)
{
    MirrorFault held;
    held.held = true;
    for (const char* id : {"101", "102"})
        m_mirror.setFault(std::string("/act/a2016Activity/data/ProdDetail_66_") + id + ".js", held);
    QPushButton* lineupButton = &button("bt_gfzr");

    press("bt_gfzr");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_mirror.heldCount() == 1; }, 10000));
    EXPECT_FALSE(lineupButton->isEnabled());
    EXPECT_TRUE(lineupList().isVisible());

    // Meanwhile the other buttons work, each at once.
    click("bt_zb");
    EXPECT_TRUE(itemGrid().isVisible());
    EXPECT_FALSE(lineupList().isVisible());
    EXPECT_TRUE(button("bt_zb").isEnabled());
    click("bt_zdlb");
    EXPECT_FALSE(state.windows.zdlistForm->isVisible());
    EXPECT_FALSE(lineupButton->isEnabled());
    // A click on the disabled button does nothing.
    press("bt_gfzr");
    EXPECT_FALSE(lineupList().isVisible());

    m_mirror.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lineupButton->isEnabled(); }, 10000));
    EXPECT_EQ(m_mirror.requests().size(), 2u);
    EXPECT_EQ(state.guides.strategyS.size(), 2u);
    click("bt_gfzr");
    EXPECT_TRUE(lineupList().isVisible());
    EXPECT_EQ(m_mirror.requests().size(), 2u);
}

TEST_F(MainToolbarTest, EveryClickWritesItsLineAndLeavesTheButtonEnabled)
{
    const std::vector<std::pair<const char*, std::string>> buttons = {
        {"bt_ds", "单击了 打赏"}, {"bt_yx", "单击了 英雄"}, {"bt_zb", "单击了 装备"}, {"bt_zdlb", "单击了 自动列表"}};
    for (const auto& [name, line] : buttons) {
        LogCapture log;
        click(name);
        EXPECT_EQ(log.lines(), Names{line});
        EXPECT_TRUE(button(name).isEnabled());
    }
}

TEST_F(MainToolbarTest, TheDonateButtonChangesNothing)
{
    click("bt_zb");
    const QPoint gridAt = itemGrid().pos();
    click("bt_ds");
    expectOnlyOpen(itemGrid(), gridAt.y());
    EXPECT_TRUE(strip().isVisible());
}

TEST_F(MainToolbarTest, ADoubleClickInTheOpenBrowserPutsTheChampionOnTheStrip)
{
    click("bt_yx");
    QTableWidget& cards = table(browser(), "tabHero");
    ASSERT_NE(cards.cellWidget(0, 2), nullptr);
    QWidget* card = &namedChild<QLabel>(*cards.cellWidget(0, 2));
    // What the window system delivers for a double-click: a click, then the double-click.
    QTest::mouseClick(card, Qt::LeftButton);
    QTest::mouseDClick(card, Qt::LeftButton);

    EXPECT_EQ(m_engine->chessCopy(), Names{"劫"});
    QTableWidget& stripTable = table(strip(), "tabZDlist");
    ASSERT_EQ(stripTable.columnCount(), 1);
    ASSERT_NE(stripTable.cellWidget(0, 0), nullptr);
    EXPECT_TRUE(namedChild<QCheckBox>(*stripTable.cellWidget(0, 0), "qkBts").isChecked());
}

} // namespace
