#pragma once
// Conversion between the system's locale code page and the program's UTF-8 text, for files that
// are kept in the code page (the saved auto list). Each platform defines both functions: the
// locale's character set through iconv, or the ANSI code page on Windows.

#include <optional>
#include <string>
#include <string_view>

// Nothing when the bytes are not valid text in the code page.
std::optional<std::string> localeToUtf8(std::string_view bytes);
// Nothing when the text is not valid UTF-8 or has a character the code page cannot hold.
std::optional<std::string> utf8ToLocale(std::string_view utf8);
