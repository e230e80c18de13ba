// The settings: the input is the content of zandrel.ini, in any encoding. Decoding either gives
// text or says why not; text either parses or says why not, and parsed settings hold only base
// addresses and values in their ranges. Size is part of the point (a host of any length is
// judged without recursion), so the runs allow inputs beyond a megabyte.

#include "fuzz_check.h"
#include "shell/settings.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

bool looksLikeBaseAddress(const std::string& value)
{
    const size_t scheme = value.starts_with("https://") ? 8 : value.starts_with("http://") ? 7 : 0;
    return scheme != 0 && value.size() > scheme && value.size() <= scheme + 253 + 6 &&
           value.find_first_of("/?#@ ", scheme) == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string text;
    try {
        text = settingsText(bytes);
    } catch (const std::runtime_error&) {
        return 0;
    }
    try {
        settingsText(text);
    } catch (const std::runtime_error&) {
        fuzzCheck(false, "decoded settings are UTF-8 text");
    }
    Settings settings;
    try {
        settings = parseSettings(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    fuzzCheck(looksLikeBaseAddress(settings.assetHost) && looksLikeBaseAddress(settings.siteHost),
        "hosts are base addresses");
    fuzzCheck(settings.timeouts.connectSeconds >= 1 && settings.timeouts.connectSeconds <= 3600 &&
                  settings.timeouts.stallSeconds >= 1 && settings.timeouts.stallSeconds <= 3600 &&
                  settings.timeouts.totalSeconds >= 1 && settings.timeouts.totalSeconds <= 3600,
        "time-outs are from 1 to 3600 s");
    fuzzCheck(settings.maxResponseMegabytes >= 1 && settings.maxResponseMegabytes <= 1024,
        "the response cap is from 1 to 1024 MB");
    return 0;
}
