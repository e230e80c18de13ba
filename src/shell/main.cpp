// Zandrel: start-up in its fixed order, then the event loop. The program takes no options; the
// arguments go to the Qt application only.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/platform.h"
#include "gamedata/http_client.h"
#include "gamedata/kept_feeds.h"
#include "shell/build_windows.h"
#include "shell/download_progress.h"
#include "shell/game_data_startup.h"
#include "shell/global_key.h"
#include "shell/overlay_toggle.h"
#include "shell/program_start.h"
#include "shell/screen_scale.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

#include <QApplication>
#ifdef ZANDREL_BENCH_BUILD
#include <QTimer>
#endif

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// Ends a start that failed: the reason said, then the process ended without running destructors,
// so neither the windows shown so far nor Qt's own threads can hold the exit up.
[[noreturn]] void endFailedStart(const std::string& reason)
{
    std::fflush(stdout);
    reportStartupFailure(reason);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, ""); // the saved auto list is in the locale's encoding

    Settings settings;
    try {
        enterProgramFolder();
        settings = loadSettings();
    } catch (const std::exception& error) {
        endFailedStart(error.what());
    }

    // The application comes before the data, so that a first start can show its downloads in a
    // window; the screen's scale must be settled before it exists.
    prepareScreenScale(settings.overlay.scale);
    QApplication app(argc, argv);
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
        const GameDataSource source{settings.assetHost, settings.siteHost, settings.data, Path_feeds,
                                    settings.offlineLast, settings.parallel,
                                    [&progress](size_t done, size_t total) { progress.show(done, total); }};
        loadGameData(state, *http, source);
        // Every fetch and download of the start has succeeded: these feeds are what a later start
        // without network falls back on. Written before any window, so nothing else runs meanwhile.
        keepStartupFeeds(state, settings.data);
    } catch (const std::exception& error) {
        endFailedStart(error.what());
    }

    // The engine and its seams live until the process ends; nothing destroys them.
    Platform platform;
    std::unique_ptr<AutoOPlayingChess> atpc;
    try {
        buildWindows(state, [&]() -> AutoOPlayingChess& {
            platform = createPlatform({settings.scenario});
            atpc = std::make_unique<AutoOPlayingChess>(*platform.host, *platform.clock, *platform.warningBox);
            return *atpc;
        }, ShopWatcher::Start);
    } catch (const std::exception& error) {
        endFailedStart(error.what());
    }

    OverlayToggle toggle;
    const std::unique_ptr<GlobalKey> toggleKey = connectToggleKey(settings.overlay.toggleKey, toggle);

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
