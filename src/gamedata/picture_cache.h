#pragma once
// Bringing the picture cache under data/ up to date at start: champions, wide champions, items,
// then class and origin icons (kept as downloaded and recoloured white).

#include "gamedata/http_client.h"
#include "gamedata/records.h"

#include <string>

// For each set whose directory holds fewer entries than the set has records, downloads every
// record's picture (without custom headers) and writes it in place of any older one. A picture
// that answers with a status other than 2xx, or whose file name is not a plain name, is skipped
// with a log line. Transport failures throw TransportError, files that cannot be written FeedError.
// Paths are relative to the working directory; the seven directories must exist.
void downSJ(const Catalogue& catalogue, HttpClient& http, const std::string& assetHost);
