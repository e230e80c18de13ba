// zandrel-screenshots: starts the overlay's windows the way the program does, on the sample mirror
// served in-process, plays a fixed sequence of clicks and writes one PNG of the whole screen after
// each step, so that anyone can see what the overlay looks like: start; browser filtered; item grid;
// strip with three champions, one set aside; lineup list filled; a row clicked (early transition
// with item analysis below it); each panel button of the strategy toolbar in turn; confirm-auto;
// the champion tooltip of a lineup card; the item tooltip of the grid; the strip with twelve
// champions and its scroll bar; the browser scrolled to its last row; the lineup list with both
// panels of a row; the main toolbar's tooltip; the overlay's menu.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" zandrel-screenshots OUT_DIR [SCALE]
//
// SCALE is the [ui] scale setting (1 when left out); the screen's own scale follows its DPI.
//
// It works in a fresh copy of the build tree's program directory; the shop watcher does not run.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/platform.h"
#include "gamedata/lookups.h"
#include "gamedata/http_client.h"
#include "shell/build_windows.h"
#include "shell/game_data_startup.h"
#include "shell/overlay_handling.h"
#include "shell/settings.h"
#include "shell/screen_scale.h"
#include "shell/shell_state.h"
#include "views/auto_list_strip.h"
#include "views/looks.h"

#include "mirror_server.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

template <class Widget>
Widget& find(QWidget& window, const char* objectName)
{
    auto* found = window.findChild<Widget*>(QString::fromLatin1(objectName));
    if (!found)
        throw std::runtime_error(std::string("no widget named ") + objectName);
    return *found;
}

void click(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton);
}

// What the window system delivers for a double-click: a click, then the double-click.
void doubleClick(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton);
    QTest::mouseDClick(&widget, Qt::LeftButton);
}

// The first radio of a filter row that is not "全部".
QRadioButton& firstFilter(QGroupBox& row)
{
    for (QRadioButton* radio : row.findChildren<QRadioButton*>())
        if (radio->text() != QStringLiteral("全部"))
            return *radio;
    throw std::runtime_error("the filter row " + row.objectName().toStdString() + " has only 全部");
}

QRadioButton& allOf(QGroupBox& row)
{
    for (QRadioButton* radio : row.findChildren<QRadioButton*>())
        if (radio->text() == QStringLiteral("全部"))
            return *radio;
    throw std::runtime_error("the filter row " + row.objectName().toStdString() + " has no 全部");
}

// One line per visible window, sorted: its object name (the item grid has none, its class names
// it), position and size, so that sizes and positions can be checked exactly.
std::vector<std::string> visibleWindows()
{
    std::vector<std::string> lines;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const QString title = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                             : window->objectName();
        const QRect frame = window->frameGeometry();
        lines.push_back(QStringLiteral("%1 at %2,%3 size %4x%5")
                            .arg(title)
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .toStdString());
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Writes the whole screen, once the windows have had the time to paint, and lists the visible
// windows under the file name.
class Screenshots {
public:
    explicit Screenshots(fs::path folder) : m_folder(std::move(folder)) {}

    void take(const std::string& name)
    {
        QTest::qWait(400);
        const fs::path file = m_folder / (name + ".png");
        if (!QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file.string())))
            throw std::runtime_error("cannot write " + file.string());
        std::printf("%s\n", file.string().c_str());
        for (const std::string& line : visibleWindows())
            std::printf("  %s\n", line.c_str());
    }

private:
    fs::path m_folder;
};

// A click on the row as the user makes it: on a cell of the table's viewport.
void clickRow(QTableWidget& table, int row)
{
    const QRect cell = table.visualRect(table.model()->index(row, 1));
    if (!cell.isValid())
        throw std::runtime_error("the lineup list has no row " + std::to_string(row));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
}

void playOverlayFirstHalf(ShellState& state, Screenshots& shots)
{
    QMainWindow& toolbar = *state.windows.mainWindow;
    QDialog& browser = *state.windows.heroForm;
    shots.take("01-start");

    click(find<QPushButton>(toolbar, "bt_yx"));
    click(firstFilter(find<QGroupBox>(browser, "groupBox_job")));
    shots.take("02-browser-filtered-by-class");

    click(find<QPushButton>(toolbar, "bt_zb"));
    shots.take("03-item-grid");

    click(find<QPushButton>(toolbar, "bt_yx"));
    click(allOf(find<QGroupBox>(browser, "groupBox_job")));
    QTableWidget& cards = find<QTableWidget>(browser, "tabHero");
    for (int column : {0, 1, 2})
        doubleClick(*cards.cellWidget(0, column)->findChild<QLabel*>());
    click(find<QPushButton>(toolbar, "bt_yx"));
    QTableWidget& strip = find<QTableWidget>(*state.windows.zdlistForm, "tabZDlist");
    click(find<QCheckBox>(*strip.cellWidget(0, 1), "qkBts"));
    shots.take("04-strip-three-champions-one-set-aside");
}

void playGuides(ShellState& state, Screenshots& shots)
{
    QPushButton& lineups = find<QPushButton>(*state.windows.mainWindow, "bt_gfzr");
    click(lineups);
    // The guides come in the background; the button is enabled again once the last is in.
    if (!QTest::qWaitFor([&lineups] { return lineups.isEnabled(); }, 30000))
        throw std::runtime_error("the lineup list's guides never all came in");
    shots.take("05-lineup-list");

    clickRow(find<QTableWidget>(*state.windows.squadList, "tabZhengR"), 0);
    shots.take("06-row-clicked-early-transition-and-item-analysis");

    QDialog& strategy = *state.windows.straForm;
    // The early-transition panel is open, so its button closes it and the item analysis moves up.
    click(find<QPushButton>(strategy, "bt_zqgd"));
    shots.take("07-early-transition-button-closes-it");
    click(find<QPushButton>(strategy, "bt_spjz"));
    shots.take("08-rhythm-and-counters");
    click(find<QPushButton>(strategy, "bt_zbfx"));
    shots.take("09-item-analysis");
    click(find<QPushButton>(strategy, "bt_zrzw"));
    shots.take("10-positioning");
    click(find<QPushButton>(strategy, "bt_qrzd"));
    shots.take("11-confirm-auto");
}

// The tooltip that the pointer resting on the widget shows.
void showTooltip(QWidget& widget)
{
    QToolTip::showText(widget.mapToGlobal(widget.rect().center()), widget.toolTip(), &widget);
}

void playTooltipsAndTheFullStrip(ShellState& state, Screenshots& shots)
{
    QTableWidget& lineups = find<QTableWidget>(*state.windows.squadList, "tabZhengR");
    QWidget* member = lineups.cellWidget(0, 2);
    if (!member)
        throw std::runtime_error("the first lineup has no member card");
    for (QLabel* label : member->findChildren<QLabel*>())
        if (!label->toolTip().isEmpty())
            showTooltip(*label);
    shots.take("12-champion-tooltip-of-a-lineup-card");

    click(find<QPushButton>(*state.windows.mainWindow, "bt_zb"));
    showTooltip(find<QLabel>(*state.windows.equipForm, "tp_zb"));
    shots.take("13-item-tooltip");
    click(find<QPushButton>(*state.windows.mainWindow, "bt_zb"));

    std::vector<std::string> names;
    for (const ChessRecord& chess : state.data.catalogue.chess)
        if (names.size() < 12)
            names.emplace_back(chess.displayName());
    state.atpc->setChess(names);
    zdlistLoading(*state.windows.zdlistForm, names);
    shots.take("14-strip-twelve-champions");

    // The browser's last rows get their cards as they come into sight.
    click(find<QPushButton>(*state.windows.mainWindow, "bt_yx"));
    find<QTableWidget>(*state.windows.heroForm, "tabHero")
        .verticalScrollBar()
        ->triggerAction(QAbstractSlider::SliderToMaximum);
    shots.take("15-browser-scrolled-to-the-end");
}

// The lineup list with a selected row and both of its panels, as a player keeps them during a
// game; then the main toolbar's tooltip over it.
void playBothPanelsAndTheToolbarsTooltip(ShellState& state, Screenshots& shots)
{
    click(find<QPushButton>(*state.windows.mainWindow, "bt_gfzr"));
    clickRow(find<QTableWidget>(*state.windows.squadList, "tabZhengR"), 1);
    shots.take("16-lineup-list-with-both-panels");
    showTooltip(*state.windows.mainWindow);
    shots.take("17-main-toolbar-tooltip");
}

// A fresh program directory: the interface pictures and the dictionary of the build tree.
void copyProgramDirectory(const fs::path& to)
{
    fs::copy(fs::path(ZANDREL_APPDIR) / "data", to / "data", fs::copy_options::recursive);
    fs::copy_file(fs::path(ZANDREL_APPDIR) / "1920.txt", to / "1920.txt");
}

// The one menu of the overlay, opened by a right-click on the main toolbar, its opacity list open.
void playOverlayMenu(ShellState& state, Screenshots& shots)
{
    const Settings settings;
    const OverlayHandling handling(state, settings);
    QWidget& button = find<QPushButton>(*state.windows.mainWindow, "bt_zb");
    const QPoint at(button.width() / 2, button.height() / 2);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, button.mapToGlobal(at));
    QApplication::sendEvent(&button, &rightClick);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        throw std::runtime_error("the right-click opened no menu");
    QTest::qWait(200);
    for (QAction* action : menu->actions())
        if (action->menu() && action->menu()->objectName() == QStringLiteral("menuOpacity"))
            menu->setActiveAction(action);
    QTest::qWait(200);
    if (QMenu* opacity = menu->findChild<QMenu*>(QStringLiteral("menuOpacity")))
        opacity->popup(menu->mapToGlobal(menu->actionGeometry(menu->activeAction()).topRight()));
    shots.take("18-overlay-menu");
    while (QApplication::activePopupWidget())
        QApplication::activePopupWidget()->close();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: zandrel-screenshots OUT_DIR [SCALE]   (under a 1920x1080 X screen)\n");
        return 2;
    }
    const double scale = argc == 3 ? std::atof(argv[2]) : 1.0;
    const fs::path out = fs::absolute(argv[1]);

    try {
        fs::create_directories(out);
        QTemporaryDir programDir;
        if (!programDir.isValid())
            throw std::runtime_error("cannot make a temporary directory");
        copyProgramDirectory(programDir.path().toStdString());
        fs::current_path(programDir.path().toStdString());

        MirrorServer mirror(ZANDREL_SAMPLE_DIR);
        mirror.start();

        // Made first so that it outlives every window; the engine outlives the windows of the state.
        const ScaledApplication started = startScaledApplication(argc, argv, scale);
        QApplication& app = *started.app;
        look::substituteFontFamily();
        Platform platform = createPlatform({});
        std::unique_ptr<AutoOPlayingChess> engine;
        ShellState state;
        state.app = &app;
        const std::unique_ptr<HttpClient> http = createCurlHttpClient();
        createCacheDirectories();
        loadGameData(state, *http, mirror.baseUrl(), mirror.baseUrl());
        buildWindows(
            state,
            [&]() -> AutoOPlayingChess& {
                engine = std::make_unique<AutoOPlayingChess>(*platform.host, *platform.clock, *platform.warningBox);
                return *engine;
            },
            ShopWatcher::Off);

        Screenshots shots(out);
        playOverlayFirstHalf(state, shots);
        playGuides(state, shots);
        playTooltipsAndTheFullStrip(state, shots);
        playBothPanelsAndTheToolbarsTooltip(state, shots);
        playOverlayMenu(state, shots);
        // Leave the program directory before it is removed.
        fs::current_path(out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zandrel-screenshots: %s\n", error.what());
        return 1;
    }
    return 0;
}
