#include "shell/program_start.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

std::wstring wide(const std::string& utf8)
{
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return text;
}

std::string utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path programFile()
{
    std::wstring file(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size()));
        if (length == 0)
            throw std::runtime_error("cannot find the program's own file: error " + std::to_string(GetLastError()));
        if (length < file.size()) {
            file.resize(length);
            return file;
        }
        file.resize(file.size() * 2); // the name was cut at the buffer's end
    }
}

} // namespace

void enterProgramFolder()
{
    const std::filesystem::path folder = programFile().parent_path();
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error)
        throw std::runtime_error(
            "cannot make the program's folder " + utf8(folder) + " the working directory: " + error.message());
}

void reportStartupFailure(const std::string& reason)
{
    std::fprintf(stderr, "%s\n", reason.c_str());
    std::fflush(stderr);
    // On top like the overlay's windows, which may already be shown. Without a desktop (a
    // service, a test without a display) the box returns at once.
    MessageBoxW(nullptr, wide(reason).c_str(), L"Zandrel", MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}

void keepFontsForTheNextApplication()
{
    // Windows' fonts are the system's: Qt's font database there loads no configuration of its own
    // that an application's end would throw away.
}
