#pragma once
// Text without the blanks at its ends, as the settings file and the simulated game's scripts are
// read.

#include <string>
#include <string_view>

// Without the spaces, tabs, carriage returns and line feeds at either end.
inline std::string trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}
