// The whole overlay on screens of several sizes at 100 %, 125 %, 150 % and 200 % and with [ui]
// scale: every size and position stays the same in logical pixels, the screen shows it that much
// larger (as far as the screen has room), every window is wholly on the screen and off the others,
// and no label or button is squeezed below what its text needs. The program's windows on the
// sample mirror, every window and guide panel opened in turn.
//
// One program per screen and scale: Qt fixes its scale when the application is made. CTest runs it
// with ZANDREL_TEST_SCREEN (the size of an X screen the program starts for itself, WIDTHxHEIGHT),
// QT_FONT_DPI (the screen's DPI, as the desktop reports it) and ZANDREL_TEST_UI_SCALE (the [ui]
// scale setting).

#include "autobuy/steady_clock.h"
#include "gamedata/http_client.h"
#include "shell/build_windows.h"
#include "shell/game_data_startup.h"
#include "shell/screen_scale.h"
#include "gamedata/paths.h"
#include "views/champion_card.h"
#include "views/pixmap_cache.h"
#include "views/lineup_list.h"

#include "mirror_server.h"
#include "own_desktop.h"
#include "simulated_engine.h"
#include "working_directory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <clocale>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The [ui] scale in force, as start-up settled it for this screen.
double heldScale = 1;

double uiScale()
{
    const QByteArray text = qgetenv("ZANDREL_TEST_UI_SCALE");
    return text.isEmpty() ? 1.0 : text.toDouble();
}

double screenDpi()
{
    const QByteArray text = qgetenv("QT_FONT_DPI");
    return text.isEmpty() ? 96.0 : text.toDouble();
}

std::string nameOf(const QWidget& widget)
{
    const QWidget* window = widget.window();
    const auto name = [](const QWidget& w) {
        return w.objectName().isEmpty() ? std::string(w.metaObject()->className()) : w.objectName().toStdString();
    };
    std::string text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text().left(20).toStdString();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text().toStdString();
    return name(*window) + "/" + name(widget) + " '" + text + "'";
}

// Every shown label and button with a text, in every shown window, that is smaller than its size
// hint: for a label that wraps its words, lower than its text needs at its width.
std::vector<std::string> squeezedWidgets()
{
    std::vector<std::string> squeezed;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(widget);
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            // Pictures are drawn scaled into their boxes; only text can be cut.
            const bool text = (label && !label->text().isEmpty()) || (button && !button->text().isEmpty());
            if (!widget->isVisible() || !text)
                continue;
            const QSize hint = widget->sizeHint();
            const bool fits = label && label->wordWrap()
                                  ? widget->height() >= widget->heightForWidth(widget->width())
                                  : widget->width() >= hint.width() && widget->height() >= hint.height();
            if (!fits)
                squeezed.push_back(nameOf(*widget) + " is " + std::to_string(widget->width()) + "x" +
                                   std::to_string(widget->height()) + ", needs " + std::to_string(hint.width()) + "x" +
                                   std::to_string(hint.height()));
        }
    }
    return squeezed;
}

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Every shown top-level window.
std::vector<QWidget*> shownWindows()
{
    std::vector<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            shown.push_back(window);
    return shown;
}

std::string describe(const QWidget& window)
{
    const QRect r = window.frameGeometry();
    return window.objectName().toStdString() + " " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height());
}

// Every shown window that is not wholly on the screen.
std::vector<std::string> windowsOffTheScreen()
{
    std::vector<std::string> off;
    for (const QWidget* window : shownWindows())
        if (!screenArea().contains(window->frameGeometry()))
            off.push_back(describe(*window));
    return off;
}

// Every two shown windows that lie over one another, but for the lowest 18 pixels of the strip
// that a window under it covers.
std::vector<std::string> overlappingWindows(const QWidget& strip)
{
    std::vector<std::string> found;
    const std::vector<QWidget*> shown = shownWindows();
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            QRect a = shown[i]->frameGeometry();
            QRect b = shown[j]->frameGeometry();
            if (shown[i] == &strip)
                a.setBottom(a.bottom() - 18);
            if (shown[j] == &strip)
                b.setBottom(b.bottom() - 18);
            if (a.intersects(b))
                found.push_back(describe(*shown[i]) + " over " + describe(*shown[j]));
        }
    return found;
}

// The game's list of players at the screen's right edge (1770-1915 x 170-800 on 1920x1080, the
// same share of any screen), in the overlay's logical pixels.
QRect playerList()
{
    const QRect screen = screenArea();
    const double x = screen.width() / 1920.0;
    const double y = screen.height() / 1080.0;
    return QRect(QPoint(qRound(1770 * x), qRound(170 * y)), QPoint(qRound(1915 * x), qRound(800 * y)));
}

class OverlayScale : public testing::Test {
protected:
    OverlayScale(PanelSide panels = PanelSide::Right) : m_cwd(m_dir.path()), m_mirror(ZANDREL_SAMPLE_DIR)
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        fs::copy(fs::path(ZANDREL_APPDIR) / "data", m_dir.path() / "data", fs::copy_options::recursive);
        m_mirror.start();
        m_http = createCurlHttpClient();
        state.app = qApp;
        state.layout.panels = panels;
        createCacheDirectories();
        loadGameData(state, *m_http, m_mirror.baseUrl(), m_mirror.baseUrl());
        buildWindows(
            state, [this]() -> AutoOPlayingChess& { return *m_engine.get(); }, ShopWatcher::Off);
        QTest::qWait(50);
    }

    // Nothing squeezed, every window on the screen and none over another.
    void expectLaidOut(const std::string& step)
    {
        expectNothingSqueezed(step);
        EXPECT_TRUE(windowsOffTheScreen().empty()) << step << ":\n" << testing::PrintToString(windowsOffTheScreen());
        const std::vector<std::string> overlapping = overlappingWindows(*state.windows.zdlistForm);
        EXPECT_TRUE(overlapping.empty()) << step << " on a screen of " << screenArea().width() << "x"
                                         << screenArea().height() << ":\n"
                                         << testing::PrintToString(overlapping);
    }

    void openLineupList()
    {
        click(*state.windows.mainWindow, "bt_gfzr");
        // The guides come in the background; the button is enabled again once the last is in.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return find<QPushButton>(*state.windows.mainWindow, "bt_gfzr").isEnabled(); }, 10000));
        ASSERT_GT(find<QTableWidget>(*state.windows.squadList, "tabZhengR").rowCount(), 0);
    }

    template <class Widget>
    Widget& find(QWidget& window, const char* objectName)
    {
        auto* found = window.findChild<Widget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return *found;
    }

    void click(QWidget& window, const char* button)
    {
        QTest::mouseClick(&find<QPushButton>(window, button), Qt::LeftButton);
    }

    void expectNothingSqueezed(const std::string& step)
    {
        QTest::qWait(20);
        const std::vector<std::string> squeezed = squeezedWidgets();
        EXPECT_TRUE(squeezed.empty()) << step << ":\n" << testing::PrintToString(squeezed);
    }

    TemporaryWorkingDirectory m_dir;
    WorkingDirectory m_cwd;
    MirrorServer m_mirror;
    std::unique_ptr<HttpClient> m_http;
    SteadyClock m_clock;
    SimulatedGameEngine m_engine{m_clock};
    ShellState state;
};

TEST_F(OverlayScale, TheScreenShowsLogicalPixelsEnlargedByTheScreensScaleAndTheSetting)
{
    const double expected = screenDpi() / 96 * heldScale;
    // Qt keeps the factor in a float.
    EXPECT_NEAR(state.windows.mainWindow->devicePixelRatioF(), expected, 1e-4);
    EXPECT_NEAR(QGuiApplication::primaryScreen()->devicePixelRatio(), expected, 1e-4);
    const QSize pixels = (QSizeF(screenArea().size()) * expected).toSize();
    EXPECT_EQ(screenArea().width(), qRound(pixels.width() / expected));
}

// A setting is held to what the screen can show: never a logical pixel smaller than the screen's
// (Qt would draw only a corner of each window), never an overlay larger than the screen.
TEST_F(OverlayScale, TheSettingIsHeldToWhatTheScreenHasRoomFor)
{
    const double ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    EXPECT_GE(ratio, 1.0);
    EXPECT_GE(screenArea().width(), overlayNeeds.width());
    EXPECT_GE(screenArea().height(), overlayNeeds.height());
    if (uiScale() >= 1 && screenArea().width() > overlayNeeds.width() + 20 &&
        screenArea().height() > overlayNeeds.height() + 20) {
        EXPECT_DOUBLE_EQ(heldScale, uiScale()) << "a setting the screen has room for is kept";
    }
}

TEST_F(OverlayScale, TheToolbarsKeepTheirLogicalSizeAndCorners)
{
    // 40 px tall, unless the font at hand needs taller buttons, whatever the scale.
    const int height = std::max(40, find<QPushButton>(*state.windows.mainWindow, "bt_zdlb").sizeHint().height());
    EXPECT_EQ(state.windows.mainWindow->geometry(), QRect(0, 0, 500, height));
    const int width = screenArea().width();
    // One toolbar height lower where both would not fit side by side.
    const int strategyTop = width >= 500 + 504 ? 0 : height;
    EXPECT_EQ(state.windows.straForm->geometry(), QRect(width - 504, strategyTop, 504, height));
    EXPECT_EQ(state.windows.zdlistForm->pos(), QPoint(0, height));
    EXPECT_TRUE(overlappingWindows(*state.windows.zdlistForm).empty())
        << testing::PrintToString(overlappingWindows(*state.windows.zdlistForm));
}

// The browser is wide enough for its four columns of cards and its scroll bar at every scale.
TEST_F(OverlayScale, TheBrowserShowsFourWholeColumns)
{
    click(*state.windows.mainWindow, "bt_yx");
    QTableWidget& cards = find<QTableWidget>(*state.windows.heroForm, "tabHero");
    QTest::qWait(20);
    int columns = 0;
    for (int column = 0; column < cards.columnCount(); ++column)
        columns += cards.columnWidth(column);
    EXPECT_GE(cards.viewport()->width(), columns);
    EXPECT_FALSE(cards.horizontalScrollBar()->isVisible());
    EXPECT_EQ(state.windows.heroForm->width(), 4 * 208 + 10 + 2);
}

// Start-up makes the copies of the wide pictures at the size the cards draw them on this screen,
// so the browser reads them instead of decoding and scaling the large pictures.
TEST_F(OverlayScale, TheBrowsersCardsDrawTheCopiesMadeAtTheirSize)
{
    click(*state.windows.mainWindow, "bt_yx");
    QTableWidget& cards = find<QTableWidget>(*state.windows.heroForm, "tabHero");
    ASSERT_GT(cards.rowCount(), 0);
    QLabel* picture = cards.cellWidget(0, 0)->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).value(0);
    ASSERT_NE(picture, nullptr);
    const QSize size = cardPictureSize(*picture);
    EXPECT_EQ(size, QSize(204, 102) * (screenDpi() / 96 * heldScale));
    const ChessRecord& first = *state.browser.heroItems.front();
    const QString copy = QString::fromStdString(chessWideScaledPath(first, size.width(), size.height()));
    ASSERT_TRUE(fs::exists(copy.toStdString())) << copy.toStdString();
    EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).toImage(), cachedPicture(copy).toImage());
}

TEST_F(OverlayScale, EveryWindowIsWholeOnTheScreenAndOffTheOthers)
{
    expectLaidOut("start");
    click(*state.windows.mainWindow, "bt_yx");
    expectLaidOut("champion browser");
    click(*state.windows.mainWindow, "bt_zb");
    expectLaidOut("item grid");
    click(*state.windows.mainWindow, "bt_zdlb");
    expectLaidOut("item grid without the strip");
    click(*state.windows.mainWindow, "bt_zdlb");
    click(*state.windows.mainWindow, "bt_gfzr");
    expectNothingSqueezed("lineup list while its guides come");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return find<QPushButton>(*state.windows.mainWindow, "bt_gfzr").isEnabled(); }, 10000));
    expectLaidOut("lineup list");

    for (int row : {0, 1}) {
        tablistClick(state.guides, *state.windows.straForm, row);
        expectLaidOut("early transition and item analysis of row " + std::to_string(row));
    }
    click(*state.windows.straForm, "bt_spjz");
    expectLaidOut("rhythm and counters");
    click(*state.windows.straForm, "bt_zrzw");
    expectLaidOut("positioning board");
    click(*state.windows.straForm, "bt_zbfx");
    expectLaidOut("item analysis alone");
}

// The column on the left stays clear of the game's list of players at the right edge.
class LeftPanels : public OverlayScale {
protected:
    LeftPanels() : OverlayScale(PanelSide::Left) {}
};

TEST_F(LeftPanels, NoPanelMeetsThePlayerListAndAllStayOnTheScreen)
{
    openLineupList();
    if (HasFatalFailure())
        return;
    const auto panelsShown = [&] {
        std::vector<QWidget*> shown;
        for (QDialog* panel : {state.panels.zqgdFrom.get(), state.panels.zbfxFrom.get(), state.panels.spjzFrom.get(),
                 state.panels.zrzwFrom.get()})
            if (panel && panel->isVisible())
                shown.push_back(panel);
        return shown;
    };
    const auto expectClear = [&](const std::string& step, size_t panels) {
        ASSERT_EQ(panelsShown().size(), panels) << step;
        for (QWidget* panel : panelsShown()) {
            EXPECT_FALSE(panel->frameGeometry().intersects(playerList())) << step << ": " << describe(*panel);
            EXPECT_EQ(panel->x(), screenArea().x()) << step << ": " << describe(*panel);
        }
        expectLaidOut(step);
    };
    tablistClick(state.guides, *state.windows.straForm, 0);
    expectClear("early transition and item analysis", 2);
    click(*state.windows.straForm, "bt_spjz");
    expectClear("rhythm and counters", 1);
    click(*state.windows.straForm, "bt_zrzw");
    expectClear("positioning board", 1);
    // Under the strip and the lineup list, and higher again once they are closed.
    const int under = state.windows.squadList->frameGeometry().bottom();
    EXPECT_GT(state.panels.zrzwFrom->y(), under);
    click(*state.windows.mainWindow, "bt_gfzr");
    click(*state.windows.mainWindow, "bt_zdlb");
    EXPECT_EQ(state.panels.zrzwFrom->y(), state.windows.mainWindow->frameGeometry().bottom() + 1);
    expectClear("positioning board under the toolbar alone", 1);
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray size = qgetenv("ZANDREL_TEST_SCREEN");
    // An X screen of the size ZANDREL_TEST_SCREEN names, for this process alone.
    std::optional<OwnDesktop> screen;
    if (!size.isEmpty())
        screen.emplace(size.toStdString());
    int status = 0;
    {
        const ScaledApplication app = startScaledApplication(argc, argv, uiScale());
        heldScale = app.scale;
        testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
