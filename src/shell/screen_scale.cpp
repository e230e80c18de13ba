#include "shell/screen_scale.h"

#include "common/diag.h"
#include "shell/program_start.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct ScreenSeen {
    double scale = 1;
    QSize pixels;
};

// The primary screen of the running application.
ScreenSeen primaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const double ratio = screen->devicePixelRatio();
    return {ratio, (QSizeF(screen->geometry().size()) * ratio).toSize()};
}

// Qt's own global factor, on top of the screen's; one the user set in the environment counts too.
void setGlobalFactor(double scale)
{
    bool set = false;
    const double outside = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
    qputenv("QT_SCALE_FACTOR", QByteArray::number((set && outside > 0 ? outside : 1.0) * scale));
}

} // namespace

double scaleTheScreenHolds(double wanted, double screenScale, QSize screenPixels)
{
    // In hundredths, rounded towards what still holds, so the factor's text stays short.
    const double least = std::ceil(100 / screenScale - 1e-9) / 100;
    const double most = std::floor(100 * std::min(screenPixels.width() / (overlayNeeds.width() * screenScale),
                                             screenPixels.height() / (overlayNeeds.height() * screenScale)) +
                                   1e-9) /
                        100;
    return std::max(std::min(wanted, most), least);
}

ScaledApplication startScaledApplication(int& argc, char** argv, double wanted)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // 125 % and 150 % screens are scaled by exactly that, not rounded to 100 % or 200 %.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Qt reads its global factor once, as the application is made: the application made without
    // one measures the screen, and is made again when the screen asks for another factor than 1.
    ScaledApplication started{std::make_unique<QApplication>(argc, argv), wanted};
    const ScreenSeen screen = primaryScreen();
    if (!screen.pixels.isEmpty()) {
        started.scale = scaleTheScreenHolds(wanted, screen.scale, screen.pixels);
        if (started.scale != wanted)
            diag::log("界面缩放 [ui] scale=" + QString::number(wanted).toStdString() + " 改用 " +
                      QString::number(started.scale).toStdString() + " 屏幕 " + std::to_string(screen.pixels.width()) +
                      "x" + std::to_string(screen.pixels.height()) + " " + std::to_string(qRound(screen.scale * 100)) +
                      "%");
    }
    if (started.scale != 1) {
        keepFontsForTheNextApplication();
        started.app.reset();
        setGlobalFactor(started.scale);
        started.app = std::make_unique<QApplication>(argc, argv);
    }
    return started;
}
