// What every overlay window shares in its manners and looks: it never takes the focus from the game
// (the browser's keyword box excepted) and shows its tooltips while inactive; Escape leaves the
// strategy toolbar alone and hides the browser; bold text is bold; the keyword box lets the dark
// fill through; tooltips have light text and keep their frame over a card; the scroll bars across
// are dark, the strip scrolls sideways by the wheel, and a selected browser card is not tinted.

#include "shell/build_windows.h"
#include "shell/shell_state.h"
#include "views/auto_list_strip.h"
#include "views/hero_browser.h"
#include "views/item_grid.h"
#include "views/lineup_list.h"
#include "views/panels/early_transition_panel.h"
#include "views/panels/item_analysis_panel.h"
#include "views/panels/positioning_board.h"
#include "views/panels/rhythm_panel.h"
#include "views/strategy_toolbar.h"

#include "autobuy/steady_clock.h"

#include "guide_panel_fixture.h"
#include "named_child.h"
#include "simulated_engine.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace panels_test;

const QColor darkColour(22, 26, 32);
const QColor tooltipText(231, 231, 233);

template <class Widget = QWidget>
Widget& find(QWidget& window, const char* objectName)
{
    return namedChild<Widget>(window, objectName);
}

// The tooltip Qt shows for the widget, as the pointer resting on it would show it, or nothing.
QLabel* showTooltip(QWidget& widget)
{
    QToolTip::showText(widget.mapToGlobal(widget.rect().center()), widget.toolTip(), &widget);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("qtooltip_label") && window->isVisible())
            return qobject_cast<QLabel*>(window);
    return nullptr;
}

void hideTooltip()
{
    QToolTip::showText({}, {}); // an empty text hides the tip at once
}

// The tooltip of the widget as it is drawn.
QImage tooltipPicture(QWidget& widget)
{
    QLabel* tip = showTooltip(widget);
    if (!tip)
        return {};
    const QImage picture = tip->grab().toImage();
    hideTooltip();
    return picture;
}

// Every overlay window of start-up and each guide panel, over the panels' small catalogue, with a
// real engine behind the strip.
class OverlayWindows : public testing::Test {
protected:
    OverlayWindows()
    {
        PictureFiles::get();
        state.data.catalogue = catalogue();
        state.atpc = m_engine.get();
        buildToolbarStandIn(state, {500, 40});
        buildStrategyToolbar(state);
        buildHeroBrowser(state);
        buildItemGrid(state);
        buildLineupList(state);
        buildAutoListStrip(state);
    }

    // The guide of the panels: members with items, so that each panel draws cards, and 105 of the
    // single-tier class 3, which has a trait badge.
    const Strategy m_guide =
        guide(Json{{"hero_location", Json::array({member("101", "1,1", "401"), member("105", "1,2", "401")})},
            {"early_heros", "101"}});

    std::vector<std::unique_ptr<QDialog>> panels() const
    {
        std::vector<std::unique_ptr<QDialog>> built;
        built.push_back(std::make_unique<ZhaoQiGD>(m_guide, state.data.catalogue));
        built.push_back(std::make_unique<SoPaiJieZou>(m_guide));
        built.push_back(std::make_unique<ZhuangGeiFX>(m_guide, state.data.catalogue));
        built.push_back(std::make_unique<ZhengRongZW>(m_guide, state.data.catalogue));
        return built;
    }

    QTableWidget& strip() { return find<QTableWidget>(*state.windows.zdlistForm, "tabZDlist"); }

    void fillStrip(const std::vector<std::string>& names)
    {
        state.atpc->setChess(names);
        zdlistLoading(*state.windows.zdlistForm, names);
    }

    SteadyClock m_clock;
    SimulatedGameEngine m_engine{m_clock};
    ShellState state;
};

TEST_F(OverlayWindows, NoneTakesTheFocusAndEachShowsItsTooltipsWhileInactive)
{
    std::vector<std::unique_ptr<QDialog>> guidePanels = panels();
    std::vector<QWidget*> windows = {state.windows.straForm.get(), state.windows.heroForm.get(),
        state.windows.squadList.get(), state.windows.zdlistForm.get(), state.windows.equipForm.get()};
    for (const auto& panel : guidePanels)
        windows.push_back(panel.get());
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString() + " " + window->metaObject()->className());
        EXPECT_TRUE(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_TRUE(window->testAttribute(Qt::WA_AlwaysShowToolTips));
        EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        window->show();
        QTest::qWait(20);
        EXPECT_FALSE(window->isActiveWindow());
        window->hide();
    }
}

TEST_F(OverlayWindows, AClickIntoTheKeywordBoxGivesTheBrowserTheFocusUntilItLosesIt)
{
    QDialog& browser = *state.windows.heroForm;
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    EXPECT_FALSE(browser.isActiveWindow());

    auto* keywordBox = browser.findChild<QLineEdit*>();
    ASSERT_NE(keywordBox, nullptr);
    QTest::mouseClick(keywordBox, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&browser));
    EXPECT_TRUE(keywordBox->hasFocus());
    QTest::keyClicks(keywordBox, QStringLiteral("ab"));
    EXPECT_EQ(keywordBox->text(), QStringLiteral("ab"));

    // Another window takes the focus: the browser goes back to never taking it by itself.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(browser.windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    // A click on the browser outside the keyword box leaves the focus where it is.
    QTest::mouseClick(&find(browser, "groupBox_job"), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(other.isActiveWindow());
}

TEST_F(OverlayWindows, EscapeLeavesTheStrategyToolbarShownAndHidesTheBrowser)
{
    QDialog& toolbar = *state.windows.straForm;
    toolbar.show();
    QTest::keyClick(&toolbar, Qt::Key_Escape);
    EXPECT_TRUE(toolbar.isVisible());
    // From a button, as when it has the keyboard: the key goes up to the toolbar and ends there.
    QTest::keyClick(&find<QPushButton>(toolbar, "bt_qrzd"), Qt::Key_Escape);
    EXPECT_TRUE(toolbar.isVisible());

    QDialog& browser = *state.windows.heroForm;
    browser.show();
    QTest::keyClick(&browser, Qt::Key_Escape);
    EXPECT_FALSE(browser.isVisible());

    // The other windows are dialogs that Escape hides, as before.
    for (QDialog* window : std::initializer_list<QDialog*>{
             state.windows.squadList.get(), state.windows.zdlistForm.get(), state.windows.equipForm.get()}) {
        window->show();
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

struct BoldWidget {
    const char* name;
    std::function<QWidget&()> widget;
};

TEST_F(OverlayWindows, EveryBoldTextIsDrawnBold)
{
    QDialog& toolbar = *state.windows.straForm;
    QDialog& browser = *state.windows.heroForm;
    ZhuangGeiFX panel(m_guide, state.data.catalogue); // the one panel with JB labels
    const BoldWidget cases[] = {
        {"strategy toolbar button", [&]() -> QWidget& { return find(toolbar, "bt_zqgd"); }},
        {"browser group box", [&]() -> QWidget& { return find(browser, "groupBox_job"); }},
        {"browser radio", [&]() -> QWidget& { return namedChild<QRadioButton>(browser); }},
        {"keyword box", [&]() -> QWidget& { return namedChild<QLineEdit>(browser); }},
        {"search button", [&]() -> QWidget& { return namedChild<QPushButton>(browser); }},
        {"panel Title", [&]() -> QWidget& { return find(panel, "Title"); }},
        {"panel Doc", [&]() -> QWidget& { return find(panel, "Doc"); }},
        {"panel JB", [&]() -> QWidget& { return find(panel, "JB"); }},
    };
    for (const BoldWidget& c : cases) {
        QWidget& widget = c.widget();
        widget.ensurePolished();
        EXPECT_EQ(widget.font().weight(), QFont::Bold) << c.name; // 75
    }
}

TEST_F(OverlayWindows, TheKeywordBoxShowsTheDarkFillOfItsRow)
{
    QDialog& browser = *state.windows.heroForm;
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    auto* keywordBox = &namedChild<QLineEdit>(browser);
    auto& row = find<QGroupBox>(browser, "groupBox_price");
    const QImage picture = row.grab().toImage();
    const QPoint inBox = keywordBox->mapTo(&row, keywordBox->rect().center());
    const QPoint besideBox = keywordBox->mapTo(&row, QPoint(keywordBox->width() / 2, -3));
    EXPECT_EQ(QColor(picture.pixel(inBox)).name(), QColor(picture.pixel(besideBox)).name());
    EXPECT_NE(QColor(picture.pixel(inBox)), QColor(Qt::white));
}

TEST_F(OverlayWindows, TheItemTooltipAndTheCardTooltipsHaveLightText)
{
    std::vector<std::unique_ptr<QDialog>> guidePanels = panels();
    fillStrip({"Alpha"});
    std::vector<QWidget*> carriers = {
        &find(*state.windows.equipForm, "tp_zb"), &find(strip(), "tp_qlb"), &find(*guidePanels[0], "tp_zqgd")};
    for (QWidget* carrier : carriers) {
        carrier->window()->show();
        QLabel* tip = showTooltip(*carrier);
        ASSERT_NE(tip, nullptr) << carrier->objectName().toStdString();
        tip->ensurePolished();
        EXPECT_EQ(tip->palette().color(QPalette::WindowText), tooltipText) << carrier->objectName().toStdString();
        EXPECT_EQ(tip->palette().color(QPalette::Window), darkColour) << carrier->objectName().toStdString();
        hideTooltip();
    }
}

// The strip's card names its own rule; every other card's tooltip must look just like its tooltip.
TEST_F(OverlayWindows, ACardsTooltipKeepsTheTooltipFrameOfItsWindow)
{
    fillStrip({"Alpha"});
    state.windows.zdlistForm->show();
    const QImage reference = tooltipPicture(find(strip(), "tp_qlb"));
    ASSERT_FALSE(reference.isNull());

    std::vector<std::unique_ptr<QDialog>> guidePanels = panels();
    const auto alphaCard = [](QWidget& window) -> QWidget& {
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->toolTip().contains(QStringLiteral("Alpha")) && label->toolTip().contains(QStringLiteral("<h2")))
                return *label;
        throw std::runtime_error("no card of Alpha in " + window.objectName().toStdString());
    };
    for (QDialog* window : std::initializer_list<QDialog*>{
             guidePanels[0].get(), guidePanels[2].get(), guidePanels[3].get(), state.windows.heroForm.get()}) {
        window->show();
        const QImage picture = tooltipPicture(alphaCard(*window));
        EXPECT_EQ(picture, reference) << window->objectName().toStdString();
        window->hide();
    }
}

TEST_F(OverlayWindows, TheStripScrollsSidewaysByTheWheelOnADarkBar)
{
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back(i % 2 ? "Alpha" : "Bravo");
    fillStrip(names);
    QDialog& window = *state.windows.zdlistForm;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The cards stay whole above the part that the lower windows cover.
    EXPECT_GE(strip().viewport()->height(), 52);

    QScrollBar& across = *strip().horizontalScrollBar();
    ASSERT_TRUE(across.isVisible());
    EXPECT_GT(across.maximum(), 0);
    const QImage bar = across.grab().toImage();
    const QColor inBar(bar.pixel(bar.width() - 12, bar.height() / 2)); // right of the handle
    EXPECT_EQ(inBar, QColor(Qt::black));

    QWheelEvent down(QPointF(10, 10), QPointF(strip().viewport()->mapToGlobal(QPoint(10, 10))), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip().viewport(), &down);
    EXPECT_GT(across.value(), 0);
}

TEST_F(OverlayWindows, ASelectedBrowserCardIsNotTinted)
{
    QDialog& browser = *state.windows.heroForm;
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    QTableWidget& cards = find<QTableWidget>(browser, "tabHero");
    const QRect cell = cards.visualRect(cards.model()->index(0, 0));
    const QPoint corner = cell.bottomRight() - QPoint(2, 2);
    const QImage before = cards.viewport()->grab().toImage();
    cards.setCurrentCell(0, 0);
    ASSERT_TRUE(cards.selectionModel()->isSelected(cards.model()->index(0, 0)));
    const QImage after = cards.viewport()->grab().toImage();
    EXPECT_EQ(QColor(after.pixel(corner)).name(), QColor(before.pixel(corner)).name());
}

} // namespace
