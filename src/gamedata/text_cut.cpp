#include "gamedata/text_cut.h"

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offset that lies `count` characters before `end`, or 0 when the text starts sooner.
size_t stepBack(std::string_view text, size_t end, size_t count)
{
    size_t at = end;
    while (count > 0 && at > 0) {
        --at;
        while (at > 0 && isContinuationByte(text[at]))
            --at;
        --count;
    }
    return at;
}

// The byte offset that lies `count` characters after `begin`, or the end of the text.
size_t stepForward(std::string_view text, size_t begin, size_t count)
{
    size_t at = begin;
    while (count > 0 && at < text.size()) {
        ++at;
        while (at < text.size() && isContinuationByte(text[at]))
            ++at;
        --count;
    }
    return at;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::optional<std::string> take_middle_text(
    std::string_view txt, std::string_view txt_s, std::string_view txt_e, size_t seeks, size_t seeke)
{
    if (txt_e.empty() && seeks == 0 && seeke == 0)
        return TakeMiddleTextError;
    const size_t start = txt.find(txt_s);
    if (start == std::string_view::npos)
        return TakeMiddleTextError;
    const size_t afterStart = start + txt_s.size();

    if (!txt_e.empty()) {
        // The end marker may overlap the start marker: searching from its first character.
        const size_t end = txt.find(txt_e, start);
        if (end == std::string_view::npos)
            return std::nullopt;
        return std::string(end < afterStart ? std::string_view() : txt.substr(afterStart, end - afterStart));
    }
    if (seeks != 0) {
        const size_t from = stepBack(txt, start, seeks);
        return std::string(txt.substr(from, start - from));
    }
    return std::string(txt.substr(afterStart, stepForward(txt, afterStart, seeke) - afterStart));
}

std::string lol_unescape(std::string t)
{
    replaceAll(t, "&amp;#39;", "'");
    replaceAll(t, "&lt;/p&gt;", "}");
    replaceAll(t, "&lt;p&gt;", "");
    replaceAll(t, "&lt;\\/p&gt;", "");
    return t;
}
