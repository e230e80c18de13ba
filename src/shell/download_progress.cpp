#include "shell/download_progress.h"

#include "views/looks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

DownloadProgress::DownloadProgress() = default;

DownloadProgress::~DownloadProgress() = default;

void DownloadProgress::show(size_t done, size_t total)
{
    if (!m_window) {
        m_window = std::make_unique<QWidget>();
        QWidget& window = *m_window;
        window.setObjectName(QStringLiteral("downloadProgress"));
        window.setWindowTitle(QStringLiteral("正在更新图片"));
        // A tool window that is never activated, so the game keeps the focus.
        window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                              Qt::WindowDoesNotAcceptFocus);
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.setFocusPolicy(Qt::NoFocus);
        window.setStyleSheet(QStringLiteral("#downloadProgress{background:%1;border:1px solid #DDB96A;}"
                                            "QLabel{color:#DDB96A;font-size:14px;font-family:\"%2\";}"
                                            "QProgressBar{border:1px solid #DDB96A;background:transparent;height:8px;}"
                                            "QProgressBar::chunk{background:#DDB96A;}")
                                 .arg(look::darkColour(), look::fontFamily));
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
        window.resize(260, 64);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window.move(screen->geometry().center() - window.rect().center());
    }
    m_text->setText(QStringLiteral("正在更新图片 %1/%2").arg(done).arg(total));
    m_bar->setRange(0, int(total));
    m_bar->setValue(int(done));
    m_window->show();
    QCoreApplication::processEvents();
}
