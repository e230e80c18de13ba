#pragma once
// Putting a value from a feed into an address: as one path segment, or as a whole address.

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
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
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

// The address with the characters that cannot stand in one as %XX: control characters, blanks,
// DEL, bytes outside ASCII and " < > \ ^ ` { | }. Every other character stays as given, "%"
// and the separators included, so an address that was already encoded stays the same.
inline std::string encodeAddress(std::string_view address)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    static constexpr std::string_view unfit = "\"<>\\^`{|}";
    std::string out;
    out.reserve(address.size());
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || unfit.find(c) != std::string_view::npos) {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}
