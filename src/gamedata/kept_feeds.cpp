#include "gamedata/kept_feeds.h"

#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// The record of the kept start; no kept feed is named like it (they all end in ".js").
constexpr char RecordName[] = "fetch.ini";

// FNV-1a, 64 bits: enough to tell a document of another start from the recorded one.
std::string checksum(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[size_t(i)] = hex[hash & 0xF];
    return text;
}

std::optional<std::string> readWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return bytes.str();
}

struct Record {
    KeptFetch fetch;
    std::map<std::string, std::string> documents; // name -> "size checksum"
};

// Parses the record; nothing when a line or a value is not as keep() writes it.
std::optional<Record> parseRecord(const std::string& text)
{
    Record record;
    bool hasCatalogue = false, hasLineups = false, hasTime = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            return std::nullopt;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "catalogue") {
            record.fetch.set.catalogue = value;
            hasCatalogue = true;
        } else if (key == "lineups") {
            record.fetch.set.lineups = value;
            hasLineups = true;
        } else if (key == "fetched") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), record.fetch.fetchedAt);
            if (error != std::errc() || end != value.data() + value.size())
                return std::nullopt;
            hasTime = true;
        } else if (key == "document") {
            const auto blank = value.find(' ');
            if (blank == std::string::npos)
                return std::nullopt;
            record.documents[value.substr(0, blank)] = value.substr(blank + 1);
        } else {
            return std::nullopt;
        }
    }
    if (!hasCatalogue || !hasLineups || !hasTime)
        return std::nullopt;
    return record;
}

std::string describe(std::string_view body)
{
    return std::to_string(body.size()) + " " + checksum(body);
}

} // namespace

KeptFeeds::KeptFeeds(std::filesystem::path directory) : m_directory(std::move(directory)) {}

std::filesystem::path KeptFeeds::pathOf(const std::string& name) const
{
    if (!isPlainFileName(name) || name == RecordName)
        throw FeedError("no kept copy can be named '" + name + "'");
    return m_directory / name;
}

void KeptFeeds::hold(const std::string& name, std::string body)
{
    std::lock_guard guard(m_lock);
    m_held[name] = std::move(body);
}

void KeptFeeds::keep(const DataSet& set, std::int64_t fetchedAt)
{
    std::lock_guard guard(m_lock);
    std::error_code error;
    std::filesystem::create_directories(m_directory, error);
    if (error)
        throw FeedError("cannot make " + m_directory.string() + ": " + error.message());
    std::string record = "catalogue=" + set.catalogue + "\nlineups=" + set.lineups +
        "\nfetched=" + std::to_string(fetchedAt) + "\n";
    for (const auto& [name, body] : m_held) {
        writeFileAtomically(pathOf(name), body);
        record += "document=" + name + " " + describe(body) + "\n";
    }
    // Last: until it is in place, the record still describes the documents of the last good start,
    // and read() refuses any document that a write in between has replaced.
    writeFileAtomically(m_directory / RecordName, record);
    m_held.clear();
}

void KeptFeeds::keepGuide(const std::string& name, std::string_view body)
{
    const std::filesystem::path target = pathOf(name);
    std::lock_guard guard(m_lock);
    std::error_code error;
    std::filesystem::create_directories(m_directory, error);
    if (error)
        throw FeedError("cannot make " + m_directory.string() + ": " + error.message());
    writeFileAtomically(target, body);
}

KeptFetch KeptFeeds::fetch(const DataSet& set) const
{
    const std::filesystem::path file = m_directory / RecordName;
    const std::optional<std::string> text = readWhole(file);
    if (!text)
        throw FeedError("no kept data: cannot read " + file.string());
    const std::optional<Record> record = parseRecord(*text);
    if (!record)
        throw FeedError("no kept data: " + file.string() + " cannot be read as a record of a fetch");
    if (!(record->fetch.set == set))
        throw FeedError("no kept data for " + set.catalogue + " and " + set.lineups + ": " + file.string() +
                        " is for " + record->fetch.set.catalogue + " and " + record->fetch.set.lineups);
    return record->fetch;
}

std::string KeptFeeds::read(const std::string& name) const
{
    const std::filesystem::path file = pathOf(name);
    std::optional<std::string> body = readWhole(file);
    if (!body)
        throw FeedError("no kept copy " + file.string());
    const std::optional<std::string> recordText = readWhole(m_directory / RecordName);
    const std::optional<Record> record = recordText ? parseRecord(*recordText) : std::nullopt;
    if (record) {
        const auto listed = record->documents.find(name);
        if (listed != record->documents.end() && listed->second != describe(*body))
            throw FeedError("kept copy " + file.string() + " is not the one fetched with the others");
    }
    return std::move(*body);
}
