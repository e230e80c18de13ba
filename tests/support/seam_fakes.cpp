#include "seam_fakes.h"

#include <gtest/gtest.h>

#include <clocale>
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

LocaleScope::LocaleScope(const char* locale) : m_previous(std::setlocale(LC_ALL, nullptr))
{
    if (!std::setlocale(LC_ALL, locale))
        ADD_FAILURE() << "locale " << locale << " is not available";
}

LocaleScope::~LocaleScope()
{
    std::setlocale(LC_ALL, m_previous.c_str());
}
