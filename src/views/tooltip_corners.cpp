#include "views/tooltip_corners.h"

#include "views/looks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace {

QRegion roundedShape(const QSize& size)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), size), look::tooltipRadius, look::tooltipRadius);
    return QRegion(path.toFillPolygon().toPolygon());
}

// Watches every widget for Qt's tooltip window; the tooltip sets a square shape of its own at
// each resize, so the rounded one is set just after it.
class TooltipCorners final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched->isWidgetType() &&
            watched->inherits("QTipLabel")) {
            QPointer<QWidget> tip = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this,
                [tip] {
                    if (tip)
                        tip->setMask(roundedShape(tip->size()));
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void roundTooltipCorners()
{
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("tooltipCorners");
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* corners = new TooltipCorners(app);
    corners->setObjectName(name);
    app->installEventFilter(corners);
}
