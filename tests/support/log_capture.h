#pragma once
// The program's log as a test sees it: what it writes on standard output for a while.

#include <optional>
#include <string>
#include <vector>

// Captures standard output from its construction until the text is first taken (or it goes).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything written so far; the capture ends at the first call and later calls give the same.
    const std::string& text();
    // The same, one entry per line without its line break.
    std::vector<std::string> lines();

private:
    std::optional<std::string> m_text;
};
