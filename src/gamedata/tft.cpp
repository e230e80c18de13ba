#include "gamedata/tft.h"

#include "common/diag.h"
#include "gamedata/feed_error.h"
#include "gamedata/kept_feeds.h"
#include "gamedata/paths.h"
#include "gamedata/text_cut.h"
#include "gamedata/url.h"

#include <algorithm>
#include <array>

namespace {

// The addresses on the hosts. The set's segments come from the settings, which let through only
// plain path segments; with the built-in set they are "10.19-2020.S4" and "set4".
std::string cataloguePath(const DataSet& set, const char* document)
{
    return "/images/lol/act/img/tft/js/" + set.catalogue + "/" + document;
}

std::string lineListPath(const DataSet& set)
{
    return "/act/AutoCMS/publish/LOLAct/TFTlinelist_" + set.lineups + "/TFTlinelist_" + set.lineups + ".js";
}

std::string lineNamePath(const DataSet& set, const std::string& key)
{
    return "/act/AutoCMS/publish/LOLAct/TFTLineup_" + set.lineups + "/TFTLineup_" + set.lineups + "_" +
           percentEncodeSegment(key) + ".js";
}

std::string guidePath(const std::string& lineId)
{
    return "/act/a2016Activity/data/ProdDetail_66_" + percentEncodeSegment(lineId) + ".js";
}

// A kept copy goes by the last segment of its address (keys and ids in it are encoded).
std::string keptName(const std::string& path)
{
    return std::string(lastSegment(path));
}

// Items the catalogue never offers; matched as whole texts.
constexpr std::array<std::string_view, 23> ExcludedEquipIds = {"201", "202", "203", "204", "205", "206", "207", "208",
    "209", "210", "211", "212", "317", "324", "331", "333", "337", "340", "342", "346", "349", "352", "355"};

bool isExcludedEquip(const nlohmann::ordered_json& element)
{
    const auto id = element.find("equipId");
    return id != element.end() && id->is_string() &&
           std::find(ExcludedEquipIds.begin(), ExcludedEquipIds.end(), id->get_ref<const std::string&>()) !=
               ExcludedEquipIds.end();
}

// Far deeper than any feed nests. Copying a value recurses once per level, so a body nested
// without end would overflow the stack when its records are built; it fails here instead.
constexpr int DeepestNesting = 512;

nlohmann::ordered_json parseJson(const std::string& text, const std::string& what)
{
    const auto limitNesting = [&](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        if (depth > DeepestNesting)
            throw FeedError(what + ": nested deeper than " + std::to_string(DeepestNesting) + " levels");
        return true;
    };
    try {
        return nlohmann::ordered_json::parse(text, limitNesting);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, and also a number too large for a double (out_of_range), which is no
        // parse_error but makes the body just as unusable.
        throw FeedError(what + ": not JSON (" + e.what() + ")");
    }
}

// A new object of exactly the given keys of `from`, in that order; fails when one is missing.
template <class Keys>
nlohmann::ordered_json pick(const nlohmann::ordered_json& from, const Keys& keys, const std::string& what)
{
    nlohmann::ordered_json picked = nlohmann::ordered_json::object();
    for (const std::string_view key : keys) {
        const auto it = from.find(key);
        if (it == from.end())
            throw FeedError(what + " lacks \"" + std::string(key) + "\"");
        picked[std::string(key)] = *it;
    }
    return picked;
}

// One catalogue document: the listed keys of every element of its "data" array, in order.
template <class Record>
std::vector<Record> parseCatalogue(const std::string& body, const std::string& what, bool skipExcluded)
{
    const nlohmann::ordered_json document = parseJson(body, what);
    if (!document.is_object())
        throw FeedError(what + ": not a JSON object");
    const auto data = document.find("data");
    if (data == document.end() || !data->is_array())
        throw FeedError(what + ": no \"data\" array");

    std::vector<Record> records;
    records.reserve(data->size());
    for (size_t i = 0; i < data->size(); ++i) {
        const nlohmann::ordered_json& element = (*data)[i];
        const std::string where = what + " element " + std::to_string(i);
        if (!element.is_object())
            throw FeedError(where + " is not an object");
        if (skipExcluded && isExcludedEquip(element))
            continue;
        records.emplace_back(pick(element, Record::keys, where));
    }
    return records;
}

// The JSON between two markers of a script; `what` names the script in a failure.
nlohmann::ordered_json cutJson(
    const std::string& body, std::string_view start, std::string_view end, const std::string& what)
{
    const std::optional<std::string> cut = take_middle_text(body, start, end);
    if (!cut)
        throw FeedError(what + ": no \"" + std::string(end) + "\" after \"" + std::string(start) + "\"");
    return parseJson(*cut, what);
}

const nlohmann::ordered_json& member(const nlohmann::ordered_json& object, const char* key, const std::string& what)
{
    if (!object.is_object() || !object.contains(key))
        throw FeedError(what + " lacks \"" + key + "\"");
    return object.at(key);
}

// Reads a fetched body. A body that does not read after a status other than success is said as
// the host's answer, naming the address and the status.
template <class Read>
auto readAnswer(const std::string& url, long status, Read read) -> decltype(read())
{
    try {
        return read();
    } catch (const AnswerError&) {
        throw;
    } catch (const FeedError& e) {
        if (status >= 200 && status <= 299)
            throw;
        throw AnswerError(e.what(), url, status);
    }
}

} // namespace

TFT::TFT(HttpClient& http, std::string assetHost, std::string siteHost, DataSet set, KeptFeeds* kept, size_t parallel)
    : headers{{"User-Agent", "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
                             "Chrome/78.0.3904.108 Safari/537.36"}},
      m_http(http),
      m_assetHost(std::move(assetHost)),
      m_siteHost(std::move(siteHost)),
      m_set(std::move(set)),
      m_kept(kept),
      m_parallel(parallel)
{
}

void TFT::useKeptFeeds()
{
    if (!m_kept)
        throw FeedError("no kept feeds to read");
    m_offline = true;
}

TFT::Fetched TFT::fetch(const std::string& host, const std::string& path) const
{
    if (m_offline)
        return {host + path, 200, m_kept->read(keptName(path))};
    try {
        // Any status will do: a valid body is used whatever the server says about it.
        HttpResponse response = m_http.get(host + path, headers);
        return {host + path, response.status, std::move(response.body)};
    } catch (const HttpError& e) {
        throw TransportError(e.what());
    }
}

void TFT::hold(const std::string& path, const std::string& body) const
{
    if (m_kept && !m_offline)
        m_kept->hold(keptName(path), body);
}

void TFT::fetchEach(const std::string& host, const std::vector<std::string>& paths, const Checkpoint& checkpoint,
    const std::function<void(size_t index, const Fetched& fetched)>& read) const
{
    if (m_offline) {
        for (size_t i = 0; i < paths.size(); ++i) {
            read(i, fetch(host, paths[i]));
            if (checkpoint)
                checkpoint();
        }
        return;
    }
    std::vector<HttpRequest> requests;
    requests.reserve(paths.size());
    for (const std::string& path : paths)
        requests.push_back({host + path, headers});
    m_http.getEach(requests, m_parallel, [&](size_t index, HttpResult result) {
        if (!result.error.empty())
            throw TransportError(result.error);
        // Any status will do, as for a single fetch.
        read(index, {requests[index].url, result.response.status, std::move(result.response.body)});
        if (checkpoint)
            checkpoint();
    });
}

template <class Record>
std::vector<Record> TFT::readCatalogue(const std::string& path, const Fetched& fetched, bool skipExcluded) const
{
    std::vector<Record> records = readAnswer(fetched.url, fetched.status,
        [&] { return parseCatalogue<Record>(fetched.body, keptName(path), skipExcluded); });
    hold(path, fetched.body);
    return records;
}

template <class Record>
std::vector<Record> TFT::fetchCatalogue(const char* document, bool skipExcluded) const
{
    const std::string path = cataloguePath(m_set, document);
    return readCatalogue<Record>(path, fetch(m_assetHost, path), skipExcluded);
}

std::vector<ChessRecord> TFT::get_chess() const
{
    return fetchCatalogue<ChessRecord>("chess.js", false);
}

std::vector<EquipRecord> TFT::get_equip() const
{
    return fetchCatalogue<EquipRecord>("equip.js", true);
}

std::vector<JobRecord> TFT::get_job() const
{
    return fetchCatalogue<JobRecord>("job.js", false);
}

std::vector<RaceRecord> TFT::get_race() const
{
    return fetchCatalogue<RaceRecord>("race.js", false);
}

Catalogue TFT::get_catalogue(const Checkpoint& checkpoint) const
{
    Catalogue catalogue;
    struct Document {
        const char* name;
        std::function<void(const std::string& path, const Fetched& fetched)> read;
    };
    const std::array<Document, 4> documents = {{
        {"chess.js", [&](auto& path, auto& body) { catalogue.chess = readCatalogue<ChessRecord>(path, body, false); }},
        {"equip.js", [&](auto& path, auto& body) { catalogue.equip = readCatalogue<EquipRecord>(path, body, true); }},
        {"job.js", [&](auto& path, auto& body) { catalogue.job = readCatalogue<JobRecord>(path, body, false); }},
        {"race.js", [&](auto& path, auto& body) { catalogue.race = readCatalogue<RaceRecord>(path, body, false); }},
    }};
    std::vector<std::string> paths;
    for (const Document& document : documents)
        paths.push_back(cataloguePath(m_set, document.name));
    fetchEach(m_assetHost, paths, checkpoint,
        [&](size_t index, const Fetched& fetched) { documents[index].read(paths[index], fetched); });
    return catalogue;
}

nlohmann::ordered_json TFT::readLineName(
    const std::string& setID, const std::string& path, const Fetched& fetched) const
{
    const std::string what = "name of lineup " + setID;
    nlohmann::ordered_json name = readAnswer(fetched.url, fetched.status,
        [&] { return member(cutJson(fetched.body, "{return ", ";});/", what), "line_name", what); });
    hold(path, fetched.body);
    return name;
}

std::string TFT::get_lineName(const std::string& setID) const
{
    const std::string path = lineNamePath(m_set, setID);
    const nlohmann::ordered_json name = readLineName(setID, path, fetch(m_siteHost, path));
    return name.is_string() ? name.get<std::string>() : std::string();
}

std::vector<LineSummary> TFT::get_linelist(const Checkpoint& checkpoint) const
{
    const std::string path = lineListPath(m_set);
    const Fetched fetched = fetch(m_siteHost, path);
    const nlohmann::ordered_json list = readAnswer(
        fetched.url, fetched.status, [&] { return cutJson(fetched.body, "{return", ";});/*", "lineup list"); });
    if (!list.is_object())
        throw FeedError("lineup list: not a JSON object");

    if (checkpoint)
        checkpoint();

    // Every member is checked before any name is asked for.
    std::vector<std::string> keys;
    std::vector<nlohmann::ordered_json> fields;
    std::vector<std::string> namePaths;
    for (const auto& [key, value] : list.items()) {
        const std::string what = "lineup " + key;
        if (!value.is_object())
            throw FeedError(what + " is not an object");
        fields.push_back(pick(value, LineSummary::listKeys, what));
        keys.push_back(key);
        // The name script goes by the key in the list, which need not be the line_id.
        namePaths.push_back(lineNamePath(m_set, key));
    }
    fetchEach(m_siteHost, namePaths, checkpoint, [&](size_t index, const Fetched& nameScript) {
        fields[index]["line_name"] = readLineName(keys[index], namePaths[index], nameScript);
    });

    std::vector<LineSummary> lines;
    lines.reserve(fields.size());
    for (nlohmann::ordered_json& one : fields)
        lines.emplace_back(std::move(one));
    maopao(lines);
    hold(path, fetched.body);
    if (m_kept && !m_offline) {
        // The guides of lineups that left the list are not kept any longer.
        std::vector<std::string> guides;
        for (const LineSummary& line : lines)
            guides.push_back(keptName(guidePath(std::string(line.line_id()))));
        m_kept->carryGuides(std::move(guides));
    }
    return lines;
}

namespace {

// The guide object in a guide script: unescaped, its sProdDetail text taken out, its single
// quotes made double ones, parsed. Those inside its texts turn too and break it.
nlohmann::ordered_json guideObject(const std::string& script, const std::string& what)
{
    const nlohmann::ordered_json wrapper = parseJson(lol_unescape(script), what);
    const nlohmann::ordered_json& detail =
        member(member(member(wrapper, "msg", what), "detail", what + " msg"), "sProdDetail", what + " detail");
    if (!detail.is_string())
        throw FeedError(what + ": sProdDetail is not a text");
    std::string text = detail.get<std::string>();
    std::replace(text.begin(), text.end(), '\'', '"');
    nlohmann::ordered_json guide = parseJson(text, what + " sProdDetail");
    if (!guide.is_object())
        throw FeedError(what + ": sProdDetail is not a JSON object");
    return guide;
}

// The apostrophe of the guides' texts, and the form of it that unescaping leaves alone.
constexpr std::string_view ApostropheEntity = "&amp;#39;";
constexpr std::string_view KeptApostrophe = "&amp;#x27;";

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Every text in the value with the kept apostrophes made apostrophes again.
void restoreApostrophes(nlohmann::ordered_json& value)
{
    if (value.is_string()) {
        replaceAll(value.get_ref<std::string&>(), KeptApostrophe, "'");
    } else if (value.is_structured()) {
        for (nlohmann::ordered_json& inner : value)
            restoreApostrophes(inner);
    }
}

} // namespace

Strategy TFT::get_strategy(const std::string& listID) const
{
    const std::string path = guidePath(listID);
    const Fetched fetched = fetch(m_siteHost, path);
    return readAnswer(fetched.url, fetched.status, [&] { return readStrategy(listID, path, fetched.body); });
}

void TFT::get_strategies(const std::vector<std::string>& listIDs, const GuideArrived& arrived) const
{
    const auto one = [&](size_t index, const std::function<Strategy()>& read) {
        std::optional<Strategy> guide;
        std::string error;
        try {
            guide = read();
        } catch (const FeedError& e) {
            error = e.what();
        }
        arrived(index, std::move(guide), error);
    };
    if (m_offline) {
        for (size_t i = 0; i < listIDs.size(); ++i)
            one(i, [&] { return get_strategy(listIDs[i]); });
        return;
    }
    std::vector<HttpRequest> requests;
    requests.reserve(listIDs.size());
    for (const std::string& listID : listIDs)
        requests.push_back({m_siteHost + guidePath(listID), headers});
    m_http.getEach(requests, m_parallel, [&](size_t index, HttpResult result) {
        one(index, [&] {
            if (!result.error.empty())
                throw TransportError(result.error);
            // Any status will do, as for a single fetch.
            return readAnswer(requests[index].url, result.response.status,
                [&] { return readStrategy(listIDs[index], guidePath(listIDs[index]), result.response.body); });
        });
    });
}

Strategy TFT::readStrategy(const std::string& listID, const std::string& path, const std::string& body) const
{
    const std::string what = "guide of lineup " + listID;
    const std::string start = "var ProdDetail_66_" + listID + "=";
    std::optional<std::string> cut = take_middle_text(body, start, "}]}};");
    if (!cut)
        throw FeedError(what + ": no \"}]}};\" after \"" + start + "\"");
    // The end marker without its ";" gives back the brackets the cut took away.
    const std::string script = *cut + "}]}}";
    nlohmann::ordered_json guide;
    try {
        guide = guideObject(script, what);
    } catch (const FeedError&) {
        // The apostrophe entity turned into a quote that broke the guide: read it again with the
        // entity kept through the swap, and the apostrophes put back in its texts.
        std::string kept = script;
        replaceAll(kept, ApostropheEntity, KeptApostrophe);
        guide = guideObject(kept, what);
        restoreApostrophes(guide);
    }

    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const Strategy::Field& field : Strategy::fieldKeys) {
        const auto it = guide.find(field.key);
        if (it != guide.end())
            fields[std::string(field.key)] = *it;
        else if (field.required)
            throw FeedError(what + " lacks \"" + std::string(field.key) + "\"");
        else
            fields[std::string(field.key)] = "";
    }
    // Kept as soon as it has been read, so that a later start without network still shows it.
    if (m_kept && !m_offline) {
        try {
            m_kept->keepGuide(keptName(path), body);
        } catch (const FeedError& e) {
            diag::log("攻略未保存 " + listID + " " + e.what());
        }
    }
    return Strategy(std::move(fields));
}
