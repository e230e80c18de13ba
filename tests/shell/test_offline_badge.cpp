// The "离线" badge of a start on the kept data: in the main toolbar's row before its close button,
// whole inside the toolbar, with the freshness text as its tooltip; a start on the network has none.

#include "shell/build_windows.h"
#include "shell/data_freshness.h"

#include "named_child.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct BadgeCase {
    const char* name;
    bool offline;
};

class OfflineBadgeTest : public testing::TestWithParam<BadgeCase> {
protected:
    ~OfflineBadgeTest() override { state.windows.mainWindow->hide(); }

    ShellState state;
};

TEST_P(OfflineBadgeTest, ShowsOnlyAfterAnOfflineStartWithTheFreshnessAsItsTooltip)
{
    state.data.freshness = {"10.19-2020.S4", 1767225600, GetParam().offline};
    buildMainToolbar(state);
    QMainWindow& toolbar = *state.windows.mainWindow;
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));

    auto* badge = toolbar.findChild<QLabel*>(QStringLiteral("offlineBadge"));
    if (!GetParam().offline) {
        EXPECT_EQ(badge, nullptr);
        return;
    }
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), QStringLiteral("离线"));
    EXPECT_EQ(badge->toolTip(), freshnessText(state.data.freshness));
    EXPECT_TRUE(badge->toolTip().startsWith(QStringLiteral("离线 数据: 10.19-2020.S4, ")));
    EXPECT_TRUE(badge->isVisible());
    // Between 打赏 and 关闭, and whole: no button covers it and the toolbar does not cut it.
    const QRect at = badge->geometry();
    const QRect donate = namedChild<QPushButton>(toolbar, "bt_ds").geometry();
    const QRect close = namedChild<QPushButton>(toolbar, "bt_gb").geometry();
    EXPECT_LE(donate.right(), at.left());
    EXPECT_LE(at.right(), close.left());
    EXPECT_TRUE(toolbar.centralWidget()->rect().contains(at));
    EXPECT_GE(at.width(), badge->sizeHint().width());
}

INSTANTIATE_TEST_SUITE_P(Starts, OfflineBadgeTest,
    testing::Values(BadgeCase{"Offline", true}, BadgeCase{"OnTheNetwork", false}),
    [](const testing::TestParamInfo<BadgeCase>& param) { return std::string(param.param.name); });

} // namespace
