// zandrel-screenshots: starts the overlay's windows the way the program does, on the sample mirror
// served in-process, plays a fixed sequence of clicks and writes one PNG of the whole screen after
// each step, so that anyone can see what the overlay looks like:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" zandrel-screenshots OUT_DIR
//
// It works in a fresh copy of the build tree's program directory; the shop watcher does not run.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/platform.h"
#include "gamedata/http_client.h"
#include "shell/build_windows.h"
#include "shell/game_data_startup.h"
#include "views/shell_state.h"

#include "mirror_server.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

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

// Writes the whole screen, once the windows have had the time to paint.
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
    }

private:
    fs::path m_folder;
};

void play(ShellState& state, Screenshots& shots)
{
    QMainWindow& toolbar = *state.mainWindow;
    QDialog& browser = *state.heroForm;
    shots.take("1-start");

    click(find<QPushButton>(toolbar, "bt_yx"));
    click(firstFilter(find<QGroupBox>(browser, "groupBox_job")));
    shots.take("2-browser-filtered-by-class");

    click(find<QPushButton>(toolbar, "bt_zb"));
    shots.take("3-item-grid");

    click(find<QPushButton>(toolbar, "bt_yx"));
    click(allOf(find<QGroupBox>(browser, "groupBox_job")));
    QTableWidget& cards = find<QTableWidget>(browser, "tabHero");
    for (int column : {0, 1, 2})
        doubleClick(*cards.cellWidget(0, column)->findChild<QLabel*>());
    click(find<QPushButton>(toolbar, "bt_yx"));
    QTableWidget& strip = find<QTableWidget>(*state.zdlistForm, "tabZDlist");
    click(find<QCheckBox>(*strip.cellWidget(0, 1), "qkBts"));
    shots.take("4-strip-three-champions-one-set-aside");
}

// A fresh program directory: the interface pictures and the dictionary of the build tree.
void copyProgramDirectory(const fs::path& to)
{
    fs::copy(fs::path(ZANDREL_APPDIR) / "data", to / "data", fs::copy_options::recursive);
    fs::copy_file(fs::path(ZANDREL_APPDIR) / "1920.txt", to / "1920.txt");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zandrel-screenshots OUT_DIR   (under a 1920x1080 X screen)\n");
        return 2;
    }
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
        QApplication app(argc, argv);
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
        play(state, shots);
        // Leave the program directory before it is removed.
        fs::current_path(out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zandrel-screenshots: %s\n", error.what());
        return 1;
    }
    return 0;
}
