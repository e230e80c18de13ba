#include "wire_format.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace sample::wire {
namespace {

using Json = nlohmann::ordered_json;

// The four entity forms that decoding replaces, and what each stands for in the decoded text.
constexpr std::string_view kQuoteEntity = "&amp;#39;"; // a single quote
constexpr std::string_view kClosingBrace = "&lt;/p&gt;"; // "}"
constexpr std::string_view kOpeningParagraph = "&lt;p&gt;"; // nothing
constexpr std::string_view kEscapedClosingParagraph = "&lt;\\/p&gt;"; // nothing

constexpr std::string_view kTrailer = "/* zandrel offline sample */\n";

std::string dump(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::strict);
}

// A text survives the round trip when decoding cannot find anything to replace in it and the
// quote swap cannot turn any of its characters into a delimiter.
void requireWireSafeText(const std::string& text)
{
    for (unsigned char c : text)
        if (c == '\'' || c == '"' || c == '\\' || c < 0x20)
            throw std::invalid_argument("guide text holds a quote, backslash or control character: " + text);
    for (std::string_view entity : std::array{kQuoteEntity, kClosingBrace, kOpeningParagraph})
        if (text.find(entity) != std::string::npos)
            throw std::invalid_argument("guide text holds an entity form: " + text);
}

void requireWireSafe(const Json& value)
{
    if (value.is_string()) {
        requireWireSafeText(value.get<std::string>());
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            requireWireSafeText(key);
            requireWireSafe(member);
        }
    } else if (value.is_array()) {
        for (const Json& element : value)
            requireWireSafe(element);
    }
}

// The single-quoted guide text in its entity form. Every "}" becomes the closing-paragraph entity
// (so that the document's end marker "}]}};" occurs nowhere inside the guide); two of every three
// quoted tokens write their quotes as the quote entity, the third as a plain "'"; long values are
// wrapped in an opening paragraph and an escaped closing paragraph, which decoding removes. The
// entities sit only next to quotes, where no neighbour can complete an entity form.
std::string entityForm(const std::string& singleQuoted)
{
    std::string out;
    size_t tokenIndex = 0;
    for (size_t at = 0; at < singleQuoted.size(); ++at) {
        const char c = singleQuoted[at];
        if (c == '}') {
            out += kClosingBrace;
        } else if (c != '\'') {
            out += c;
        } else {
            const size_t close = singleQuoted.find('\'', at + 1);
            const std::string content = singleQuoted.substr(at + 1, close - at - 1);
            const bool isKey = close + 1 < singleQuoted.size() && singleQuoted[close + 1] == ':';
            const bool wrap = !isKey && content.size() >= 24;
            const std::string quote = tokenIndex++ % 3 == 2 ? std::string("'") : std::string(kQuoteEntity);
            out += quote;
            if (wrap)
                out += kOpeningParagraph;
            for (char inner : content)
                out += inner == '}' ? std::string(kClosingBrace) : std::string(1, inner);
            if (wrap)
                out += kEscapedClosingParagraph;
            out += quote;
            at = close;
        }
    }
    return out;
}

// The reader cuts at the first end marker after the start: it must be the one the encoder wrote.
void requireCutAt(const std::string& script, std::string_view endMarker, size_t expectedAt)
{
    if (script.find(endMarker) != expectedAt)
        throw std::invalid_argument("content holds the end marker " + std::string(endMarker));
}

} // namespace

std::string listScript(const Json& list, bool blankAfterReturn)
{
    const std::string head = blankAfterReturn ? "define(function(){return " : "define(function(){return";
    const std::string body = dump(list);
    const std::string script = head + body + ";});" + std::string(kTrailer);
    requireCutAt(script, ";});/*", head.size() + body.size());
    return script;
}

std::string nameScript(const Json& nameObject)
{
    const std::string head = "define(function(){return ";
    const std::string body = dump(nameObject);
    const std::string script = head + body + ";});" + std::string(kTrailer);
    requireCutAt(script, ";});/", head.size() + body.size());
    return script;
}

std::string guideScript(const std::string& lineId, const Json& guide, const std::string& title)
{
    requireWireSafe(guide);
    requireWireSafeText(title);
    requireWireSafeText(lineId);

    std::string singleQuoted = dump(guide);
    for (char& c : singleQuoted)
        if (c == '"')
            c = '\'';

    // The detail goes in by splicing: its entity form carries a backslash that must reach the
    // reader as it is, which a JSON string value would double.
    const std::string placeholder = "@SPROD_DETAIL@";
    const Json document = {
        {"status", 0},
        {"msg", {{"detail", {{"iProdId", lineId}, {"sTitle", title}, {"sProdDetail", placeholder},
                                {"dtModifyTime", "2020-10-09 10:00:00"}}},
                    {"tags", Json::array({{{"iTagId", "66"}, {"sTagName", "云顶之弈"}}})}}},
    };
    std::string body = dump(document);
    body.replace(body.find(placeholder), placeholder.size(), entityForm(singleQuoted));

    const std::string head = "var ProdDetail_66_" + lineId + "=";
    const std::string script = head + body + ";\n";
    // The reader cuts before "}]}};" and appends "}]}}" again: the document must end in it.
    requireCutAt(script, "}]}};", head.size() + body.size() - 4);
    return script;
}

} // namespace sample::wire
