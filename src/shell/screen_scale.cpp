#include "shell/screen_scale.h"

#include "common/diag.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct ScreenSeen {
    double scale = 1;
    QSize pixels;
};

// The primary screen as an application without the setting sees it.
ScreenSeen primaryScreen()
{
    int argc = 1;
    char name[] = "zandrel";
    char* argv[] = {name, nullptr};
    const QGuiApplication probe(argc, argv);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const double ratio = screen->devicePixelRatio();
    return {ratio, (QSizeF(screen->geometry().size()) * ratio).toSize()};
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

double prepareScreenScale(double scale)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // 125 % and 150 % screens are scaled by exactly that, not rounded to 100 % or 200 %.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    if (scale == 1)
        return 1;
    const ScreenSeen screen = primaryScreen();
    if (!screen.pixels.isEmpty()) {
        const double held = scaleTheScreenHolds(scale, screen.scale, screen.pixels);
        if (held != scale)
            diag::log("界面缩放 [ui] scale=" + QString::number(scale).toStdString() + " 改用 " +
                      QString::number(held).toStdString() + " 屏幕 " + std::to_string(screen.pixels.width()) + "x" +
                      std::to_string(screen.pixels.height()) + " " + std::to_string(qRound(screen.scale * 100)) + "%");
        scale = held;
    }
    if (scale == 1)
        return 1;
    // Qt's own global factor, on top of the screen's; one the user set in the environment counts too.
    bool set = false;
    const double outside = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
    qputenv("QT_SCALE_FACTOR", QByteArray::number((set && outside > 0 ? outside : 1.0) * scale));
    return scale;
}
