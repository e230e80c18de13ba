#include "autobuy/platform/windows/registration_tool.h"

#include "autobuy/component/com/hresult_text.h"
#include "autobuy/component/com/wide_text.h"

#include <windows.h>

#include <cstdio>

namespace {

void reportStartFailure(const std::wstring& tool)
{
    const std::string why = hresultText(HRESULT_FROM_WIN32(GetLastError()));
    std::fprintf(stderr, "无法启动注册工具 %s (the registration tool cannot be started: %s)\n", toUtf8(tool).c_str(), why.c_str());
    std::fflush(stderr);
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

    // Started directly, without a shell. A Windows path cannot hold a double quote, so quoting
    // keeps the whole path one argument whatever spaces it has.
    std::wstring commandLine = L"\"" + tool + L"\" \"" + dllFullPath.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(tool.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        reportStartFailure(tool);
        return;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
}
