#pragma once
// Cutting the JSON out of the site's scripts, and undoing the entities its guides carry.

#include <optional>
#include <string>
#include <string_view>

// What take_middle_text answers when the start marker is missing or the arguments ask nothing.
inline constexpr char TakeMiddleTextError[] = "传参错误或未找到传参文本";

// The text between the first txt_s and the first txt_e found from txt_s's own start; nothing
// when txt_e is given but missing. Without txt_e: the seeks characters before txt_s, or else
// the seeke characters after it. Counts are in characters (UTF-8 code points).
std::optional<std::string> take_middle_text(
    std::string_view txt, std::string_view txt_s, std::string_view txt_e = "", size_t seeks = 0, size_t seeke = 0);

// The guide text with its paragraph and quote entities replaced.
std::string lol_unescape(std::string t);
