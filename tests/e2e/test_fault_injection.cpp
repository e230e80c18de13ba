// Start-up of the installed program under injected faults: a refused connection, a body cut short
// by a closed connection, a body that does not parse and a stalled transfer, each on one request
// of start-up; and a full disk while the cache or the saved auto list is written. Every time the
// program ends with status 1 before any window, keeps only whole pictures in its cache, loses
// nothing saved before, and the next start on a good server completes.

#include "autobuy/saved_list.h"

#include "files.h"
#include "mirror_server.h"
#include "program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

const fs::path sampleDir = ZANDREL_SAMPLE_DIR;
const std::string catalogueDir = "/images/lol/act/img/tft/js/10.19-2020.S4/";
const std::string championDir = "/images/lol/act/img/tft/champions/";
const std::string wideChampionDir = "/images/lol/tft/cham-icons/624x318/";
const std::string listPath = "/act/AutoCMS/publish/LOLAct/TFTlinelist_set4/TFTlinelist_set4.js";
const std::string namePrefix = "/act/AutoCMS/publish/LOLAct/TFTLineup_set4/TFTLineup_set4_";

// The first window logs this while it is built; the shop watcher logs the other once start-up is
// through its last step.
constexpr char FirstWindowLine[] = "全部 费用";
constexpr char StartedLine[] = "正在寻找游戏,等待开始!";

constexpr char TemporarySuffix[] = ".zandrel-part";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string lastSegment(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// ---- What start-up asks for, derived from the sample mirror ----

// How the program uses a body: a bad one is noticed when it is parsed or read as a picture; the
// square and wide champion pictures and the item pictures are stored exactly as received.
enum class Use { Parsed, StoredAsReceived, Recoloured };

// One request of start-up that a fault is put on.
struct Target {
    std::string name; // for the test's name
    size_t index = 0; // its position among the requests of start-up
    std::string mention; // what the error names when the body is bad
    Use use = Use::Parsed;
    // For a trait icon: its copy as downloaded and its white copy, under the program's directory.
    std::string asReceived;
    std::string whiteCopy;
};

// Every request of a start-up with an empty cache, in the order the program makes them, and the
// targets among them: each catalogue document, the list, the first and last picture of each set
// and the first and last name script.
struct StartupPlan {
    std::vector<std::string> requests;
    std::vector<Target> targets;
};

// One request of start-up and what an error about it names.
struct Request {
    std::string path;
    std::string mention;
};

// Where a set of trait icons is kept: as downloaded, and recoloured white.
struct IconDirectories {
    std::string downloaded;
    std::string white;
};

json catalogueData(const std::string& document)
{
    return json::parse(readFile(sampleDir / catalogueDir.substr(1) / document)).at("data");
}

// Picture addresses in the sample start with the token the mirror replaces by its own address.
std::string pathOnServer(const std::string& address)
{
    const std::string token = "@ASSET_HOST@";
    return address.rfind(token, 0) == 0 ? address.substr(token.size()) : address;
}

// The pictures a document's records point at, each named by its file name.
std::vector<Request> picturesAt(const std::string& document)
{
    std::vector<Request> pictures;
    for (const json& record : catalogueData(document)) {
        const std::string path = pathOnServer(record.at("imagePath").get<std::string>());
        // The items the client drops have no picture on the mirror.
        if (fs::is_regular_file(sampleDir / path.substr(1)))
            pictures.push_back({path, lastSegment(path)});
    }
    return pictures;
}

std::vector<std::string> lineupKeys()
{
    const std::string script = readFile(sampleDir / listPath.substr(1));
    const size_t from = script.find("{return") + 7;
    const json list = json::parse(script.substr(from, script.find(";});/*") - from));
    std::vector<std::string> keys;
    for (const auto& item : list.items())
        keys.push_back(item.key());
    return keys;
}

StartupPlan makeStartupPlan()
{
    StartupPlan plan;
    // A group of requests made one after another; its first and last become targets.
    const auto add = [&plan](const std::string& name, const std::vector<Request>& group, Use use,
                         const IconDirectories& icons = {}) {
        const size_t first = plan.requests.size();
        for (const Request& request : group)
            plan.requests.push_back(request.path);
        const auto target = [&](const std::string& targetName, size_t index) {
            const std::string& file = group[index - first].mention;
            const bool icon = !icons.downloaded.empty();
            plan.targets.push_back(
                {targetName, index, file, use, icon ? icons.downloaded + file : "", icon ? icons.white + file : ""});
        };
        if (group.size() == 1) {
            target(name, first);
            return;
        }
        target("First" + name, first);
        target("Last" + name, first + group.size() - 1);
    };
    for (const auto& [name, document] : {std::pair{"ChampionDocument", "chess.js"}, {"ItemDocument", "equip.js"},
             {"ClassDocument", "job.js"}, {"OriginDocument", "race.js"}})
        add(name, {{catalogueDir + document, document}}, Use::Parsed);

    std::vector<Request> squares, wides;
    for (const json& champion : catalogueData("chess.js")) {
        const std::string name = champion.at("name").get<std::string>();
        squares.push_back({championDir + name, name});
        const std::string wide = name.substr(0, name.find('.')) + ".jpg";
        wides.push_back({wideChampionDir + wide, wide});
    }
    add("ChampionPicture", squares, Use::StoredAsReceived);
    add("WideChampionPicture", wides, Use::StoredAsReceived);
    add("ItemPicture", picturesAt("equip.js"), Use::StoredAsReceived);
    add("ClassIcon", picturesAt("job.js"), Use::Recoloured, {"data/job2/", "data/job/"});
    add("OriginIcon", picturesAt("race.js"), Use::Recoloured, {"data/race2/", "data/race/"});

    add("LineupList", {{listPath, "lineup list"}}, Use::Parsed);
    std::vector<Request> names;
    for (const std::string& key : lineupKeys())
        names.push_back({namePrefix + key + ".js", "lineup " + key});
    add("NameScript", names, Use::Parsed);
    return plan;
}

const StartupPlan& startupPlan()
{
    static const StartupPlan plan = makeStartupPlan();
    return plan;
}

std::vector<std::string> nameScriptPaths()
{
    std::vector<std::string> paths;
    for (const std::string& path : startupPlan().requests)
        if (path.rfind(namePrefix, 0) == 0)
            paths.push_back(path);
    return paths;
}

// ---- The cache ----

// A cache directory and the mirror directory whose files it holds byte for byte; the white trait
// icons are made by the program, so only their wholeness can be checked.
struct CacheSet {
    const char* directory;
    const char* sampleDirectory; // nullptr for the recoloured sets
};

constexpr CacheSet cacheSets[] = {
    {"data/chess", "images/lol/act/img/tft/champions"},
    {"data/chess_d", "images/lol/tft/cham-icons/624x318"},
    {"data/equip", "images/lol/act/img/tft/equip"},
    {"data/job2", "images/lol/act/img/tft/class"},
    {"data/race2", "images/lol/act/img/tft/origin"},
    {"data/job", nullptr},
    {"data/race", nullptr},
};

// A PNG that ends with its end chunk: nothing was cut off.
bool isWholePng(const std::string& bytes)
{
    const std::string signature = "\x89PNG\r\n\x1a\n";
    const std::string end("IEND\xae\x42\x60\x82", 8);
    return bytes.size() > signature.size() + end.size() && bytes.compare(0, signature.size(), signature) == 0 &&
           bytes.compare(bytes.size() - end.size(), end.size(), end) == 0;
}

size_t entriesIn(const fs::path& dir)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++count;
    return count;
}

// No temporary file is left anywhere under data/, and every cached file is a whole picture from
// the mirror, but for the files the caller checks itself (paths under the program's directory).
void expectOnlyWholePictures(const fs::path& programDir, const std::set<fs::path>& checkedElsewhere = {})
{
    for (const auto& entry : fs::recursive_directory_iterator(programDir / "data"))
        EXPECT_FALSE(contains(entry.path().filename().string(), TemporarySuffix)) << entry.path();
    for (const CacheSet& set : cacheSets) {
        const fs::path dir = programDir / set.directory;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (checkedElsewhere.count(fs::relative(entry.path(), programDir)))
                continue;
            const std::string bytes = readFile(entry.path());
            if (set.sampleDirectory) {
                EXPECT_TRUE(bytes == readFile(sampleDir / set.sampleDirectory / entry.path().filename()))
                    << entry.path() << " differs from the mirror's picture";
            } else {
                EXPECT_TRUE(isWholePng(bytes)) << entry.path() << " is not a whole picture";
            }
        }
    }
}

void expectCompleteCache(const fs::path& programDir)
{
    expectOnlyWholePictures(programDir);
    for (const CacheSet& set : cacheSets) {
        if (set.sampleDirectory) {
            EXPECT_EQ(entriesIn(programDir / set.directory), entriesIn(sampleDir / set.sampleDirectory))
                << set.directory;
        }
    }
    EXPECT_EQ(entriesIn(programDir / "data/job"), entriesIn(programDir / "data/job2"));
    EXPECT_EQ(entriesIn(programDir / "data/race"), entriesIn(programDir / "data/race2"));
}

// ---- Running the program ----

// A start on a good mirror goes all the way: every name script is fetched and the shop watcher
// runs; the cache is then complete.
void expectGoodStartCompletes(ProgramRun& run)
{
    MirrorServer good{sampleDir};
    good.start();
    run.writeSettings(settingsFor(good.baseUrl()));
    run.start();
    std::string output;
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
    const std::vector<std::string> requested = good.requestedPaths();
    for (const std::string& path : nameScriptPaths())
        EXPECT_NE(std::find(requested.begin(), requested.end(), path), requested.end()) << path;
    EXPECT_TRUE(run.running()) << run.standardError();
    run.terminate();
    expectCompleteCache(run.dir().toStdString());
}

// ---- Network faults ----

// Endless: a body without end and without a length; Huge: 2 GB announced; Drip: a few bytes a
// second for ever, fast enough for the stall time-out, so only the request's total time ends it.
enum class Fault { Refused, ResetMidBody, BadBody, Stall, Endless, Huge, Drip };

// One fault on one request of start-up, with the pictures fetched this many at once.
struct FaultCase {
    Fault fault;
    Target target;
    size_t parallel = 1;
};

// The program's own default.
constexpr size_t DefaultParallel = 8;

std::string faultName(Fault fault)
{
    switch (fault) {
    case Fault::Refused:
        return "Refused";
    case Fault::ResetMidBody:
        return "ResetMidBody";
    case Fault::BadBody:
        return "BadBody";
    case Fault::Stall:
        return "Stall";
    case Fault::Endless:
        return "Endless";
    case Fault::Huge:
        return "Huge";
    case Fault::Drip:
        return "Drip";
    }
    return {};
}

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << faultName(c.fault) << " at " << startupPlan().requests[c.target.index] << ", " << c.parallel << " at once";
}

std::vector<FaultCase> faultCases()
{
    std::vector<FaultCase> cases;
    for (const Target& target : startupPlan().targets)
        for (const Fault fault : {Fault::Refused, Fault::ResetMidBody, Fault::BadBody, Fault::Stall, Fault::Endless,
                 Fault::Huge, Fault::Drip})
            // A picture stored as received has no form that start-up checks.
            if (!(fault == Fault::BadBody && target.use == Use::StoredAsReceived))
                for (const size_t parallel : {size_t(1), DefaultParallel})
                    cases.push_back({fault, target, parallel});
    return cases;
}

class StartupFault : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override { m_faulty.start(); }

    void inject(const FaultCase& c)
    {
        const std::vector<std::string>& requests = startupPlan().requests;
        const std::string& path = requests[c.target.index];
        MirrorFault fault;
        switch (c.fault) {
        case Fault::Refused:
            // The host goes away just before this request: for the first one, it was never there.
            // Side by side, "just before" is when it is asked for, since the request before it in
            // one-at-a-time order may be answered after it.
            if (c.target.index == 0)
                m_faulty.stop();
            else if (c.parallel > 1)
                m_faulty.refuseConnectionsFrom(path);
            else
                m_faulty.refuseConnectionsAfter(requests[c.target.index - 1]);
            return;
        case Fault::ResetMidBody:
            fault.cut = MirrorCut::CloseMidBody;
            break;
        case Fault::BadBody:
            fault.brokenBody = true;
            break;
        case Fault::Stall:
            fault.cut = MirrorCut::StallMidBody;
            break;
        case Fault::Endless:
            fault.stream = MirrorStream{};
            break;
        case Fault::Huge:
            fault.stream = MirrorStream{2ull << 30, true};
            break;
        case Fault::Drip:
            fault.stream = MirrorStream{0, false, 2, 250ms};
            break;
        }
        m_faulty.setFault(path, fault);
    }

    MirrorServer m_faulty{sampleDir};
    ProgramRun m_run;
};

TEST_P(StartupFault, EndsBeforeAnyWindowAndTheNextStartCompletes)
{
    const FaultCase& c = GetParam();
    const std::vector<std::string>& requests = startupPlan().requests;
    const std::string url = m_faulty.baseUrl() + requests[c.target.index];
    inject(c);
    m_run.writeSettings(settingsFor(m_faulty.baseUrl()) +
                        "[net]\nstall_timeout=1\nrequest_timeout=3\nparallel=" + std::to_string(c.parallel) + "\n");
    m_run.start();
    ASSERT_TRUE(m_run.waitForExit(60000));
    const std::string output = m_run.standardOutput();
    const std::string error = m_run.standardError();

    EXPECT_EQ(m_run.exitCode(), 1) << error;
    // Side by side, the request before a refused one may not be the last on its connection, so
    // the first to meet the closed port can be a later one of those under way.
    const bool anyAddress = c.fault == Fault::Refused && c.parallel > 1;
    if (c.fault == Fault::BadBody)
        EXPECT_TRUE(contains(error, c.target.mention)) << error;
    else
        EXPECT_TRUE(contains(error, "GET " + (anyAddress ? m_faulty.baseUrl() + "/" : url + ":"))) << error;
    if (c.fault == Fault::Endless || c.fault == Fault::Huge) {
        EXPECT_TRUE(contains(error, "the answer is larger than 32 MB ([net] max_response_mb)")) << error;
    }
    if (c.fault == Fault::Drip) {
        EXPECT_TRUE(contains(error, "timed out after 3")) << error;
    }
    EXPECT_FALSE(contains(output, FirstWindowLine)) << output;
    const size_t reached = c.target.index + (c.fault == Fault::Refused ? 0 : 1);
    if (c.parallel == 1) {
        // It stopped at the faulted request: nothing after it reached the server (a refused one
        // never did), and everything before came in the order of one-at-a-time start-up.
        EXPECT_EQ(
            m_faulty.requestedPaths(), std::vector<std::string>(requests.begin(), requests.begin() + long(reached)));
    } else {
        // From the asset host the catalogue's four documents come first, all at once, then the
        // pictures side by side; from the site host, beside them from the start, the lineup list
        // and then its names. The first failure of either ends both, and how many requests of the
        // other reached the server by then depends on when it was noticed (that no new download
        // starts after it is the picture cache's own test).
        const std::vector<std::string> requested = m_faulty.requestedPaths();
        const size_t documents = 4;
        const auto listAt = std::find(requests.begin(), requests.end(), listPath);
        std::vector<std::string> assetRequests;
        std::vector<std::string> siteRequests;
        for (const std::string& path : requested)
            (std::find(listAt, requests.end(), path) != requests.end() ? siteRequests : assetRequests).push_back(path);
        const std::multiset<std::string> catalogue(requests.begin(), requests.begin() + long(documents));
        if (c.target.index < documents || assetRequests.size() < documents) {
            // The start stopped at the catalogue (a failed document, or the list's failure before
            // every document had been asked for): no picture was asked for.
            ASSERT_LE(assetRequests.size(), documents);
            for (const std::string& path : assetRequests)
                EXPECT_EQ(catalogue.count(path), 1u) << path;
        } else {
            EXPECT_EQ(
                std::multiset<std::string>(assetRequests.begin(), assetRequests.begin() + long(documents)), catalogue);
        }
        const std::multiset<std::string> pictures(requests.begin() + long(documents), listAt);
        for (auto it = assetRequests.begin() + long(std::min(documents, assetRequests.size()));
             it != assetRequests.end(); ++it)
            EXPECT_EQ(pictures.count(*it), 1u) << *it;
        // The site's requests are the list, then its names side by side, each once, as far as
        // they got.
        ASSERT_LE(siteRequests.size(), size_t(requests.end() - listAt));
        if (!siteRequests.empty()) {
            EXPECT_EQ(siteRequests.front(), listPath);
            const std::multiset<std::string> names(listAt + 1, requests.end());
            const std::multiset<std::string> namesAskedFor(siteRequests.begin() + 1, siteRequests.end());
            EXPECT_EQ(namesAskedFor.size(), std::set<std::string>(namesAskedFor.begin(), namesAskedFor.end()).size());
            for (const std::string& name : namesAskedFor)
                EXPECT_EQ(names.count(name), 1u) << name;
        }
        if (c.fault != Fault::Refused) {
            EXPECT_NE(std::find(requested.begin(), requested.end(), requests[c.target.index]), requested.end());
        }
    }
    m_faulty.stop();
    const fs::path dir = m_run.dir().toStdString();
    if (c.fault == Fault::BadBody && c.target.use == Use::Recoloured) {
        // The icon is kept as downloaded before it is recoloured; the recolouring failed, so its
        // white copy is missing and the next start downloads the set again.
        expectOnlyWholePictures(dir, {c.target.asReceived});
        EXPECT_FALSE(fs::exists(dir / c.target.whiteCopy)) << c.target.whiteCopy;
    } else {
        expectOnlyWholePictures(dir);
    }

    expectGoodStartCompletes(m_run);
}

INSTANTIATE_TEST_SUITE_P(EachKindOfRequest, StartupFault, testing::ValuesIn(faultCases()),
    [](const testing::TestParamInfo<FaultCase>& param) {
        // One at a time keeps the names the cases had before downloads ran side by side.
        return param.param.target.name + "_" + faultName(param.param.fault) +
               (param.param.parallel == 1 ? "" : "_SideBySide");
    });

// ---- A full disk ----

// Why this process cannot mount a disk of its own, or "" when it can. The first call moves the
// process into a mount namespace of its own with private mounts, so a disk mounted here is seen by
// the programs the test starts and by nobody else, and goes away with the process whatever happens.
std::string mountUnavailable()
{
    static const std::string why = [] {
        if (unshare(CLONE_NEWNS) != 0)
            return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("making mounts private: ") + std::strerror(errno);
        return std::string();
    }();
    return why;
}

// A small tmpfs mounted over a directory, holding what the directory held before, that a filler
// file can fill up.
class SmallDisk {
public:
    SmallDisk(fs::path at, size_t bytes) : m_at(std::move(at))
    {
        fs::path held = m_at;
        held += ".held";
        fs::rename(m_at, held);
        fs::create_directory(m_at);
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", m_at.c_str(), "tmpfs", 0, options.c_str()) != 0)
            throw std::runtime_error("mount tmpfs on " + m_at.string() + ": " + std::strerror(errno));
        fs::copy(held, m_at, fs::copy_options::recursive);
        fs::remove_all(held);
    }
    ~SmallDisk() { umount2(m_at.c_str(), MNT_DETACH); }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Fills the disk until at most `bytes` are left free.
    void fillLeaving(size_t bytes)
    {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string block(4096, 'x');
        while (freeBytes() > bytes && ::write(fd, block.data(), block.size()) > 0) {}
        ::close(fd);
        ASSERT_LE(freeBytes(), bytes);
    }
    void removeFiller() { fs::remove(filler()); }

private:
    fs::path filler() const { return m_at / "filler"; }
    size_t freeBytes() const
    {
        struct statvfs disk {};
        statvfs(m_at.c_str(), &disk);
        return size_t(disk.f_bavail) * size_t(disk.f_frsize);
    }

    fs::path m_at;
};

// Every file under a directory, by its path relative to it, with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).generic_string()] = readFile(entry.path());
    return files;
}

// The parameter is the space left free on the program's data disk.
class FullDisk : public testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
        if (const std::string why = mountUnavailable(); !why.empty())
            GTEST_SKIP() << "a small disk cannot be mounted here: " << why;
        m_server.start();
    }

    MirrorServer m_server{sampleDir};
    ProgramRun m_run;
};

TEST_P(FullDisk, WritingTheCacheLosesNothingSavedBefore)
{
    const fs::path dir = m_run.dir().toStdString();
    const fs::path data = dir / "data";
    // An earlier start kept every square champion picture and an earlier, smaller version of all
    // wide ones but the last; a close saved an auto list. This start downloads the wide set again,
    // over the pictures it has.
    for (const auto& entry : fs::directory_iterator(sampleDir / cacheSets[0].sampleDirectory))
        writeFile(data / "chess" / entry.path().filename(), readFile(entry.path()));
    std::vector<fs::path> squares;
    for (const auto& entry : fs::directory_iterator(data / "chess"))
        squares.push_back(entry.path());
    // In the list's order, the champions' ids: the one left out is the last the start stores. Were
    // it stored early, the set would count as whole again with most of its earlier pictures left,
    // and the next start would not download it again.
    std::sort(squares.begin(), squares.end(), [](const fs::path& a, const fs::path& b) {
        return std::stoi(a.stem().string()) < std::stoi(b.stem().string());
    });
    squares.pop_back();
    for (const fs::path& square : squares)
        writeFile(data / "chess_d" / square.filename().replace_extension(".jpg"), readFile(square));
    writeFile(data / "zdlist.ini", readFile(sampleDir / "game/zdlist.ini"));
    const std::map<std::string, std::string> before = filesUnder(data);

    SmallDisk disk(data, 4 << 20);
    disk.fillLeaving(GetParam());
    m_run.writeSettings(settingsFor(m_server.baseUrl()));
    m_run.start();
    ASSERT_TRUE(m_run.waitForExit(60000));
    const std::string error = m_run.standardError();
    EXPECT_EQ(m_run.exitCode(), 1) << error;
    EXPECT_TRUE(contains(error, "cannot write")) << error;
    EXPECT_FALSE(contains(m_run.standardOutput(), FirstWindowLine));

    // Each earlier file holds what it held, or the whole new picture that replaced it.
    std::set<fs::path> earlier;
    for (const auto& [file, bytes] : before) {
        const fs::path path = fs::path("data") / file;
        earlier.insert(path);
        const std::string now = readFile(dir / path);
        if (now == bytes)
            continue;
        const auto set = std::find_if(std::begin(cacheSets), std::end(cacheSets), [&](const CacheSet& candidate) {
            return candidate.sampleDirectory && path.parent_path() == candidate.directory;
        });
        ASSERT_NE(set, std::end(cacheSets)) << path << " changed";
        EXPECT_TRUE(now == readFile(sampleDir / set->sampleDirectory / path.filename())) << path << " was damaged";
    }
    expectOnlyWholePictures(dir, earlier);

    disk.removeFiller();
    expectGoodStartCompletes(m_run);
}

INSTANTIATE_TEST_SUITE_P(SpaceLeft, FullDisk, testing::Values(size_t(0), size_t(48 << 10), size_t(160 << 10)),
    [](const testing::TestParamInfo<size_t>& param) {
        return param.param == 0 ? std::string("None") : std::to_string(param.param >> 10) + "KiB";
    });

TEST(FullDiskSavedList, SavingKeepsTheListSavedBefore)
{
    if (const std::string why = mountUnavailable(); !why.empty())
        GTEST_SKIP() << "a small disk cannot be mounted here: " << why;
    QTemporaryDir temporary;
    const fs::path dir = temporary.path().toStdString();
    SmallDisk disk(dir, 64 << 10);
    const fs::path file = dir / "zdlist.ini";

    saveSavedList({"Aatrox", "Garen"}, file);
    ASSERT_EQ(readFile(file), "Aatrox Garen ");

    disk.fillLeaving(0);
    saveSavedList({"Ahri", "Jinx", "Lux"}, file);
    EXPECT_EQ(readFile(file), "Aatrox Garen ");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"filler", "zdlist.ini"})); // no temporary file is left

    disk.removeFiller();
    saveSavedList({"Ahri", "Jinx", "Lux"}, file);
    EXPECT_EQ(readFile(file), "Ahri Jinx Lux ");
}

// A keep of the feeds that meets a full disk part-way leaves the last good keep whole: the next
// start without network uses it.
TEST(FullDiskKeptFeeds, AKeepCutShortLeavesTheLastGoodOneForTheNextStartWithoutNetwork)
{
    if (const std::string why = mountUnavailable(); !why.empty())
        GTEST_SKIP() << "a small disk cannot be mounted here: " << why;
    MirrorServer server{sampleDir};
    server.start();
    ProgramRun run;
    const fs::path dir = run.dir().toStdString();
    run.writeSettings(settingsFor(server.baseUrl()) + "[net]\noffline=last\n");
    run.start();
    std::string output;
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
    run.terminate();
    const std::map<std::string, std::string> kept = filesUnder(dir / "data/feeds");

    // The next start fetches everything again (the cache is complete), one lineup renamed, but its
    // keep runs out of space after a few of its documents.
    const std::string renamedPath = "/act/AutoCMS/publish/LOLAct/TFTLineup_set4/TFTLineup_set4_2001.js";
    MirrorFault renamed;
    renamed.body = R"(define(function(){return {"line_name":"改名的阵容"};});/* name */)";
    server.setFault(renamedPath, renamed);
    SmallDisk disk(dir / "data", 24 << 20);
    disk.fillLeaving(16 << 10);
    run.start();
    output.clear();
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
    run.terminate();
    output += run.standardOutput();
    EXPECT_TRUE(contains(output, "数据未保存")) << output;
    EXPECT_EQ(filesUnder(dir / "data/feeds"), kept);

    server.stop();
    run.start();
    output.clear();
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
    run.terminate();
    EXPECT_TRUE(contains(output, "离线 使用保存的数据")) << output;
}

} // namespace
