// How long the champion browser takes to show its cards: its first opening, where the browser as
// start-up leaves it (hidden, no card built) builds the cards in sight, with the picture cache and
// with every picture read from disk (the cache cleared before each opening); the rebuild of the
// whole table on the open browser, which puts back the cards it keeps into the rows in sight; a
// click on a cost radio of the open browser, which rebuilds twice; and a scroll through the whole
// table, a row at a time, which puts the cards into the rows coming into sight. Each run ends with
// the posted events (layout requests and the like); the event loop's turn that follows, with the
// paint of the new cards, is not counted.
//
// The catalogue is the sample mirror's when it has been generated (or that of the mirror folder
// ZANDREL_BENCH_SAMPLE names, e.g. one from `zandrel-make-sample --scale 10`), else 56 made-up
// champions; the pictures are written to a temporary directory that becomes the working
// directory, with the copies at the cards' size that start-up makes beside them.

#include "gamedata/lookups.h"
#include "gamedata/paths.h"
#include "gamedata/scaled_copies.h"
#include "gamedata/split.h"
#include "shell/build_windows.h"
#include "views/champion_card.h"
#include "views/hero_browser.h"
#include "views/pixmap_cache.h"

#include "working_directory.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The "data" array of one catalogue document as records; nothing when the file is missing.
template <class Record>
std::vector<Record> readDocument(const std::filesystem::path& file)
{
    std::vector<Record> records;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return records;
    Json document = Json::parse(in);
    for (Json& element : document.at("data"))
        records.emplace_back(std::move(element));
    return records;
}

Catalogue sampleCatalogue()
{
    const char* sample = std::getenv("ZANDREL_BENCH_SAMPLE");
    const std::filesystem::path dir = sample != nullptr && *sample != '\0'
                                          ? std::filesystem::path(sample) / "images/lol/act/img/tft/js/10.19-2020.S4"
                                          : std::filesystem::path(ZANDREL_SAMPLE_CATALOGUE);
    Catalogue catalogue;
    catalogue.chess = readDocument<ChessRecord>(dir / "chess.js");
    catalogue.job = readDocument<JobRecord>(dir / "job.js");
    catalogue.race = readDocument<RaceRecord>(dir / "race.js");
    return catalogue;
}

// 56 champions over 10 classes and 12 origins, one or two of each per champion, costs 1 to 5.
Catalogue madeUpCatalogue()
{
    Catalogue catalogue;
    const auto trait = [](const char* idKey, int id) {
        const std::string text = std::to_string(id);
        return Json{{idKey, text}, {"name", "羁绊" + text}, {"introduce", "介绍" + text},
            {"alias", "trait" + text + ".png"}, {"level", Json{{"2", "效果, 小"}, {"4", "效果{大}"}}}, {"TFTID", text},
            {"imagePath", "https://example/trait" + text + ".png"}};
    };
    for (int id = 1; id <= 10; ++id)
        catalogue.job.emplace_back(trait("jobId", id));
    for (int id = 11; id <= 22; ++id)
        catalogue.race.emplace_back(trait("raceId", id));
    for (int i = 0; i < 56; ++i) {
        const std::string id = std::to_string(i + 1);
        const std::string jobs =
            std::to_string(i % 10 + 1) + (i % 3 == 0 ? "," + std::to_string((i + 4) % 10 + 1) : "");
        const std::string races =
            std::to_string(i % 12 + 11) + (i % 4 == 0 ? "," + std::to_string((i + 5) % 12 + 11) : "");
        catalogue.chess.emplace_back(Json{{"chessId", id}, {"title", "称号" + id}, {"name", id + ".png"},
            {"displayName", "英雄" + id}, {"raceIds", races}, {"jobIds", jobs}, {"price", std::to_string(i % 5 + 1)},
            {"skillName", "技能" + id}, {"skillIntroduce", "造成<font color='#FF0000'>" + id + "</font>点伤害"}});
    }
    return catalogue;
}

void writePicture(const std::string& path, QSize size, const char* format, int seed)
{
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + seed * 31) & 255, (y * 5 + seed * 17) & 255, (x ^ y) & 255));
    picture.save(QString::fromStdString(path), format);
}

// Every picture the cards open: the wide champion pictures (624 x 318, as the cache keeps them)
// and the white trait icons.
void writeCardPictures(const Catalogue& catalogue)
{
    int seed = 0;
    for (const ChessRecord& chess : catalogue.chess)
        writePicture(chessWidePicturePath(chess), QSize(624, 318), "JPG", ++seed);
    for (const JobRecord& job : catalogue.job)
        writePicture(traitIconPath(job), QSize(64, 64), "PNG", ++seed);
    for (const RaceRecord& race : catalogue.race)
        writePicture(traitIconPath(race), QSize(64, 64), "PNG", ++seed);
    const QSize copies = browserCardPictureSize();
    refreshScaledCopies(catalogue, copies.width(), copies.height());
}

// The browser as start-up builds it, over a catalogue, with its pictures in a temporary directory.
class Browser {
public:
    Browser()
    {
        state.data.catalogue = sampleCatalogue();
        m_source = state.data.catalogue.chess.empty() ? "made-up catalogue" : "sample catalogue";
        if (state.data.catalogue.chess.empty())
            state.data.catalogue = madeUpCatalogue();
        writeCardPictures(state.data.catalogue);
        buildAutoListStripWindow(state);

        buildAnew();
    }

    // A new browser as start-up leaves it (hidden, no card built), in place of the one before.
    void buildAnew()
    {
        state.windows.heroForm.reset();
        state.browser = {};
        buildHeroBrowser(state);
        settle();
    }

    // What the event loop does after a rebuild: the new cards' posted events (layout and the like).
    static void settle() { QCoreApplication::sendPostedEvents(); }

    // Opens the browser and lets the window system show it: only a window on the screen is painted,
    // and Qt keeps every widget to paint until then. The event loop then delivers what the opening
    // posted (an update for each widget of the window), as it does before the player's first click;
    // left queued, they would slow down the first rebuild, whose layout requests search the queue.
    void open()
    {
        QDialog& window = *state.windows.heroForm;
        window.show();
        for (int round = 0; round < 1000 && !window.windowHandle()->isExposed(); ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        window.repaint();
        turnTheEventLoop();
    }

    // The event loop's turn after a rebuild, before the player's next click: the new frame painted,
    // timers and the window system's events. Not counted.
    void letTheEventLoopRun(benchmark::State& run)
    {
        run.PauseTiming();
        turnTheEventLoop();
        run.ResumeTiming();
    }

    static void turnTheEventLoop()
    {
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }

    QRadioButton& radio(const char* box, int index)
    {
        return *state.windows.heroForm->findChild<QGroupBox*>(QLatin1String(box))
                    ->findChildren<QRadioButton*>()
                    .at(index);
    }

    std::string label() const
    {
        return m_source + ", " + std::to_string(state.data.catalogue.chess.size()) + " champions";
    }

    ShellState state;

private:
    TemporaryWorkingDirectory m_pictures;
    std::string m_source;
};

// Built by main before the first benchmark, after the log is silenced, so that a profile of a
// benchmark holds the rebuilds alone; main destroys it before the application.
std::unique_ptr<Browser>& builtBrowser()
{
    static std::unique_ptr<Browser> built;
    return built;
}

Browser& browser()
{
    return *builtBrowser();
}

// Argument 0: every opening reads its pictures from disk (the cache is cleared before it);
// argument 1: the pictures come from the cache.
bool cached(const benchmark::State& run)
{
    return run.range(0) == 1;
}

void BM_HeroBrowser_firstOpening(benchmark::State& run)
{
    Browser& b = browser();
    for (auto _ : run) {
        run.PauseTiming();
        b.buildAnew();
        if (!cached(run))
            clearPictureCache();
        run.ResumeTiming();
        b.state.windows.heroForm->show();
        Browser::settle();
    }
    b.state.windows.heroForm->hide();
    run.SetLabel(b.label() + (cached(run) ? ", cached" : ", from disk"));
}
BENCHMARK(BM_HeroBrowser_firstOpening)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The whole catalogue again on the open browser, whose cards are built already.
void BM_Hero_loadingList(benchmark::State& run)
{
    Browser& b = browser();
    b.open();
    const std::vector<const ChessRecord*> everyone = Hero_filter(b.state.data.catalogue.chess);
    for (auto _ : run) {
        Hero_loadingList(*b.state.windows.heroForm, everyone);
        Browser::settle();
        b.letTheEventLoopRun(run);
    }
    b.state.windows.heroForm->hide();
    run.SetLabel(b.label());
}
BENCHMARK(BM_Hero_loadingList)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// One click on a cost radio of the open browser: the handler runs for the radio losing the check
// (the whole list again) and for the one gaining it (the champions of one cost).
void BM_rb_click_radio(benchmark::State& run)
{
    Browser& b = browser();
    b.open();
    QRadioButton& all = b.radio("groupBox_price", 0);
    QRadioButton& oneCoin = b.radio("groupBox_price", 1);
    // Each click goes to the radio that is not checked, so that every click changes the check.
    int handlerRuns = 0;
    std::vector<QMetaObject::Connection> connections;
    for (QRadioButton* radio : {&all, &oneCoin})
        connections.push_back(QObject::connect(radio, &QRadioButton::toggled, [&handlerRuns] { ++handlerRuns; }));
    for (auto _ : run) {
        (oneCoin.isChecked() ? all : oneCoin).click();
        Browser::settle();
        b.letTheEventLoopRun(run);
    }
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    if (handlerRuns != 2 * int(run.iterations()))
        run.SkipWithError("a click did not run the handler twice");
    b.state.windows.heroForm->hide();
    run.SetLabel(b.label());
}
BENCHMARK(BM_rb_click_radio)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The whole catalogue scrolled through on the open browser, one row at a time from the top, as the
// player looks for a champion; every card has been built before.
void BM_HeroBrowser_scrollThrough(benchmark::State& run)
{
    Browser& b = browser();
    b.open();
    Hero_loadingList(*b.state.windows.heroForm, Hero_filter(b.state.data.catalogue.chess));
    QScrollBar& scrollBar = *b.state.windows.heroForm->findChild<QTableWidget*>()->verticalScrollBar();
    const auto scrollThrough = [&scrollBar] {
        for (int row = 0; row <= scrollBar.maximum(); ++row) {
            scrollBar.setValue(row);
            Browser::settle();
        }
    };
    scrollThrough(); // builds the cards
    for (auto _ : run) {
        run.PauseTiming();
        scrollBar.setValue(0);
        Browser::turnTheEventLoop();
        run.ResumeTiming();
        scrollThrough();
    }
    b.state.windows.heroForm->hide();
    run.SetLabel(b.label());
}
BENCHMARK(BM_HeroBrowser_scrollThrough)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

        // Every filter run writes log lines on standard output; the figures go to standard error.
#ifdef _WIN32
    const char* nowhere = "NUL";
#else
    const char* nowhere = "/dev/null";
#endif
    std::fflush(stdout);
    if (std::freopen(nowhere, "w", stdout) == nullptr)
        return 1;
    builtBrowser() = std::make_unique<Browser>();
    benchmark::ConsoleReporter figures(benchmark::ConsoleReporter::OO_None);
    figures.SetOutputStream(&std::cerr);
    figures.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&figures);
    benchmark::Shutdown();
    builtBrowser().reset();
    return 0;
}
