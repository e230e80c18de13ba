#include "log_capture.h"

#include <gtest/gtest.h>

#include <sstream>

LogCapture::LogCapture()
{
    testing::internal::CaptureStdout();
}

LogCapture::~LogCapture()
{
    text();
}

const std::string& LogCapture::text()
{
    if (!m_text)
        m_text = testing::internal::GetCapturedStdout();
    return *m_text;
}

std::vector<std::string> LogCapture::lines()
{
    std::istringstream in(text());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
