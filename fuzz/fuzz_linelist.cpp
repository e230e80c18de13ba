// The lineup list with its names. The input is the list script, then the name scripts, each
// piece after a line "--": the list body is the first piece, and the name requests are answered
// with the other pieces in turn, starting over when they run out (none: an empty body). The list
// either comes back sorted with every field readable, or the fetch fails with FeedError.

#include "body_http_client.h"
#include "gamedata/feed_error.h"
#include "gamedata/tft.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

volatile size_t g_sink = 0;

constexpr std::string_view separator = "\n--\n";

std::vector<std::string> pieces(std::string_view input)
{
    std::vector<std::string> out;
    for (size_t from = 0;;) {
        const size_t at = input.find(separator, from);
        out.emplace_back(input.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos)
            return out;
        from = at + separator.size();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> scripts = pieces(std::string_view(reinterpret_cast<const char*>(data), size));
    size_t nameRequests = 0;
    BodyHttpClient http([&](const std::string& url) -> std::string {
        if (url.find("/TFTlinelist_set4/") != std::string::npos)
            return scripts.front();
        if (scripts.size() == 1)
            return {};
        return scripts[1 + nameRequests++ % (scripts.size() - 1)];
    });
    const TFT client(http, "http://asset.test", "http://site.test");
    try {
        for (const LineSummary& line : client.get_linelist()) {
            for (const std::string_view text : {line.season(), line.edition(), line.quality(), line.pub_time(),
                     line.sortID(), line.line_id(), line.extend(), line.line_name()})
                g_sink = g_sink + text.size();
        }
    } catch (const FeedError&) {
    }
    return 0;
}
