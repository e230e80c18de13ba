#include "shell/download_progress.h"

#include "gamedata/paths.h"
#include "views/looks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>

DownloadProgress::DownloadProgress() = default;

DownloadProgress::~DownloadProgress() = default;

bool pictureCacheIsEmpty()
{
    std::error_code error;
    return std::filesystem::directory_iterator(Path_chess, error) == std::filesystem::directory_iterator();
}

void DownloadProgress::showStarting()
{
    showText(QStringLiteral("Zandrel 正在更新数据"), 0, 0); // a bar of range 0 to 0 is busy
}

void DownloadProgress::show(size_t done, size_t total)
{
    showText(QStringLiteral("正在更新图片 %1/%2").arg(done).arg(total), int(done), int(total));
}

void DownloadProgress::showText(const QString& text, int done, int total)
{
    if (!m_window) {
        m_window = std::make_unique<QWidget>();
        QWidget& window = *m_window;
        window.setObjectName(QStringLiteral("downloadProgress"));
        window.setWindowTitle(QStringLiteral("Zandrel 正在更新数据"));
        // A tool window that is never activated, so the game keeps the focus.
        window.setWindowFlags(
            Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.setFocusPolicy(Qt::NoFocus);
        window.setStyleSheet(QStringLiteral("#downloadProgress{background:%1;border:1px solid %3;}"
                                            "QLabel{color:%3;font-size:14px;font-family:\"%2\";}"
                                            "QProgressBar{border:1px solid %3;background:transparent;height:8px;}"
                                            "QProgressBar::chunk{background:%3;}")
                                 .arg(look::darkColour(), look::fontFamily, look::thinGold()));
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(12, 10, 12, 12);
        m_text = new QLabel(&window);
        m_text->setObjectName(QStringLiteral("progressText"));
        m_text->setAlignment(Qt::AlignCenter);
        m_bar = new QProgressBar(&window);
        m_bar->setObjectName(QStringLiteral("progressBar"));
        m_bar->setTextVisible(false);
        m_bar->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(m_text);
        layout->addWidget(m_bar);
    }
    QWidget& window = *m_window;
    m_text->setText(text);
    m_bar->setRange(0, total);
    m_bar->setValue(done);
    // Centred at the size it has with this text, which the font may make wider than planned.
    window.resize(QSize(260, 64).expandedTo(window.sizeHint()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->geometry().center() - QPoint(window.width() / 2, window.height() / 2));
    window.show();
    QCoreApplication::processEvents();
}
