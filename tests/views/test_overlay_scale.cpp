// The whole overlay on screens of 100 %, 125 %, 150 % and 200 % and with [ui] scale: every size
// and position stays the same in logical pixels, the screen shows it that much larger, and no
// label or button is squeezed below what its text needs. The program's windows on the sample
// mirror, every window and guide panel opened in turn.
//
// One program per scale: Qt fixes its scale when the application is made. CTest runs it with
// QT_FONT_DPI (the screen's DPI, as the desktop reports it) and ZANDREL_TEST_UI_SCALE (the
// [ui] scale setting).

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
#include "simulated_engine.h"
#include "working_directory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
                                   std::to_string(widget->height()) + ", needs " + std::to_string(hint.width()) +
                                   "x" + std::to_string(hint.height()));
        }
    }
    return squeezed;
}

class OverlayScale : public testing::Test {
protected:
    OverlayScale() : m_cwd(m_dir.path()), m_mirror(ZANDREL_SAMPLE_DIR)
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        fs::copy(fs::path(ZANDREL_APPDIR) / "data", m_dir.path() / "data", fs::copy_options::recursive);
        m_mirror.start();
        m_http = createCurlHttpClient();
        state.app = qApp;
        createCacheDirectories();
        loadGameData(state, *m_http, m_mirror.baseUrl(), m_mirror.baseUrl());
        buildWindows(state, [this]() -> AutoOPlayingChess& { return *m_engine.get(); }, ShopWatcher::Off);
        QTest::qWait(50);
    }

    template <class Widget>
    Widget& find(QWidget& window, const char* objectName)
    {
        auto* found = window.findChild<Widget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return *found;
    }

    void click(QWidget& window, const char* button) { QTest::mouseClick(&find<QPushButton>(window, button), Qt::LeftButton); }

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
    const double expected = screenDpi() / 96 * uiScale();
    EXPECT_DOUBLE_EQ(state.windows.mainWindow->devicePixelRatioF(), expected);
    EXPECT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), expected);
    // The screen is 1920 device pixels wide.
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().width(), qRound(1920 / expected));
}

TEST_F(OverlayScale, TheToolbarsKeepTheirLogicalSizeAndCorners)
{
    // 40 px tall, unless the font at hand needs taller buttons, whatever the scale.
    const int height = std::max(40, find<QPushButton>(*state.windows.mainWindow, "bt_zdlb").sizeHint().height());
    EXPECT_EQ(state.windows.mainWindow->geometry(), QRect(0, 0, 500, height));
    const int width = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_EQ(state.windows.straForm->geometry(), QRect(width - 504, 0, 504, height));
    EXPECT_EQ(state.windows.zdlistForm->pos(), QPoint(0, height));
}

// Windows lie over one another only where the stacking rules put them (the lower windows over the
// strip's last 18 pixels): the screen of 1920 device pixels has room for both toolbars up to 150 %.
TEST_F(OverlayScale, TheToolbarsDoNotOverlapUpTo150Percent)
{
    if (QGuiApplication::primaryScreen()->devicePixelRatio() > 1.5)
        GTEST_SKIP() << "the two toolbars need more than 1920 device pixels above 150 %";
    EXPECT_FALSE(state.windows.mainWindow->frameGeometry().intersects(state.windows.straForm->frameGeometry()));
    EXPECT_FALSE(state.windows.zdlistForm->frameGeometry().intersects(state.windows.straForm->frameGeometry()));
    EXPECT_FALSE(state.windows.zdlistForm->frameGeometry().intersects(state.windows.mainWindow->frameGeometry()));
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
    EXPECT_EQ(size, QSize(204, 102) * (screenDpi() / 96 * uiScale()));
    const ChessRecord& first = *state.browser.heroItems.front();
    const QString copy = QString::fromStdString(chessWideScaledPath(first, size.width(), size.height()));
    ASSERT_TRUE(fs::exists(copy.toStdString())) << copy.toStdString();
    EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).toImage(), cachedPicture(copy).toImage());
}

TEST_F(OverlayScale, NoLabelOrButtonIsSqueezedInAnyWindow)
{
    expectNothingSqueezed("start");
    click(*state.windows.mainWindow, "bt_yx");
    expectNothingSqueezed("champion browser");
    click(*state.windows.mainWindow, "bt_zb");
    expectNothingSqueezed("item grid");
    click(*state.windows.mainWindow, "bt_gfzr");
    expectNothingSqueezed("lineup list while its guides come");
    // The guides come in the background; the button is enabled again once the last is in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QPushButton>(*state.windows.mainWindow, "bt_gfzr").isEnabled(); }, 10000));
    expectNothingSqueezed("lineup list");

    QTableWidget& rows = find<QTableWidget>(*state.windows.squadList, "tabZhengR");
    ASSERT_GT(rows.rowCount(), 0);
    tablistClick(state.guides, *state.windows.straForm, 0);
    expectNothingSqueezed("early transition and item analysis");
    click(*state.windows.straForm, "bt_spjz");
    expectNothingSqueezed("rhythm and counters");
    click(*state.windows.straForm, "bt_zrzw");
    expectNothingSqueezed("positioning board");
}

} // namespace

int main(int argc, char** argv)
{
    prepareScreenScale(uiScale());
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
