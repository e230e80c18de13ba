#pragma once
// The feeds as the last fully successful start fetched them, kept on disk so that a start without
// network can use them instead: the catalogue documents, the lineup list and its name scripts,
// each under the last segment of its address, and a record of the fetch (its time, the set and
// the size and checksum of every document). Guides are kept one by one as they arrive. Every
// file is written under a temporary name and renamed into place.
//
// Safe to use from several threads at once.

#include "gamedata/data_set.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

inline constexpr char Path_feeds[] = "data/feeds/";

// What the record of the kept start says.
struct KeptFetch {
    DataSet set;
    std::int64_t fetchedAt = 0; // seconds since 1970, UTC
};

class KeptFeeds {
public:
    explicit KeptFeeds(std::filesystem::path directory = Path_feeds);

    // A document of this start, held in memory until keep() writes it: a start that fails
    // later leaves the copies of the last good one as they were.
    void hold(const std::string& name, std::string body);
    // Writes every held document, then the record of the fetch; the directory is made when it
    // is missing. Throws FeedError when a file cannot be written.
    void keep(const DataSet& set, std::int64_t fetchedAt);
    // Writes one guide at once. Throws FeedError when it cannot be written.
    void keepGuide(const std::string& name, std::string_view body);

    // The record, when it is there, readable and for that set. Throws FeedError otherwise.
    KeptFetch fetch(const DataSet& set) const;
    // A kept copy; a document the record lists must still be the one it describes. Throws
    // FeedError when the copy is missing, unreadable or not the recorded one.
    std::string read(const std::string& name) const;

private:
    std::filesystem::path pathOf(const std::string& name) const;

    std::filesystem::path m_directory;
    mutable std::mutex m_lock; // over the held documents and every write
    std::map<std::string, std::string> m_held;
};
