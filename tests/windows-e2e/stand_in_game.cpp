// A stand-in for the game under Wine: a window over the whole screen that takes the foreground at
// its start, as the game has it while the player plays, and writes down every change of the
// foreground window as a line "foreground TITLE" (UTF-8, flushed at once; "foreground [CLASS]"
// for a window without title, "foreground" alone for none) into the file named by its one
// argument. It ends when a file of that name with ".stop" added appears.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::wstring logFile;
HWND lastForeground = nullptr;
bool toldForeground = false;

std::string utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

void noteForeground()
{
    const HWND foreground = GetForegroundWindow();
    if (toldForeground && foreground == lastForeground)
        return;
    toldForeground = true;
    lastForeground = foreground;
    wchar_t title[256] = L"";
    std::wstring shown;
    if (foreground && GetWindowTextW(foreground, title, 256) > 0)
        shown = L" " + std::wstring(title);
    else if (foreground && GetClassNameW(foreground, title, 256) > 0)
        shown = L" [" + std::wstring(title) + L"]";
    std::ofstream(std::filesystem::path(logFile), std::ios::app) << "foreground" << utf8(shown) << "\n";
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        noteForeground();
        if (std::filesystem::exists(std::filesystem::path(logFile + L".stop")))
            DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    logFile = argv[1];
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZandrelStandInGame";
    windowClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    if (!RegisterClassW(&windowClass))
        return 1;
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"stand-in game", WS_POPUP, 0, 0,
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetTimer(window, 1, 50, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
