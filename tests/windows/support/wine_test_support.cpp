#include "wine_test_support.h"

#include <windows.h>

#include <fstream>
#include <stdexcept>
#include <thread>

EnvironmentVariable::EnvironmentVariable(const wchar_t* name, const std::filesystem::path& value) : m_name(name)
{
    SetEnvironmentVariableW(name, value.c_str());
}

EnvironmentVariable::~EnvironmentVariable()
{
    SetEnvironmentVariableW(m_name, nullptr);
}

std::filesystem::path testProgramDirectory()
{
    std::wstring file(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size()));
        if (length < file.size()) {
            file.resize(length);
            return std::filesystem::path(file).parent_path();
        }
        file.resize(file.size() * 2);
    }
}

bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::vector<std::string> readLines(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::unique_ptr<DmComponent> RecordingHost::create(const std::string& progId)
{
    try {
        std::unique_ptr<DmComponent> component = m_host.create(progId);
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.push_back("create ok");
        return component;
    } catch (const std::exception& error) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.push_back(std::string("create failed: ") + error.what());
        throw;
    }
}

void RecordingHost::runRegistrationTool(const std::filesystem::path& dllFullPath)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.push_back("register " + utf8(dllFullPath));
    }
    m_host.runRegistrationTool(dllFullPath);
}

std::vector<std::string> RecordingHost::calls() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_calls;
}

std::string utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
