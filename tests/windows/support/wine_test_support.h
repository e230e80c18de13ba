#pragma once
// What the Windows tests share beyond the test support library: the process's environment for the
// length of a test, where the build put the test server, waiting for an event with a bound, and
// the host of the real platform with a note of every call.

#include "autobuy/component/component_host.h"

#include "files.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Sets an environment variable of the process for as long as it lives; the test server reads
// its variables when an object is created.
class EnvironmentVariable {
public:
    EnvironmentVariable(const wchar_t* name, const std::filesystem::path& value);
    ~EnvironmentVariable();
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const wchar_t* m_name;
};

// The directory of the running test program, where the build puts the test server and the decoy.
std::filesystem::path testProgramDirectory();

// Checks done() every 50 ms until it holds or the limit has passed, and tells which. The limit
// only keeps a broken run from hanging; nothing is asserted about how long it took.
bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit);

// The lines of a text file, without their line breaks; none when it cannot be read.
std::vector<std::string> readLines(const std::filesystem::path& file);

// Passes every call on to another host and notes it: "create ok", "create failed: <why>",
// "register <path>".
class RecordingHost final : public ComponentHost {
public:
    explicit RecordingHost(ComponentHost& host) : m_host(host) {}

    std::unique_ptr<DmComponent> create(const std::string& progId) override;
    void runRegistrationTool(const std::filesystem::path& dllFullPath) override;
    std::vector<std::string> calls() const;

private:
    ComponentHost& m_host;
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

// A path as UTF-8, the engine's text.
std::string utf8(const std::filesystem::path& path);
