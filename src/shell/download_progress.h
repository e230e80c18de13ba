#pragma once
// The small window that shows a first start at work: from its first request it says "Zandrel
// 正在更新数据" over a busy bar, and while the picture cache is filled "正在更新图片 n/N" over a
// progress bar. Frameless, on top, centred on the primary screen, and it never takes the focus.

#include <cstddef>
#include <memory>

class QWidget;
class QLabel;
class QProgressBar;
class QString;

// True when the picture cache holds no picture yet: a first start, whose downloads take a while.
bool pictureCacheIsEmpty();

class DownloadProgress {
public:
    DownloadProgress();
    ~DownloadProgress(); // closes the window
    DownloadProgress(const DownloadProgress&) = delete;
    DownloadProgress& operator=(const DownloadProgress&) = delete;

    // Shows the window before the first request, while the count is not known yet.
    void showStarting();
    // Shows the window at the first call, then the count; lets it paint before returning.
    void show(size_t done, size_t total);

private:
    void showText(const QString& text, int done, int total);

    std::unique_ptr<QWidget> m_window; // made at the first show()
    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
};
