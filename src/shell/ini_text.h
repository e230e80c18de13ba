#pragma once
// Pieces of zandrel.ini's lines as the settings reader sees them, for the readers and the writer of
// the overlay's settings.

#include <string_view>

namespace ini {

// Without the blanks and tabs at either end.
inline std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Where a comment starts: ';' or '#' at the line's start or after a blank; the line's length when
// it has none.
inline size_t commentStart(std::string_view line)
{
    for (size_t i = 0; i < line.size(); ++i)
        if ((line[i] == ';' || line[i] == '#') && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return i;
    return line.size();
}

} // namespace ini
