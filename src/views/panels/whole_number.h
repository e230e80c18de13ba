#pragma once
// Reading a guide's or a trait's number text (a board square, a tier threshold) as a whole number.

#include <charconv>
#include <optional>
#include <string_view>

// The whole number a decimal text holds, with blanks around it and an optional sign allowed;
// nothing for any other text.
inline std::optional<long long> wholeNumber(std::string_view text)
{
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-')
            return std::nullopt;
    }
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}
