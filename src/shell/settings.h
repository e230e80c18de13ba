#pragma once
// The program's settings, read once from zandrel.ini in the working directory before any fetch.
// A missing file or key gives the built-in value; users never need to edit the file.

#include "autobuy/shop_geometry.h"
#include "gamedata/data_set.h"
#include "gamedata/http_client.h"
#include "shell/overlay_settings.h"

#include <string>
#include <string_view>

struct Settings {
    std::string assetHost = "https://game.gtimg.cn"; // [hosts] asset
    std::string siteHost = "https://lol.qq.com"; // [hosts] site
    std::string caFile; // [tls] ca_file: extra CA bundle, optional
    HttpTimeouts timeouts; // [net] connect_timeout, stall_timeout and request_timeout, whole seconds
    long maxResponseMegabytes = DefaultMaxResponseMegabytes; // [net] max_response_mb
    size_t parallel = 8; // [net] parallel: downloads at once, 1 to 64; 1 fetches one after another
    std::string scenario; // [simulation] scenario: the simulated game's script; empty: no game
    DataSet data; // [data] catalogue and lineups: the set's segments in the feeds' paths
    bool offlineLast = false; // [net] offline=last: a start without network uses the kept feeds
    OverlaySettings overlay; // [layout], [ui] and [keys]: bad values are logged, never fatal
    ShopTuning shop; // [autobuy]: where the shop lies; bad values are logged, never fatal
};

// Parses the INI text. Throws std::runtime_error when a host is not a base address (scheme http
// or https, a host of at most 253 characters, an optional port, nothing after it), a time-out is
// not a whole number of seconds from 1 to 3600, the response cap not one of megabytes from 1 to
// 1024, parallel not a whole number from 1 to 64, a [data] value not a plain path segment, or
// [net] offline neither "off" nor "last".
Settings parseSettings(std::string_view iniText);

// The file's bytes as UTF-8 text, as editors save it: UTF-8 with or without a byte-order mark,
// or UTF-16 (either byte order) after its mark. Throws std::runtime_error saying why otherwise.
std::string settingsText(std::string_view bytes);

// Reads the file; a missing file gives the built-in settings. A file that exists but cannot be
// read or decoded throws std::runtime_error naming the file and the reason.
Settings loadSettings(const std::string& path = "zandrel.ini");
