#include "gamedata/kept_feeds.h"

#include "common/diag.h"
#include "common/safe_files.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"

#include <charconv>
#include <optional>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The record of the kept start; no kept feed is named like it (they all end in ".js").
constexpr char RecordName[] = "fetch.ini";
// A record lists a few hundred documents at most, each in one short line.
constexpr std::uintmax_t LargestRecord = 256 * 1024;
// A new keep is made in a folder beside the kept one, named after it with this and random
// letters; the kept one waits under the other name while the new one takes its place.
constexpr std::string_view NewKeepSuffix = ".keep-";
constexpr std::string_view LastKeepSuffix = ".last-";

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

std::string describe(std::string_view body)
{
    return std::to_string(body.size()) + " " + checksum(body);
}

// Names as a file system that ignores letter case compares them (the kept names are ASCII:
// keys and ids in them are percent-encoded).
std::string folded(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The folder itself, however its name was written ("data/feeds/" or "data/feeds").
fs::path withoutTrailingSeparator(const fs::path& directory)
{
    fs::path folder = directory.lexically_normal();
    return folder.has_filename() ? folder : folder.parent_path();
}

// Folders beside the kept one that a keep made: its new keeps, and the kept one while it is
// being replaced.
std::vector<fs::path> keepsBeside(const fs::path& folder, std::string_view suffix)
{
    std::vector<fs::path> found;
    const std::string prefix = folder.filename().string() + std::string(suffix);
    std::error_code error;
    const fs::path parent = folder.has_parent_path() ? folder.parent_path() : fs::path(".");
    for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with(prefix))
            found.push_back(it->path());
    return found;
}

} // namespace

// One kept document as the record lists it.
struct KeptDocument {
    std::string description; // "size checksum"
    std::string file; // its file in the keep's folder
};

struct KeptFeeds::Record {
    KeptFetch fetch;
    std::map<std::string, KeptDocument> documents;

    // A file name for the document that no other of the keep shares, also where letter case
    // does not count: its own name where a file can have it, else one made from its checksum
    // (the record says which document it holds); "" when no file can be made in the folder.
    std::string freeFileFor(const std::string& name, const fs::path& folder) const
    {
        if (const auto listed = documents.find(name); listed != documents.end())
            return listed->second.file;
        std::set<std::string> taken;
        for (const auto& [other, document] : documents)
            taken.insert(folded(document.file));
        const std::string base = isStorableName(folder, name) ? name : "h-" + checksum(name) + ".js";
        for (int n = 1; n < 100; ++n) {
            const std::string file = n == 1 ? base : std::to_string(n) + "-" + base;
            if (!isStorableName(folder, file))
                return {};
            if (!taken.count(folded(file)))
                return file;
        }
        return {};
    }

    std::string text() const
    {
        std::string out = "catalogue=" + fetch.set.catalogue + "\nlineups=" + fetch.set.lineups +
                          "\nfetched=" + std::to_string(fetch.fetchedAt) + "\n";
        for (const auto& [name, document] : documents) {
            out += "document=" + name + " " + document.description;
            if (document.file != name)
                out += " " + document.file;
            out += "\n";
        }
        return out;
    }
};

namespace {

// Parses the record; nothing when a line or a value is not as keep() writes it.
std::optional<KeptFeeds::Record> parseRecord(const std::string& text)
{
    KeptFeeds::Record record;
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
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), record.fetch.fetchedAt);
            if (error != std::errc() || end != value.data() + value.size())
                return std::nullopt;
            hasTime = true;
        } else if (key == "document") {
            // name, size, checksum and, when it differs from the name, the file.
            std::istringstream words(value);
            std::string name, size, sum, file, more;
            if (!(words >> name >> size >> sum) || (words >> file && words >> more))
                return std::nullopt;
            if (file.empty())
                file = name;
            if (!isPlainFileName(file) || file == RecordName)
                return std::nullopt;
            record.documents[name] = {size + " " + sum, file};
        } else {
            return std::nullopt;
        }
    }
    if (!hasCatalogue || !hasLineups || !hasTime)
        return std::nullopt;
    return record;
}

} // namespace

KeptFeeds::KeptFeeds(fs::path directory, std::uintmax_t largestDocument)
    : m_directory(withoutTrailingSeparator(directory)), m_largestDocument(largestDocument)
{
}

void KeptFeeds::finishInterruptedKeep() const
{
    std::error_code error;
    if (fs::symlink_status(m_directory, error).type() != fs::file_type::not_found)
        return;
    // Ended between its two renames: the last good keep is still whole under its waiting name.
    for (const fs::path& last : keepsBeside(m_directory, LastKeepSuffix)) {
        fs::rename(last, m_directory, error);
        if (!error)
            return;
    }
}

KeptFeeds::Record KeptFeeds::currentRecord() const
{
    finishInterruptedKeep();
    const fs::path file = m_directory / RecordName;
    std::string why;
    const std::optional<std::string> text = readRegularFile(file, LargestRecord, &why);
    if (!text)
        throw FeedError("没有保存的数据 (no kept data: " + why + ")");
    std::optional<Record> record = parseRecord(*text);
    if (!record)
        throw FeedError("没有保存的数据:" + file.string() + " 不是数据的记录 (" + file.string() +
                        " cannot be read as a record of a fetch)");
    return std::move(*record);
}

std::string KeptFeeds::readListed(const Record& record, const std::string& name) const
{
    const auto listed = record.documents.find(name);
    if (listed == record.documents.end())
        throw FeedError("没有保存的 " + name + ":" + (m_directory / RecordName).string() +
                        " 没有列出它 (no kept copy " + name + ": not listed)");
    const fs::path file = m_directory / listed->second.file;
    std::string why;
    std::optional<std::string> body = readRegularFile(file, m_largestDocument, &why);
    if (!body)
        throw FeedError("没有保存的 " + name + " (no kept copy " + name + ": " + why + ")");
    if (describe(*body) != listed->second.description)
        throw FeedError("保存的 " + file.string() + " 已被改动,与其他数据不是同一次获取的 (kept copy " + file.string() +
                        " is not the one fetched with the others)");
    return std::move(*body);
}

bool KeptFeeds::holdsKeptDocuments(const Record& last) const
{
    // The names a keep in a new folder would list: the held documents, and the guides it carries over.
    std::set<std::string> listed;
    for (const auto& [name, body] : m_held) {
        const auto kept = last.documents.find(name);
        if (name == RecordName || kept == last.documents.end())
            return false;
        const std::optional<std::string> copy = readRegularFile(m_directory / kept->second.file, m_largestDocument);
        if (!copy || *copy != body)
            return false;
        listed.insert(name);
    }
    for (const std::string& guide : m_guides) {
        if (listed.count(guide) || !last.documents.count(guide))
            continue;
        try {
            readListed(last, guide);
        } catch (const FeedError&) {
            return false; // a new keep leaves it out
        }
        listed.insert(guide);
    }
    return listed.size() == last.documents.size();
}

void KeptFeeds::replaceKeptFolder(const fs::path& newKeep) const
{
    std::error_code error;
    const bool hadOne = fs::symlink_status(m_directory, error).type() != fs::file_type::not_found;
    const fs::path last =
        temporaryNameBeside(m_directory, m_directory.filename().string() + std::string(LastKeepSuffix), "");
    if (hadOne) {
        fs::rename(m_directory, last, error);
        if (error)
            throw FeedError("无法移开 " + m_directory.string() + " (cannot set " + m_directory.string() +
                            " aside: " + error.message() + ")");
    }
    fs::rename(newKeep, m_directory, error);
    if (error) {
        std::error_code ignored;
        if (hadOne)
            fs::rename(last, m_directory, ignored);
        throw FeedError("无法用 " + newKeep.string() + " 替换 " + m_directory.string() + " (cannot put " +
                        newKeep.string() + " in place of " + m_directory.string() + ": " + error.message() + ")");
    }
    fs::remove_all(last, error);
}

void KeptFeeds::hold(const std::string& name, std::string body)
{
    std::lock_guard guard(m_lock);
    m_held[name] = std::move(body);
}

void KeptFeeds::carryGuides(std::vector<std::string> names)
{
    std::lock_guard guard(m_lock);
    m_guides = std::set<std::string>(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
}

void KeptFeeds::keep(const DataSet& set, std::int64_t fetchedAt)
{
    std::lock_guard guard(m_lock);
    if (m_directory.has_parent_path())
        makeOwnDirectory(m_directory.parent_path());
    finishInterruptedKeep();
    std::error_code error;
    if (fs::symlink_status(m_directory, error).type() != fs::file_type::not_found)
        refuseLinkedFolders(m_directory);
    std::optional<Record> last;
    try {
        last = currentRecord();
    } catch (const FeedError&) {
        // No good keep before this one: nothing to carry over.
    }
    // What earlier keeps that ended early left beside it.
    for (const fs::path& left : keepsBeside(m_directory, NewKeepSuffix))
        fs::remove_all(left, error);

    // Most starts fetch what the last one kept, byte for byte: then only the record's time is
    // new, and writing every document into a new folder would change nothing else.
    if (last && holdsKeptDocuments(*last)) {
        Record record = std::move(*last);
        record.fetch = {set, fetchedAt};
        writeFileAtomically(m_directory / RecordName, record.text());
        m_held.clear();
        m_guides.clear();
        return;
    }

    const fs::path folder =
        temporaryNameBeside(m_directory, m_directory.filename().string() + std::string(NewKeepSuffix), "");
    if (!fs::create_directory(folder, error))
        throw FeedError("无法创建文件夹 " + folder.string() + " (cannot make " + folder.string() +
                        (error ? ": " + error.message() : ": it exists") + ")");
    Record record;
    record.fetch = {set, fetchedAt};
    try {
        const auto add = [&](const std::string& name, std::string_view body) {
            // Judged in the new folder, whose longer name the whole path passes through first.
            const std::string file = name == RecordName ? std::string() : record.freeFileFor(name, folder);
            if (file.empty()) {
                diag::log("数据未保存 文件名不可用 " + name);
                return;
            }
            writeFileAtomically(folder / file, body);
            record.documents[name] = {describe(body), file};
        };
        for (const auto& [name, body] : m_held)
            add(name, body);
        if (last) {
            for (const std::string& guide : m_guides) {
                if (record.documents.count(guide) || !last->documents.count(guide))
                    continue;
                try {
                    add(guide, readListed(*last, guide));
                } catch (const FeedError& unusable) {
                    diag::log(std::string("攻略未保存 ") + unusable.what());
                }
            }
        }
        writeFileAtomically(folder / RecordName, record.text());
        // The new keep is whole: it takes the place of the last one, whose lineups' scripts that
        // left the list go with it.
        replaceKeptFolder(folder);
    } catch (const FeedError&) {
        fs::remove_all(folder, error);
        throw;
    }
    m_held.clear();
    m_guides.clear();
}

void KeptFeeds::keepGuide(const std::string& name, std::string_view body)
{
    if (!isPlainFileName(name) || name == RecordName)
        throw FeedError("无法保存名为 '" + name + "' 的数据 (no kept copy can be named '" + name + "')");
    std::lock_guard guard(m_lock);
    Record record = currentRecord();
    const std::string file = record.freeFileFor(name, m_directory);
    if (file.empty())
        throw FeedError("无法在 " + m_directory.string() + " 保存名为 '" + name +
                        "' 的数据 (no kept copy can be named '" + name + "' in " + m_directory.string() + ")");
    writeFileAtomically(m_directory / file, body);
    record.documents[name] = {describe(body), file};
    writeFileAtomically(m_directory / RecordName, record.text());
}

KeptFetch KeptFeeds::fetch(const DataSet& set) const
{
    const Record record = currentRecord();
    if (!(record.fetch.set == set))
        throw FeedError("保存的数据属于另一个版本 (no kept data for " + set.catalogue + " and " + set.lineups + ": " +
                        (m_directory / RecordName).string() + " is for " + record.fetch.set.catalogue + " and " +
                        record.fetch.set.lineups + ")");
    return record.fetch;
}

std::string KeptFeeds::read(const std::string& name) const
{
    return readListed(currentRecord(), name);
}
