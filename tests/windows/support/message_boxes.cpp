#include "message_boxes.h"

#include "wine_test_support.h"

namespace {

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring className(HWND window)
{
    wchar_t name[64];
    return std::wstring(name, static_cast<size_t>(GetClassNameW(window, name, 64)));
}

BOOL CALLBACK readChild(HWND child, LPARAM target)
{
    MessageBoxView& view = *reinterpret_cast<MessageBoxView*>(target);
    if (!IsWindowVisible(child))
        return TRUE;
    const std::wstring kind = className(child);
    if (CompareStringOrdinal(kind.c_str(), -1, L"Button", -1, TRUE) == CSTR_EQUAL) {
        view.buttons.push_back(GetDlgCtrlID(child));
    } else if (CompareStringOrdinal(kind.c_str(), -1, L"Static", -1, TRUE) == CSTR_EQUAL) {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            view.warningIcon = view.warningIcon || icon == LoadIconW(nullptr, IDI_WARNING);
        } else if (const std::wstring text = windowText(child); !text.empty()) {
            view.text = text;
        }
    }
    return TRUE;
}

struct DialogSearch {
    const std::wstring& caption;
    bool anyProcess;
    HWND found = nullptr;
};

// Other test programs may show boxes with the same caption at the same time.
BOOL CALLBACK findOwnDialog(HWND window, LPARAM target)
{
    DialogSearch& search = *reinterpret_cast<DialogSearch*>(target);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if ((search.anyProcess || process == GetCurrentProcessId()) && IsWindowVisible(window) &&
        className(window) == L"#32770" && windowText(window) == search.caption) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

std::optional<HWND> waitForDialog(const std::wstring& caption, std::chrono::seconds limit, bool anyProcess)
{
    DialogSearch search{caption, anyProcess};
    const bool found = waitUntil(
        [&] {
            EnumWindows(findOwnDialog, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        limit);
    return found ? std::optional<HWND>(search.found) : std::nullopt;
}

MessageBoxView describe(HWND box)
{
    MessageBoxView view;
    view.caption = windowText(box);
    view.owner = GetWindow(box, GW_OWNER);
    view.thread = GetWindowThreadProcessId(box, nullptr);
    EnumChildWindows(box, readChild, reinterpret_cast<LPARAM>(&view));
    return view;
}

void pressOk(HWND box)
{
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}
