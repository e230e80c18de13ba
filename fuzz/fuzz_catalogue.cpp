// The four catalogue documents: the input is the body of chess.js, equip.js, job.js and race.js in
// turn. A fetch either returns its records or fails with FeedError; anything else is a fault.

#include "body_http_client.h"
#include "gamedata/feed_error.h"
#include "gamedata/tft.h"

#include <cstddef>
#include <cstdint>

namespace {

// Where read values go, so that reading them is not optimised away.
volatile size_t g_sink = 0;

// Reads every kept field the way the views do, so that accessors meet whatever the feed held.
template <class Record>
void readFields(const Record& record)
{
    for (const std::string_view key : Record::keys)
        g_sink = g_sink + record.textOr(key).size();
    if constexpr (requires { record.level(); }) {
        for (const TraitLevel& tier : record.level())
            g_sink = g_sink + tier.count.size() + tier.effect.size();
    }
}

template <class Record>
void fetchAndRead(std::vector<Record> (TFT::*fetch)() const, const TFT& client)
{
    try {
        for (const Record& record : (client.*fetch)())
            readFields(record);
    } catch (const FeedError&) {
        // The document was refused as a whole, which is the one way a fetch may fail.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    BodyHttpClient http([&](const std::string&) { return body; });
    const TFT client(http, "http://asset.test", "http://site.test");

    fetchAndRead(&TFT::get_chess, client);
    fetchAndRead(&TFT::get_equip, client);
    fetchAndRead(&TFT::get_job, client);
    fetchAndRead(&TFT::get_race, client);
    return 0;
}
