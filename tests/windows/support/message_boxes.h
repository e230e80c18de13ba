#pragma once
// Finding, reading and closing a message box that the code under test shows, as a user would.

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// What a message box window shows and who it belongs to.
struct MessageBoxView {
    std::wstring caption;
    std::wstring text;
    bool warningIcon = false;
    std::vector<int> buttons; // the command ids of its visible buttons
    HWND owner = nullptr;
    DWORD thread = 0; // the thread that runs the box
};

// A visible top-level dialog (class #32770) of this process (or of any, for a test that watches
// another program) with this caption, once one appears within the limit.
std::optional<HWND> waitForDialog(const std::wstring& caption, std::chrono::seconds limit, bool anyProcess = false);
MessageBoxView describe(HWND box);
// As if the user pressed the OK button.
void pressOk(HWND box);
