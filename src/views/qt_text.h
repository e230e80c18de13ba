#pragma once
// Record values (UTF-8 views into the catalogue and the guides) as Qt text.

#include <QString>

#include <string_view>

inline QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}
