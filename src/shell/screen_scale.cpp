#include "shell/screen_scale.h"

#include <QGuiApplication>

void prepareScreenScale(double scale)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // 125 % and 150 % screens are scaled by exactly that, not rounded to 100 % or 200 %.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    if (scale == 1)
        return;
    // Qt's own global factor, on top of the screen's; one the user set in the environment counts too.
    bool set = false;
    const double outside = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
    qputenv("QT_SCALE_FACTOR", QByteArray::number((set && outside > 0 ? outside : 1.0) * scale));
}
