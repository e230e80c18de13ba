#include "autobuy/component/com/hresult_text.h"

#include "autobuy/component/com/wide_text.h"

#include <cstdio>

std::string hresultText(HRESULT result)
{
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(result));
    std::string text = number;

    wchar_t* message = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (length > 0) {
        std::wstring_view description(message, length);
        while (!description.empty() &&
               (description.back() == L'\r' || description.back() == L'\n' || description.back() == L' '))
            description.remove_suffix(1);
        if (!description.empty())
            text += ' ' + toUtf8(description);
    }
    LocalFree(message);
    return text;
}
