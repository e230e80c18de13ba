#include "autobuy/locale_text.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <memory>

namespace {

// The whole text through iconv, or nothing at the first byte sequence that does not convert
// (invalid input, a character the target cannot hold, a truncated sequence at the end).
std::optional<std::string> convert(const char* from, const char* to, std::string_view text)
{
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::unique_ptr<void, int (*)(iconv_t)> closer(handle, iconv_close);

    std::string out;
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* next = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(handle, &in, &inLeft, &next, &outLeft);
        out.append(buffer, static_cast<size_t>(next - buffer));
        if (done == static_cast<size_t>(-1) && errno != E2BIG)
            return std::nullopt;
        // iconv counts characters it replaced by a fallback; such a text did not convert exactly.
        if (done != static_cast<size_t>(-1) && done > 0)
            return std::nullopt;
    }
    char* next = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(handle, nullptr, nullptr, &next, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    out.append(buffer, static_cast<size_t>(next - buffer));
    return out;
}

} // namespace

std::optional<std::string> localeToUtf8(std::string_view bytes)
{
    return convert(nl_langinfo(CODESET), "UTF-8", bytes);
}

std::optional<std::string> utf8ToLocale(std::string_view utf8)
{
    return convert("UTF-8", nl_langinfo(CODESET), utf8);
}
