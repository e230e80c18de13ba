// Cutting and unescaping. The input is a script as the site serves it: it is cut with each marker
// pair the fetches use, and the script and each cut are unescaped. Then markers and counts taken
// from the input itself drive every mode of take_middle_text, the counting ones included.

#include "fuzz_check.h"
#include "gamedata/text_cut.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t characters(std::string_view text)
{
    size_t count = 0;
    for (const char c : text)
        count += isContinuationByte(c) ? 0 : 1;
    return count;
}

// Every replacement is shorter than what it replaces, so unescaping never makes a text longer.
void unescape(const std::string& text)
{
    fuzzCheck(lol_unescape(text).size() <= text.size(), "unescaping never lengthens a text");
}

void cutAndUnescape(std::string_view script, std::string_view start, std::string_view end, std::string_view appended)
{
    const std::optional<std::string> cut = take_middle_text(script, start, end);
    if (!cut)
        return;
    fuzzCheck(
        *cut == TakeMiddleTextError || script.find(*cut) != std::string_view::npos, "a cut is a piece of the script");
    unescape(*cut + std::string(appended));
}

void anyMode(FuzzedDataProvider& input)
{
    const size_t seeks = input.ConsumeIntegralInRange<size_t>(0, 40);
    const size_t seeke = input.ConsumeIntegralInRange<size_t>(0, 40);
    const std::string start = input.ConsumeRandomLengthString(24);
    const std::string end = input.ConsumeRandomLengthString(24);
    const std::string txt = input.ConsumeRemainingBytesAsString();

    const std::optional<std::string> cut = take_middle_text(txt, start, end, seeks, seeke);
    const size_t at = txt.find(start);
    if (!end.empty()) {
        if (at == std::string::npos)
            fuzzCheck(cut == TakeMiddleTextError, "a missing start marker gives the error text");
        else if (cut)
            fuzzCheck(txt.find(*cut) != std::string::npos, "a cut is a piece of the text");
        return;
    }
    if (!cut || *cut == TakeMiddleTextError)
        return;
    if (seeks != 0) {
        fuzzCheck(std::string_view(txt).substr(0, at).ends_with(*cut), "counting back ends at the marker");
        fuzzCheck(characters(*cut) <= seeks, "counting back takes at most the count");
    } else {
        fuzzCheck(
            std::string_view(txt).substr(at + start.size()).starts_with(*cut), "counting on starts at the marker");
        fuzzCheck(characters(*cut) <= seeke, "counting on takes at most the count");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size);
    cutAndUnescape(script, "{return", ";});/*", "");
    cutAndUnescape(script, "{return ", ";});/", "");
    cutAndUnescape(script, "var ProdDetail_66_2001=", "}]}};", "}]}}");
    unescape(script);

    FuzzedDataProvider input(data, size);
    anyMode(input);
    return 0;
}
