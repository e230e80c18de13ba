#include "autobuy/locale_text.h"

#include <windows.h>

namespace {

// The whole text in the other encoding, or nothing when a character does not convert exactly.
std::optional<std::wstring> toUtf16(UINT codePage, std::string_view bytes)
{
    if (bytes.empty())
        return std::wstring();
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length == 0)
        return std::nullopt;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
    return wide;
}

std::optional<std::string> fromUtf16(UINT codePage, std::wstring_view wide)
{
    if (wide.empty())
        return std::string();
    // UTF-8 holds every character; the ANSI code pages must not stand in a default or a look-alike.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultFlag = utf8 ? nullptr : &usedDefault;
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultFlag);
    if (length == 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length, nullptr, usedDefaultFlag);
    return bytes;
}

} // namespace

std::optional<std::string> localeToUtf8(std::string_view bytes)
{
    const std::optional<std::wstring> wide = toUtf16(CP_ACP, bytes);
    return wide ? fromUtf16(CP_UTF8, *wide) : std::nullopt;
}

std::optional<std::string> utf8ToLocale(std::string_view utf8)
{
    const std::optional<std::wstring> wide = toUtf16(CP_UTF8, utf8);
    return wide ? fromUtf16(GetACP(), *wide) : std::nullopt;
}
