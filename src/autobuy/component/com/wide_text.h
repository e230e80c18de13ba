#pragma once
// The program's UTF-8 text and the UTF-16 text of the Windows API, converted at the boundary.

#include <string>
#include <string_view>

// Invalid UTF-8 becomes U+FFFD, so a damaged text still reaches the callee recognisably.
std::wstring toWide(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::wstring_view wide);
