#pragma once
// Putting a value from a feed into an address as one path segment.

#include <string>
#include <string_view>

// Every byte but the unreserved characters (letters, digits, "-", ".", "_", "~") as %XX, so the
// value can change neither the host nor the rest of the path.
inline std::string percentEncodeSegment(std::string_view value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}
