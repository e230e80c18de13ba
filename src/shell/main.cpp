// Zandrel: start-up in its fixed order, then the event loop. The program takes no options; the
// arguments go to the Qt application only.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/platform.h"
#include "gamedata/http_client.h"
#include "gamedata/kept_feeds.h"
#include "shell/build_windows.h"
#include "shell/download_progress.h"
#include "shell/game_data_startup.h"
#include "shell/ini_file.h"
#include "shell/overlay_handling.h"
#include "shell/program_folder_check.h"
#include "shell/program_start.h"
#include "shell/screen_scale.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "shell/startup_messages.h"
#include "views/looks.h"

#include <QApplication>
#ifdef ZANDREL_BENCH_BUILD
#include <QTimer>
#endif

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Ends a start that failed: the reason said, then the process ended without running destructors,
// so neither the windows shown so far nor Qt's own threads can hold the exit up.
[[noreturn]] void endFailedStart(const std::exception& error)
{
    std::fflush(stdout);
    reportStartupFailure(startupFailureText(error));
    std::fflush(stderr);
    std::_Exit(1);
}

// The engine's notices of start-up, for one box; later ones are the log's alone.
class StartupNotices {
public:
    void add(const std::string& text)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_open)
            m_texts += (m_texts.empty() ? "" : "\n") + text;
    }
    // Everything said so far, one notice a line; nothing is gathered afterwards.
    std::string close()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_open = false;
        return m_texts;
    }

private:
    std::mutex m_lock;
    bool m_open = true;
    std::string m_texts;
};

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, ""); // the saved auto list is in the locale's encoding

    Settings settings;
    try {
        enterProgramFolder();
        checkProgramFolder();
        ini::removeLeftOverSaves("zandrel.ini");
        settings = loadSettings();
    } catch (const std::exception& error) {
        endFailedStart(error);
    }

    // The application comes before the data, so that a first start can show its downloads in a
    // window.
    const ScaledApplication started = startScaledApplication(argc, argv, settings.overlay.scale);
    QApplication& app = *started.app;
    look::substituteFontFamily();
    ShellState state;
    state.app = &app;
    state.layout = {.toolbarAt = settings.overlay.toolbarAt,
        .strategyAt = settings.overlay.strategyAt,
        .locked = settings.overlay.locked,
        .panels = settings.overlay.panels,
        .opacity = settings.overlay.opacity};
    std::unique_ptr<HttpClient> http;
    try {
        http = createCurlHttpClient(settings.caFile, settings.timeouts, settings.maxResponseMegabytes);
        // A first start shows its work from its first request; every start that downloads
        // pictures shows their count. The window closes before the first overlay window.
        const bool firstStart = pictureCacheIsEmpty();
        createCacheDirectories();
        DownloadProgress progress;
        if (firstStart)
            progress.showStarting();
        GameDataSource source{settings.assetHost, settings.siteHost, settings.data, Path_feeds, settings.offlineLast,
            settings.parallel, [&progress](size_t done, size_t total) { progress.show(done, total); }};
        source.cacheLockPatience = std::chrono::seconds(settings.timeouts.totalSeconds);
        source.largestKeptMegabytes = settings.maxResponseMegabytes;
        loadGameData(state, *http, source);
        // Every fetch and download of the start has succeeded: these feeds are what a later start
        // without network falls back on. Written before any window, so nothing else runs meanwhile.
        keepStartupFeeds(state, settings.data);
    } catch (const std::exception& error) {
        endFailedStart(error);
    }

    // The engine and its seams live until the process ends; nothing destroys them.
    Platform platform;
    std::unique_ptr<AutoOPlayingChess> atpc;
    const auto startupNotices = std::make_shared<StartupNotices>();
    try {
        buildWindows(
            state,
            [&]() -> AutoOPlayingChess& {
                platform = createPlatform({settings.scenario});
                atpc = std::make_unique<AutoOPlayingChess>(*platform.host, *platform.clock, *platform.warningBox);
                atpc->setShopTuning(settings.shop);
                atpc->notices().subscribe([startupNotices](const std::string& text) { startupNotices->add(text); });
                return *atpc;
            },
            ShopWatcher::Start);
    } catch (const std::exception& error) {
        endFailedStart(error);
    }
    // A program started from Explorer has no console: what auto-buy misses is shown once, and
    // the overlay runs on without it.
    if (const std::string missing = startupNotices->close(); !missing.empty())
        platform.warningBox->warn(missing, "Zandrel");

    const OverlayHandling handling(state, settings);

#ifdef ZANDREL_BENCH_BUILD
    // Only in the start-up benchmarks' build of the program: it ends as soon as its event loop runs.
    if (qEnvironmentVariableIsSet("ZANDREL_BENCH_QUIT_AT_EVENT_LOOP"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
#endif
    const int status = app.exec();
    // The shop watcher may be asleep or inside a component call: end the process without
    // running destructors, so no thread ever sees the engine or the component destroyed.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
