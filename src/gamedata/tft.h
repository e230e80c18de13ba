#pragma once
// The data client: the catalogue from the asset host and the official lineups from the site
// host. Every call makes its GETs at once and returns new values or throws FeedError; the client
// keeps nothing between calls.

#include "gamedata/http_client.h"
#include "gamedata/lineup.h"
#include "gamedata/records.h"

#include <string>
#include <vector>

class TFT {
public:
    // Hosts are base addresses without a trailing "/", such as "https://game.gtimg.cn".
    TFT(HttpClient& http, std::string assetHost, std::string siteHost);

    // Sent with every catalogue and lineup fetch (never with picture downloads).
    HttpHeaders headers;

    std::vector<ChessRecord> get_chess() const;
    std::vector<EquipRecord> get_equip() const; // without the excluded item ids
    std::vector<JobRecord> get_job() const;
    std::vector<RaceRecord> get_race() const;

    // The display name of the lineup with that key in the list ("" when it is not a text).
    std::string get_lineName(const std::string& setID) const;
    // Every lineup of the list with its name, sorted by sortID.
    std::vector<LineSummary> get_linelist() const;
    // The guide of the lineup with that line_id.
    Strategy get_strategy(const std::string& listID) const;

private:
    std::string fetch(const std::string& url) const;
    nlohmann::ordered_json fetchLineName(const std::string& setID) const;

    HttpClient& m_http;
    std::string m_assetHost;
    std::string m_siteHost;
};
