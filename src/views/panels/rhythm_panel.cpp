#include "views/panels/rhythm_panel.h"

#include "views/looks.h"

#include <QLabel>
#include <QVBoxLayout>

SoPaiJieZou::SoPaiJieZou(const Strategy& guide, QWidget* parent) : GuidePanel(QStringLiteral("sopaijiezou"), parent)
{
    initshow(guide);
}

void SoPaiJieZou::initshow(const Strategy& guide)
{
    setMinimumWidth(504);
    setMaximumWidth(530);
    column()->addWidget(titleLabel(QStringLiteral("搜牌节奏")));
    column()->addWidget(docLabel(qtText(guide.d_time())));
    column()->addWidget(titleLabel(QStringLiteral("克制分析")));
    column()->addWidget(docLabel(qtText(guide.enemy_info())));
    setStyleSheet(look::guidePanel({objectName(), false, false}));
}
