// One guide script: the input is the body of ProdDetail_66_<line_id>.js, with the line_id taken
// from the script's own "var ProdDetail_66_...=" so that every sample guide is a seed. The guide
// either comes back and every field reads, or the fetch fails with FeedError.

#include "body_http_client.h"
#include "gamedata/feed_error.h"
#include "gamedata/split.h"
#include "gamedata/tft.h"

#include <cstddef>
#include <cstdint>

namespace {

volatile size_t g_sink = 0;

// The id between the guide's variable name and its "=", or a fixed one when there is none.
std::string lineIdOf(std::string_view script)
{
    constexpr std::string_view prefix = "var ProdDetail_66_";
    const size_t from = script.find(prefix);
    const size_t to = from == std::string_view::npos ? from : script.find('=', from + prefix.size());
    if (to == std::string_view::npos || to - from - prefix.size() > 32)
        return "2001";
    return std::string(script.substr(from + prefix.size(), to - from - prefix.size()));
}

void count(std::string_view text)
{
    g_sink = g_sink + text.size();
}

// Reads the guide as the lineup list and the guide panels do.
void readGuide(const Strategy& guide)
{
    for (const std::string_view text :
        {guide.lineup_name(), guide.author_name(), guide.early_info(), guide.d_time(), guide.equipment_info(),
            guide.location_info(), guide.enemy_info(), guide._time(), guide.early_chosen_heros()})
        count(text);
    for (const std::string_view ids :
        {guide.early_heros(), guide.metaphase_heros(), guide.level_3_heros(), guide.replace_chosen_heros()})
        g_sink = g_sink + splitIds(ids).size();
    for (const HeroLocation& member : guide.hero_location()) {
        count(member.hero_id());
        g_sink = g_sink + splitIds(member.location()).size() + splitIds(member.equipment_id()).size();
        if (const std::optional<ChosenMap> chosen = member.isChosenHero()) {
            for (const ChosenMapEntry& entry : *chosen)
                count(entry.kind + entry.id);
            g_sink = g_sink + chosenTextId(*chosen, "job").has_value() + chosenTextId(*chosen, "race").has_value();
        }
    }
    for (const HeroReplace& group : guide.hero_replace())
        g_sink = g_sink + splitIds(group.hero_id()).size() + splitIds(group.replace_heros()).size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    BodyHttpClient http([&](const std::string&) { return body; });
    const TFT client(http, "http://asset.test", "http://site.test");
    try {
        readGuide(client.get_strategy(lineIdOf(body)));
    } catch (const FeedError&) {
    }
    return 0;
}
