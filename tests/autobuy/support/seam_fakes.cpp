#include "seam_fakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

void ScriptedHost::then(Outcome outcome)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_outcomes.push_back(std::move(outcome));
}

std::vector<std::string> ScriptedHost::calls() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_calls;
}

std::unique_ptr<DmComponent> ScriptedHost::create(const std::string& progId)
{
    Outcome outcome;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.push_back("create " + progId);
        if (m_outcomes.empty())
            throw std::logic_error("ScriptedHost: no outcome left for create()");
        outcome = std::move(m_outcomes.front());
        m_outcomes.pop_front();
    }
    return outcome();
}

void ScriptedHost::runRegistrationTool(const std::filesystem::path& dllFullPath)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_calls.push_back("register " + dllFullPath.string());
}

void RecordingWarningBox::warn(const std::string& text, const std::string& caption)
{
    const Clock::Duration at = m_clock.now().time_since_epoch();
    std::lock_guard<std::mutex> hold(m_lock);
    m_shown.push_back({at, text, caption});
}

std::vector<ShownWarning> RecordingWarningBox::shown() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_shown;
}

LogSink LogLines::sink()
{
    return [this](const std::string& line) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lines.push_back(line);
    };
}

std::vector<std::string> LogLines::lines() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lines;
}

std::vector<std::string> LogLines::starting(const std::string& prefix) const
{
    std::vector<std::string> matching;
    for (const std::string& line : lines()) {
        if (line.starts_with(prefix))
            matching.push_back(line);
    }
    return matching;
}

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    // Test processes run side by side, so the name needs more than a counter of this process.
    const std::string name = "zandrel-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++);
    m_path = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path file = m_path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

LocaleScope::LocaleScope(const char* locale) : m_previous(std::setlocale(LC_ALL, nullptr))
{
    if (!std::setlocale(LC_ALL, locale))
        ADD_FAILURE() << "locale " << locale << " is not available";
}

LocaleScope::~LocaleScope()
{
    std::setlocale(LC_ALL, m_previous.c_str());
}
