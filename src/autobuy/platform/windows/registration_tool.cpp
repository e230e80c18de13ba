#include "autobuy/platform/windows/registration_tool.h"

#include "autobuy/component/com/hresult_text.h"
#include "autobuy/component/com/wide_text.h"
#include "autobuy/locale_text.h"
#include "common/diag.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

void reportStartFailure(const std::wstring& tool)
{
    const std::string why = hresultText(HRESULT_FROM_WIN32(GetLastError()));
    std::fprintf(stderr, "无法启动注册工具 %s (the registration tool cannot be started: %s)\n", toUtf8(tool).c_str(),
        why.c_str());
    std::fflush(stderr);
}

// One log line per line the tool wrote, decoded from the system's code page.
void logToolOutput(const std::string& output)
{
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = std::min(output.find('\n', start), output.size());
        std::string line = output.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty())
            continue;
        const std::optional<std::string> text = localeToUtf8(line);
        diag::log("注册工具 " + (text ? *text : "(输出不是系统代码页的文字 " + std::to_string(line.size()) + " 字节)"));
    }
}

} // namespace

void runRegsvr32(const std::filesystem::path& dllFullPath)
{
    // By its absolute path, so no program of the same name in the working directory or on PATH
    // can stand in for it.
    wchar_t systemDirectory[MAX_PATH];
    const UINT length = GetSystemDirectoryW(systemDirectory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        reportStartFailure(L"regsvr32.exe");
        return;
    }
    const std::wstring tool = std::wstring(systemDirectory, length) + L"\\regsvr32.exe";

    // What the tool writes (Wine's prints its result, Windows' shows a dialog) comes through a pipe
    // in the system's code page, and goes to the log as UTF-8 like every other line.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
        reportStartFailure(tool);
        return;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    // Started directly, without a shell. A Windows path cannot hold a double quote, so quoting
    // keeps the whole path one argument whatever spaces it has.
    std::wstring commandLine = L"\"" + tool + L"\" \"" + dllFullPath.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(
        tool.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // Only the tool holds the write end now: the reads below end when it does.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        reportStartFailure(tool);
        return;
    }
    CloseHandle(process.hThread);
    std::string output;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
        output.append(chunk, got);
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    logToolOutput(output);
}
