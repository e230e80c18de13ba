#pragma once
// The data client: the catalogue from the asset host and the official lineups from the site
// host. Every call makes its GETs at once (up to the client's `parallel` side by side) and
// returns new values or throws FeedError (TransportError when there was no answer at all). Given
// kept feeds, it hands every document it could read to them, and after useKeptFeeds() it reads the
// kept copies instead of the network.

#include "gamedata/data_set.h"
#include "gamedata/http_client.h"
#include "gamedata/lineup.h"
#include "gamedata/records.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class KeptFeeds;

class TFT {
public:
    // Hosts are base addresses without a trailing "/", such as "https://game.gtimg.cn".
    // The set names the catalogue's and the lineups' folders on the hosts. Kept feeds, when given,
    // must outlive the client: the start-up documents are held there for keeping, and every guide
    // is kept as soon as it has been read.
    // `parallel` is how many name scripts and guides are fetched at once; with 1 every fetch
    // waits for the one before it.
    TFT(HttpClient& http, std::string assetHost, std::string siteHost, DataSet set = {}, KeptFeeds* kept = nullptr,
        size_t parallel = 1);

    // Sent with every catalogue and lineup fetch (never with picture downloads).
    HttpHeaders headers;

    std::vector<ChessRecord> get_chess() const;
    std::vector<EquipRecord> get_equip() const; // without the excluded item ids
    std::vector<JobRecord> get_job() const;
    std::vector<RaceRecord> get_race() const;
    // Called after each answer of a batch; it throws to stop the batch (the rest is abandoned and
    // the exception leaves the call).
    using Checkpoint = std::function<void()>;

    // The four documents at once (one after another with parallel 1, in the order above); the
    // first that fails stops the others and throws.
    Catalogue get_catalogue(const Checkpoint& checkpoint = {}) const;

    // The display name of the lineup with that key in the list ("" when it is not a text).
    std::string get_lineName(const std::string& setID) const;
    // Every lineup of the list with its name, sorted by sortID. The name scripts come up to
    // `parallel` at once after the list, each checked as it arrives: the first that fails stops
    // the rest.
    std::vector<LineSummary> get_linelist(const Checkpoint& checkpoint = {}) const;
    // The guide of the lineup with that line_id.
    Strategy get_strategy(const std::string& listID) const;
    // Called for each guide of get_strategies as it arrives: its index in the list, and the guide
    // or why there is none (the message a FeedError from get_strategy would carry).
    using GuideArrived = std::function<void(size_t index, std::optional<Strategy> guide, const std::string& error)>;
    // The guides of the lineups with these line_ids, as many fetched at once as the client was
    // made for (the kept copies one after another), each handed to `arrived` on the calling
    // thread in the order the answers come. A guide that fails fails alone; an exception from
    // `arrived` stops the rest.
    void get_strategies(const std::vector<std::string>& listIDs, const GuideArrived& arrived) const;

    // From now on every fetch reads the copy kept at the last good start, without any network;
    // a guide that was never kept fails. Only before the client is used from other threads.
    void useKeptFeeds();
    bool usesKeptFeeds() const { return m_offline; }

private:
    // A fetched document: where from, the status it came with (200 for a kept copy), its body.
    struct Fetched {
        std::string url;
        long status = 200;
        std::string body;
    };
    Fetched fetch(const std::string& host, const std::string& path) const;
    // Every path from the host, handed to `read` with its index as it arrives (the kept copies
    // one after another, in order); the first failure, or a throw from `read` or `checkpoint`,
    // stops the rest.
    void fetchEach(const std::string& host, const std::vector<std::string>& paths, const Checkpoint& checkpoint,
        const std::function<void(size_t index, const Fetched& fetched)>& read) const;
    // Hands a start-up document that has been read to the kept feeds.
    void hold(const std::string& path, const std::string& body) const;
    // A catalogue document that has been fetched from path, read and held.
    template <class Record>
    std::vector<Record> readCatalogue(const std::string& path, const Fetched& fetched, bool skipExcluded) const;
    template <class Record>
    std::vector<Record> fetchCatalogue(const char* document, bool skipExcluded) const;
    nlohmann::ordered_json readLineName(
        const std::string& setID, const std::string& path, const Fetched& fetched) const;
    // Reads a guide's script (fetched from path) and keeps it.
    Strategy readStrategy(const std::string& listID, const std::string& path, const std::string& body) const;

    HttpClient& m_http;
    std::string m_assetHost;
    std::string m_siteHost;
    DataSet m_set;
    KeptFeeds* m_kept;
    bool m_offline = false;
    size_t m_parallel;
};
