#pragma once
// The small window that shows a first start at work: while the picture cache is filled, it says
// "正在更新图片 n/N" over a progress bar. Frameless, on top, and it never takes the focus.

#include <cstddef>
#include <memory>

class QWidget;
class QLabel;
class QProgressBar;

class DownloadProgress {
public:
    DownloadProgress();
    ~DownloadProgress(); // closes the window
    DownloadProgress(const DownloadProgress&) = delete;
    DownloadProgress& operator=(const DownloadProgress&) = delete;

    // Shows the window at the first call, then the count; lets it paint before returning.
    void show(size_t done, size_t total);

private:
    std::unique_ptr<QWidget> m_window; // made at the first show()
    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
};
