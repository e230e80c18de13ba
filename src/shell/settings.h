#pragma once
// The program's settings, read once from zandrel.ini in the working directory before any fetch.
// A missing file or key gives the built-in value; users never need to edit the file.

#include "gamedata/data_set.h"
#include "gamedata/http_client.h"

#include <string>
#include <string_view>

struct Settings {
    std::string assetHost = "https://game.gtimg.cn"; // [hosts] asset
    std::string siteHost = "https://lol.qq.com";     // [hosts] site
    std::string caFile;                              // [tls] ca_file: extra CA bundle, optional
    HttpTimeouts timeouts; // [net] connect_timeout and stall_timeout, whole seconds
    std::string scenario;  // [simulation] scenario: the simulated game's script; empty: no game
    DataSet data;          // [data] catalogue and lineups: the set's segments in the feeds' paths
    bool offlineLast = false; // [net] offline=last: a start without network uses the kept feeds
};

// Parses the INI text. Throws std::runtime_error when a host is not a base address (scheme http
// or https, a host, an optional port, nothing after it) or a time-out is not a whole number of
// seconds from 1 to 3600, when a [data] value is not a plain path segment, or when [net] offline is
// neither "off" nor "last".
Settings parseSettings(std::string_view iniText);

// Reads the file; a missing file gives the built-in settings.
Settings loadSettings(const std::string& path = "zandrel.ini");
