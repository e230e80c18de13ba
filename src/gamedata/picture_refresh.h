#pragma once
// Bringing the picture cache under data/ up to date at start: champions, wide champions, items,
// then class and origin icons (kept as downloaded and recoloured white).

#include "gamedata/http_client.h"
#include "gamedata/records.h"
#include "gamedata/scaled_copies.h"

#include <cstddef>
#include <functional>
#include <string>

// How far a refresh is: pictures stored (or skipped after their answer) out of those to fetch.
using PictureProgress = std::function<void(size_t done, size_t total)>;

// For each set whose directory lacks a regular file of any name its records give (only those
// names count, each once), downloads every record's picture (without custom headers) and writes
// it in place of any older one. A picture that answers with a status other than 2xx, or whose
// file name cannot be stored, is skipped with a log line. Up to `parallel` downloads run at once,
// started in set and record order; each answer goes to a temporary file as it arrives and is
// renamed into place (a trait icon then recoloured) on the calling thread in that order, each as
// soon as those before it are. The first transport failure or file that cannot be written stops
// the refresh: no further download starts, those under way are abandoned with their temporary
// files, and TransportError (for a transport failure) or FeedError names what failed.
// `progress`, when set, hears of the total before the first download (never when there is nothing
// to fetch) and of every picture after it. Then, downloads or none, every wide picture without an
// up-to-date copy at `copies` (the browser cards' size) gets one (see refreshScaledCopies). Paths
// are relative to the working directory; the seven directories must exist.
void downSJ(const Catalogue& catalogue, HttpClient& http, const std::string& assetHost, size_t parallel = 1,
    const PictureProgress& progress = {}, CopySize copies = {});
