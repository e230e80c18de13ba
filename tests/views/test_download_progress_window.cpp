// The picture download's progress window: on top, never taking the focus, the count it shows, the
// program's name before the count is known, and its place centred on the screen at every text.

#include "shell/download_progress.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

QWidget* downloadProgressWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("downloadProgress") && !window->isHidden())
            return window;
    return nullptr;
}

// The offscreen platform activates every window it shows, so the focus itself is left to a test
// under a window manager; here the window asks never to be activated.
TEST(DownloadProgressWindow, ShowsTheCountOnTopAndAsksNeverToTakeTheFocus)
{
    {
        DownloadProgress progress;
        EXPECT_EQ(downloadProgressWindow(), nullptr); // nothing before the first count
        progress.show(0, 186);
        progress.show(3, 186);
        QWidget* window = downloadProgressWindow();
        ASSERT_NE(window, nullptr);
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        for (const Qt::WindowType flag :
            {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus})
            EXPECT_TRUE(flags.testFlag(flag)) << flag;
        EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
        auto* text = window->findChild<QLabel*>(QStringLiteral("progressText"));
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("progressBar"));
        ASSERT_TRUE(text && bar);
        EXPECT_EQ(text->text(), QStringLiteral("正在更新图片 3/186"));
        EXPECT_EQ(bar->maximum(), 186);
        EXPECT_EQ(bar->value(), 3);
        progress.show(186, 186);
        EXPECT_EQ(text->text(), QStringLiteral("正在更新图片 186/186"));
    }
    EXPECT_EQ(downloadProgressWindow(), nullptr);
}

// A first start shows the window from its first request, naming the program, before the count of
// pictures is known; at every text the window stands centred at the size that text gives it.
TEST(DownloadProgressWindow, SaysTheProgramIsUpdatingUntilTheCountIsKnownCentred)
{
    DownloadProgress progress;
    progress.showStarting();
    QWidget* window = downloadProgressWindow();
    ASSERT_NE(window, nullptr);
    auto* text = window->findChild<QLabel*>(QStringLiteral("progressText"));
    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    ASSERT_TRUE(text && bar);
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    const auto expectCentred = [&](const char* when) {
        const QRect placed = window->frameGeometry();
        EXPECT_LE(std::abs(placed.center().x() - centre.x()), 1) << when;
        EXPECT_LE(std::abs(placed.center().y() - centre.y()), 1) << when;
        EXPECT_GE(placed.width(), text->sizeHint().width()) << when;
    };
    EXPECT_EQ(text->text(), QStringLiteral("Zandrel 正在更新数据"));
    EXPECT_EQ(bar->maximum(), 0); // busy: no count yet
    expectCentred("before the count");
    progress.show(12345, 67890);
    EXPECT_EQ(text->text(), QStringLiteral("正在更新图片 12345/67890"));
    expectCentred("with the count");
}

} // namespace
