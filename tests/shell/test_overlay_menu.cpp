// The one menu of the overlay, on the windows of start-up: each item does what it says (the toggle,
// the lock, the opacity, the scale, click-through panels, the settings window, 退出 as 关闭), the
// same menu opens on a right-click on either toolbar and on the tray icon, and each change is
// written to zandrel.ini.

#include "shell/build_windows.h"
#include "shell/click_through.h"
#include "shell/overlay_controls.h"
#include "shell/overlay_menu.h"
#include "shell/overlay_toggle.h"
#include "shell/tray_icon.h"

#include "autobuy/auto_o_playing_chess.h"

#include "catalogue_builder.h"
#include "files.h"
#include "log_capture.h"
#include "named_child.h"
#include "simulated_engine.h"
#include "toolbar_drag_driver.h"
#include "virtual_clock.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <clocale>

namespace {

using Names = std::vector<std::string>;

// Every window of start-up over a small catalogue in a temporary working directory, and the menu
// over them as the program builds it; the shop watcher does not run.
class OverlayMenuTest : public testing::Test {
protected:
    OverlayMenuTest() : m_cwd(m_dir.path())
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        state.app = qApp;
        state.data.catalogue = oneTraitCatalogue({"阿狸", "亚索", "劫"}, {"1", "2", "3"});
    }

    void SetUp() override
    {
        buildWindows(
            state, [this]() -> AutoOPlayingChess& { return *m_engine.get(); }, ShopWatcher::Off);
        m_clickThrough = std::make_unique<ClickThrough>(state.panels, false);
        m_controls = std::make_unique<OverlayControls>(state, m_toggle, *m_clickThrough,
            RunningChoices{.scale = 1, .startedScale = 1, .autoHide = true, .toggleKey = QKeySequence("Ctrl+Shift+Z")});
        m_menu = std::make_unique<OverlayMenu>(*m_controls);
        openMenuOnRightClick(*state.windows.mainWindow, *m_menu);
        openMenuOnRightClick(*state.windows.straForm, *m_menu);
    }

    ~OverlayMenuTest() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
    }

    QAction& item(const char* objectName) const
    {
        auto* found = m_menu->findChild<QAction*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return *found;
    }

    // The entry of a choice submenu with that text, the menu refreshed as it is when it opens.
    QAction& choice(const char* submenu, const QString& text) const
    {
        m_menu->refresh();
        QMenu& menu = namedChild<QMenu>(*m_menu, submenu);
        for (QAction* action : menu.actions())
            if (action->text() == text)
                return *action;
        ADD_FAILURE() << submenu << " has no " << text.toStdString();
        return *menu.actions().front();
    }

    QStringList choices(const char* submenu) const
    {
        m_menu->refresh();
        QStringList texts;
        for (QAction* action : namedChild<QMenu>(*m_menu, submenu).actions())
            texts.push_back(action->text() + (action->isChecked() ? QStringLiteral(" *") : QString()));
        return texts;
    }

    std::string settingsFile() const { return readFile(m_dir.path() / "zandrel.ini"); }

    std::vector<QWidget*> shownWindows() const
    {
        std::vector<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
                shown.push_back(window);
        return shown;
    }

    QPushButton& button(const char* objectName) const
    {
        return namedChild<QPushButton>(*state.windows.mainWindow, objectName);
    }

    TempDir m_dir;
    WorkingDirectory m_cwd;
    VirtualClock m_clock;
    SimulatedGameEngine m_engine{m_clock};
    ShellState state;
    OverlayToggle m_toggle;
    std::unique_ptr<ClickThrough> m_clickThrough;
    std::unique_ptr<OverlayControls> m_controls;
    std::unique_ptr<OverlayMenu> m_menu;
};

TEST_F(OverlayMenuTest, ItsItemsInOrderTheToggleShowingItsKey)
{
    m_menu->refresh();
    QStringList texts;
    for (QAction* action : m_menu->actions())
        texts.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("显示/隐藏 (Ctrl+Shift+Z)"), QStringLiteral("锁定位置"),
                         QStringLiteral("透明度"), QStringLiteral("缩放"), QStringLiteral("攻略面板点击穿透"),
                         QStringLiteral("-"), QStringLiteral("设置…"), QStringLiteral("退出")}));
}

TEST_F(OverlayMenuTest, ShowHideHidesEveryShownWindowAndBringsBackExactlyThoseWithoutEndingTheProgram)
{
    QTest::mouseClick(&button("bt_zb"), Qt::LeftButton); // the item grid open beside the three of start-up
    const std::vector<QWidget*> before = shownWindows();
    ASSERT_EQ(before.size(), 4u);
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);

    item("menuShowHide").trigger();
    EXPECT_TRUE(shownWindows().empty());
    item("menuShowHide").trigger();
    EXPECT_EQ(shownWindows(), before);
    EXPECT_EQ(quitting.count(), 0);
}

TEST_F(OverlayMenuTest, LockStopsTheDragAtOnceAndUnlockLetsItMoveAgainEachWritten)
{
    QMainWindow& toolbar = *state.windows.mainWindow;
    const std::optional<QPoint> gap = gapBetweenButtons(toolbar);
    ASSERT_TRUE(gap);

    item("menuLock").trigger();
    EXPECT_TRUE(state.layout.locked);
    EXPECT_EQ(settingsFile(), "[layout]\nlock=1\n");
    dragToolbar(toolbar, *gap, {200, 300});
    EXPECT_EQ(toolbar.pos(), QPoint(0, 0));
    m_menu->refresh();
    EXPECT_TRUE(item("menuLock").isChecked());

    item("menuLock").trigger();
    EXPECT_FALSE(state.layout.locked);
    EXPECT_EQ(settingsFile(), "[layout]\nlock=0\n");
    dragToolbar(toolbar, *gap, {200, 300});
    EXPECT_EQ(toolbar.pos(), QPoint(200, 300));
    // The buttons work while locked as ever.
    item("menuLock").trigger();
    QTest::mouseClick(&button("bt_zb"), Qt::LeftButton);
    EXPECT_TRUE(state.windows.equipForm->isVisible());
}

TEST_F(OverlayMenuTest, OpacityChangesEveryShownWindowAndTheOnesOpenedLater)
{
    EXPECT_EQ(choices("menuOpacity"), (QStringList{"100 % *", "80 %", "60 %", "40 %"}));
    choice("menuOpacity", QStringLiteral("60 %")).trigger();
    for (QWidget* window : shownWindows())
        EXPECT_NEAR(window->windowOpacity(), 0.6, 1.0 / 255) << window->objectName().toStdString();
    QTest::mouseClick(&button("bt_yx"), Qt::LeftButton);
    ASSERT_TRUE(state.windows.heroForm->isVisible());
    EXPECT_NEAR(state.windows.heroForm->windowOpacity(), 0.6, 1.0 / 255);
    EXPECT_EQ(choices("menuOpacity"), (QStringList{"100 %", "80 %", "60 % *", "40 %"}));
    EXPECT_EQ(settingsFile(), "[ui]\nopacity=0.6\n");
}

TEST_F(OverlayMenuTest, AScaleIsWrittenForTheNextStartAndSaysSo)
{
    QSignalSpy restart(m_controls.get(), &OverlayControls::needsRestart);
    choice("menuScale", QStringLiteral("125 %")).trigger();
    EXPECT_EQ(settingsFile(), "[ui]\nscale=1.25\n");
    ASSERT_EQ(restart.count(), 1);
    EXPECT_EQ(restart.at(0).at(0).toString(), QStringLiteral("缩放 125%"));
    EXPECT_TRUE(choice("menuScale", QStringLiteral("125 %")).isChecked());
    // Back to the running scale: nothing waits for a restart.
    choice("menuScale", QStringLiteral("100 %")).trigger();
    EXPECT_EQ(restart.count(), 1);
    EXPECT_EQ(settingsFile(), "[ui]\nscale=1\n");
}

// The scales offered are those at which both toolbars still stand side by side on the screen
// (1920 wide): the running one, and those the toolbars' width times the scale fits in.
TEST_F(OverlayMenuTest, ScalesAtWhichTheToolbarsWouldNotFitTheScreenAreNotOffered)
{
    const struct {
        int toolbarsWidth;
        QStringList offered;
    } cases[] = {
        {960, {"100 % *", "125 %", "150 %", "175 %", "200 %"}},
        {1090, {"100 % *", "125 %", "150 %", "175 %"}},
        {1300, {"100 % *", "125 %"}},
        {2000, {"100 % *"}},
    };
    const int strategyWidth = state.windows.straForm->width();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toolbarsWidth);
        state.windows.mainWindow->setMinimumWidth(0);
        state.windows.mainWindow->resize(c.toolbarsWidth - strategyWidth, state.windows.mainWindow->height());
        ASSERT_EQ(state.windows.mainWindow->width() + strategyWidth, c.toolbarsWidth);
        EXPECT_EQ(choices("menuScale"), c.offered);
    }
}

TEST_F(OverlayMenuTest, ClickThroughLetsClicksPassOnTheOpenPanelAndOnThoseOpenedLater)
{
    const auto passesClicks = [](QWidget& panel) {
        return bool(panel.windowHandle()->flags() & Qt::WindowTransparentForInput);
    };
    state.panels.zqgdFrom = std::make_unique<QDialog>();
    state.panels.zqgdFrom->show();
    EXPECT_FALSE(passesClicks(*state.panels.zqgdFrom));

    item("menuClickThrough").trigger();
    EXPECT_TRUE(passesClicks(*state.panels.zqgdFrom));
    EXPECT_TRUE(state.panels.zqgdFrom->isVisible());
    // A panel is built anew at every opening.
    state.panels.zbfxFrom = std::make_unique<QDialog>();
    state.panels.zbfxFrom->show();
    EXPECT_TRUE(passesClicks(*state.panels.zbfxFrom));
    // The toolbars are no panels: they keep their clicks.
    EXPECT_FALSE(passesClicks(*state.windows.straForm));
    EXPECT_EQ(settingsFile(), "[ui]\nclick_through=1\n");

    item("menuClickThrough").trigger();
    EXPECT_FALSE(passesClicks(*state.panels.zqgdFrom));
    EXPECT_FALSE(passesClicks(*state.panels.zbfxFrom));
    EXPECT_EQ(settingsFile(), "[ui]\nclick_through=0\n");
}

TEST_F(OverlayMenuTest, SettingsOpensTheSettingsWindow)
{
    int opened = 0;
    m_controls->setSettingsOpener([&opened] { ++opened; });
    item("menuSettings").trigger();
    EXPECT_EQ(opened, 1);
}

// 退出 is the close button: the wanted list saved, both toolbars' places written, the button's
// log line, and the event loop ended with 0.
TEST_F(OverlayMenuTest, QuitSavesTheListAndTheLayoutAndEndsWithZeroAsCloseDoes)
{
    m_engine->setChess({"阿狸", "劫"});
    std::filesystem::create_directories(m_dir.path() / "data");
    m_dir.write("zandrel.ini", "; mine\r\n[ui]\r\nscale=1\r\n");
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    QTimer::singleShot(0, m_menu.get(), [this] { item("menuQuit").trigger(); });
    LogCapture log;
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(log.lines(), Names{"单击了 关闭"});
    EXPECT_EQ(quitting.count(), 1);
    EXPECT_EQ(readFile(m_dir.path() / "data/zdlist.ini"), "阿狸 劫 ");
    EXPECT_EQ(settingsFile(), "; mine\r\n[ui]\r\nscale=1\r\n\r\n[layout]\r\ntoolbar=0,0\r\nstrategy=" +
                                  std::to_string(state.windows.straForm->x()) + ",0\r\n");
}

// A right-click anywhere on either toolbar, its buttons included, opens the one menu at the pointer.
TEST_F(OverlayMenuTest, ARightClickOnEitherToolbarOpensTheMenu)
{
    QWidget* const places[] = {
        &button("bt_gb"), state.windows.mainWindow->centralWidget(), state.windows.straForm.get()};
    for (QWidget* place : places) {
        SCOPED_TRACE(place->objectName().toStdString());
        const QPoint at = place->mapToGlobal(QPoint(3, 3));
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3), at);
        QApplication::sendEvent(place, &click);
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_menu->isVisible(); }, 2000));
        EXPECT_LE((m_menu->pos() - at).manhattanLength(), 2);
        m_menu->hide();
    }
}

TEST_F(OverlayMenuTest, TheTrayIconCarriesTheMenuAndTheProgramsIcon)
{
    writeFile(m_dir.path() / programIconFile, readFile(std::filesystem::path(ZANDREL_APPDIR) / programIconFile));
    TrayIcon tray(*m_menu, *m_controls);
    EXPECT_EQ(tray.contextMenu(), m_menu.get());
    EXPECT_FALSE(tray.icon().isNull());
    // A click on the icon itself is the toggle.
    emit tray.activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(shownWindows().empty());
    emit tray.activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(shownWindows().empty());
}

// A file that cannot be written leaves the change in force and says so, once per change.
TEST_F(OverlayMenuTest, AChangeThatCannotBeWrittenStillTakesEffectAndSaysSo)
{
    std::filesystem::create_directories(m_dir.path() / "zandrel.ini"); // a folder in the file's place
    QSignalSpy notSaved(m_controls.get(), &OverlayControls::notSaved);
    LogCapture log;
    item("menuLock").trigger();
    EXPECT_TRUE(state.layout.locked);
    EXPECT_EQ(notSaved.count(), 1);
    const Names lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("设置保存失败 zandrel.ini")) << lines[0];
}

} // namespace
