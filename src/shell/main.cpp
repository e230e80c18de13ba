// Zandrel: start-up in its fixed order, then the event loop. The program takes no options; the
// arguments go to the Qt application only.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/platform.h"
#include "gamedata/http_client.h"
#include "gamedata/kept_feeds.h"
#include "shell/build_windows.h"
#include "shell/game_data_startup.h"
#include "shell/global_key.h"
#include "shell/overlay_toggle.h"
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

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, ""); // the saved auto list is in the locale's encoding

    Settings settings;
    std::unique_ptr<HttpClient> http;
    ShellState state;
    try {
        settings = loadSettings();
        http = createCurlHttpClient(settings.caFile, settings.timeouts, settings.maxResponseMegabytes);
        createCacheDirectories();
        loadGameData(state, *http,
                     {settings.assetHost, settings.siteHost, settings.data, Path_feeds, settings.offlineLast});
        // Every fetch and download of the start has succeeded: these feeds are what a later start
        // without network falls back on. Written before any window, so nothing else runs meanwhile.
        keepStartupFeeds(state, settings.data);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    prepareScreenScale(settings.overlay.scale);
    QApplication app(argc, argv);
    state.app = &app;
    state.layout = {.toolbarAt = settings.overlay.toolbarAt,
                    .strategyAt = settings.overlay.strategyAt,
                    .locked = settings.overlay.locked,
                    .opacity = settings.overlay.opacity};
    // Start-up read pictures before the application existed, which fixed Qt's plugin folders to
    // those beside its own library; look again now, so the program's own folder (the JPEG plugin
    // of the Windows package) counts too.
    QCoreApplication::setLibraryPaths(QCoreApplication::libraryPaths());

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
        std::fprintf(stderr, "%s\n", error.what());
        std::fflush(stdout);
        std::_Exit(1); // the windows shown so far close with the process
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
