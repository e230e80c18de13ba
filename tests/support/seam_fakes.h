#pragma once
// Stand-ins for the engine's other seams in tests (a scripted component host, a warning box that
// notes its warnings, a log collector) and the locale the test runs under.

#include "autobuy/clock.h"
#include "autobuy/component/component_host.h"
#include "autobuy/log_sink.h"
#include "autobuy/warning_box.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A host whose creations follow a script of outcomes, one per create() call, and that writes
// down every call: "create <progId>" and "register <path>".
class ScriptedHost final : public ComponentHost {
public:
    // Gives the component, or throws to fail the creation.
    using Outcome = std::function<std::unique_ptr<DmComponent>()>;

    void then(Outcome outcome);
    std::vector<std::string> calls() const;

    std::unique_ptr<DmComponent> create(const std::string& progId) override;
    void runRegistrationTool(const std::filesystem::path& dllFullPath) override;

private:
    mutable std::mutex m_lock;
    std::deque<Outcome> m_outcomes;
    std::vector<std::string> m_calls;
};

// One warning shown, with its time on the clock.
struct ShownWarning {
    Clock::Duration at{};
    std::string text;
    std::string caption;
};

// Notes each warning and returns at once, as if the user had dismissed it.
class RecordingWarningBox final : public WarningBox {
public:
    explicit RecordingWarningBox(Clock& clock) : m_clock(clock) {}
    void warn(const std::string& text, const std::string& caption) override;
    std::vector<ShownWarning> shown() const;

private:
    Clock& m_clock;
    mutable std::mutex m_lock;
    std::vector<ShownWarning> m_shown;
};

// Collects log lines from any thread, in the order they were written.
class LogLines {
public:
    LogSink sink();
    std::vector<std::string> lines() const;
    // Lines that start with the prefix.
    std::vector<std::string> starting(const std::string& prefix) const;

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// Sets the process's locale for as long as it lives (the program runs under the user's locale).
class LocaleScope {
public:
    explicit LocaleScope(const char* locale);
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    std::string m_previous;
};
