#pragma once
// Splitting a field that joins several ids with ",".

#include <algorithm>
#include <string_view>
#include <vector>

// The pieces between the commas, in order; an empty text gives one empty piece.
inline std::vector<std::string_view> splitIds(std::string_view joined)
{
    std::vector<std::string_view> pieces;
    for (size_t from = 0;;) {
        const size_t comma = joined.find(',', from);
        pieces.push_back(joined.substr(from, comma == std::string_view::npos ? comma : comma - from));
        if (comma == std::string_view::npos)
            return pieces;
        from = comma + 1;
    }
}

// Whether id is one of the pieces of joined (whole pieces only: "1" is not in "11,3").
inline bool containsId(std::string_view joined, std::string_view id)
{
    const std::vector<std::string_view> pieces = splitIds(joined);
    return std::find(pieces.begin(), pieces.end(), id) != pieces.end();
}
