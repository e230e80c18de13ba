#pragma once
// The feeds as the last fully successful start fetched them, kept on disk so that a start without
// network can use them instead: the catalogue documents, the lineup list and its name scripts,
// and the guides of the lineups on that list, with a record of the fetch (its time, the set and
// the size, checksum and file of every document). A keep writes all of it into a new folder
// beside the kept one, which then takes its place, so the kept data is always one whole start's:
// a keep that ends part-way leaves the last one as it was. Nothing the record does not list is
// ever read.
//
// Safe to use from several threads at once.

#include "gamedata/data_set.h"
#include "gamedata/http_client.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char Path_feeds[] = "data/feeds/";

// What the record of the kept start says.
struct KeptFetch {
    DataSet set;
    std::int64_t fetchedAt = 0; // seconds since 1970, UTC
};

class KeptFeeds {
public:
    // A kept document larger than `largestDocument` bytes is refused, as an answer that large is.
    explicit KeptFeeds(std::filesystem::path directory = Path_feeds,
        std::uintmax_t largestDocument = std::uintmax_t(DefaultMaxResponseMegabytes) * 1024 * 1024);

    // A document of this start, held in memory until keep() writes it: a start that fails
    // later leaves the copies of the last good one as they were.
    void hold(const std::string& name, std::string body);
    // The guides of the lineups this start lists: the next keep takes over those kept so far,
    // and drops every other.
    void carryGuides(std::vector<std::string> names);
    // Writes every held document and the record into a new folder, which then replaces the kept
    // one (guides of lineups no longer listed go with it). A document whose name no file can have (too long, a device
    // name) is kept under a file named by the name's checksum; one that still cannot be kept is
    // left out with a log line, and a start without network fails to read it alone. Throws
    // FeedError when a file cannot be written, or the directory is a link; the last good keep
    // then stays as it was, and in use. When the last keep holds exactly these documents, only
    // its record is written again (atomically), with the new time.
    void keep(const DataSet& set, std::int64_t fetchedAt);
    // Adds one guide to the last keep at once. Throws FeedError when it cannot be written, or
    // there is no keep to add it to.
    void keepGuide(const std::string& name, std::string_view body);

    // The record, when it is there, readable and for that set. Throws FeedError otherwise.
    KeptFetch fetch(const DataSet& set) const;
    // A kept copy the record lists, still the one it describes. Throws FeedError when the copy
    // is not listed, missing, unreadable, not a regular file, too large or not the recorded one.
    std::string read(const std::string& name) const;

    struct Record; // the record of the kept start, as fetch.ini holds it

private:
    Record currentRecord() const;
    std::string readListed(const Record& record, const std::string& name) const;
    // Whether the last keep holds exactly what a keep now would: every held document, byte for
    // byte, and the guides carried over, still as recorded, and nothing else.
    bool holdsKeptDocuments(const Record& last) const;
    // Puts the new keep's folder in place of the kept one: the kept one is renamed aside, the
    // new one renamed in, the old one removed. Throws FeedError, with the kept one back in place,
    // when either rename fails.
    void replaceKeptFolder(const std::filesystem::path& newKeep) const;
    // A keep that ended between its two renames left no kept folder, only the last one under its
    // waiting name: that one is put back.
    void finishInterruptedKeep() const;

    std::filesystem::path m_directory;
    std::uintmax_t m_largestDocument;
    mutable std::mutex m_lock; // over the held documents and every write
    std::map<std::string, std::string> m_held;
    std::set<std::string> m_guides;
};
