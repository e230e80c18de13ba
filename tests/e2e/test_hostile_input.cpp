// The installed program against what a hostile server, a planted file or a careless player gives
// it: every answer is capped and every picture's size checked before it is decoded (the peak
// memory of the program is the bound), unusable names are skipped, planted links take no write
// out of data/, settings are read as editors save them, a huge saved list loads quickly, and two
// programs started at once in one folder both start and leave the cache as one run would.

#include "files.h"
#include "mirror_server.h"
#include "picture_fixtures.h"
#include "program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QImage>
#include <QProcess>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

const fs::path sampleDir = ZANDREL_SAMPLE_DIR;
const std::string chessPath = "/images/lol/act/img/tft/js/10.19-2020.S4/chess.js";
const std::string championDir = "/images/lol/act/img/tft/champions/";
const std::string wideChampionDir = "/images/lol/tft/cham-icons/624x318/";
const std::string firstClassIcon = "/images/lol/act/img/tft/class/doushi.png";

constexpr char StartedLine[] = "正在寻找游戏,等待开始!";

// Well above the sample start's 60 MB, far below what any of the attacks took unbounded (2 GB
// and more). Under AddressSanitizer its shadow memory and its quarantine of freed blocks (up to
// 256 MB) come on top.
#ifdef __SANITIZE_ADDRESS__
constexpr long BoundKilobytes = 750 * 1024;
#else
constexpr long BoundKilobytes = 250 * 1024;
#endif

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Every file under the directory (links included, as links), relative to it, with its content.
std::map<std::string, std::string> tree(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(entry.path(), dir).generic_string();
        if (entry.is_symlink())
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[name] = readFile(entry.path());
    }
    return files;
}

// The picture cache of a program's directory, file by file.
std::map<std::string, std::string> pictureCache(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const char* set : {"chess", "chess_d", "equip", "job", "race", "job2", "race2"})
        for (const auto& [name, bytes] : tree(dir / "data" / set))
            files[std::string(set) + "/" + name] = bytes;
    return files;
}

// The names whose content differs, or that only one side has.
std::vector<std::string> differences(
    const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes)
            names.push_back(name);
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            names.push_back(name);
    return names;
}

json sampleChess()
{
    return json::parse(readFile(sampleDir / chessPath.substr(1)));
}

// ---- Hostile answers: the peak memory is the bound ----

struct AnswerCase {
    const char* name;
    std::string path;
    MirrorFault fault;
    std::string reason; // what the error says
    std::string mention; // what it names: the address, or the file a picture was written to
};

std::vector<AnswerCase> answerCases()
{
    MirrorFault endless;
    endless.stream = MirrorStream{};
    MirrorFault huge;
    huge.stream = MirrorStream{2ull << 30, true};
    MirrorFault bomb;
    bomb.body = decompressionBomb(23000, 23000);
    return {
        {"EndlessCatalogueDocument", chessPath, endless, "the answer is larger than 32 MB", chessPath},
        {"EndlessPicture", championDir + "1.png", endless, "the answer is larger than 32 MB", championDir + "1.png"},
        {"TwoGigabytePicture", wideChampionDir + "1.jpg", huge, "the answer is larger than 32 MB",
            wideChampionDir + "1.jpg"},
        {"DecompressionBombAsATraitIcon", firstClassIcon, bomb, "23000 × 23000 pixels, more than 4096 on a side",
            "cannot read data/job2/doushi.png as a picture"},
    };
}

class HostileAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(HostileAnswer, EndsStartUpWithStatusOneNamingItWithinTheMemoryBound)
{
    MirrorServer server{sampleDir};
    server.start();
    server.setFault(GetParam().path, GetParam().fault);
    ProgramRun run;
    run.writeSettings(settingsFor(server.baseUrl()));
    run.startMeasured();
    ASSERT_TRUE(run.waitForExit(120000));
    const std::string error = run.standardError();

    EXPECT_EQ(run.exitCode(), 1) << error;
    EXPECT_TRUE(contains(error, GetParam().mention)) << error;
    EXPECT_TRUE(contains(error, GetParam().reason)) << error;
    const long peak = run.peakKilobytes();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, BoundKilobytes);
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostileAnswer, testing::ValuesIn(answerCases()),
    [](const testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

// Wide pictures are only drawn: a bomb among them shows as a missing picture, and the program
// starts within the bound.
TEST(HostilePictures, DecompressionBombsAsWidePicturesStartWithinTheMemoryBound)
{
    MirrorServer server{sampleDir};
    server.start();
    MirrorFault bomb;
    bomb.body = decompressionBomb(23000, 23000);
    const json chess = sampleChess();
    for (const json& champion : chess.at("data")) {
        const std::string name = champion.at("name").get<std::string>();
        server.setFault(wideChampionDir + name.substr(0, name.find('.')) + ".jpg", bomb);
    }
    ProgramRun run;
    run.writeSettings(settingsFor(server.baseUrl()));
    run.start();
    std::string output;
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();

    const long peak = run.peakKilobytesSoFar();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, BoundKilobytes);
    EXPECT_EQ(readFile(fs::path(run.dir().toStdString()) / "data/chess_d/1.jpg"), *bomb.body);
}

// ---- Names in the catalogue that no file can have ----

TEST(HostileNames, UnusableNamesAreSkippedAndStartUpCompletes)
{
    const std::vector<std::string> names = {std::string(243, 'x') + ".png", std::string(251, 'y') + ".png",
        std::string(300, 'z') + ".png", "CON", "NUL.png", "aux", "COM1.png", "lpt1"};
    json chess = sampleChess();
    MirrorServer server{sampleDir};
    for (size_t i = 0; i < names.size(); ++i) {
        chess["data"][i]["name"] = names[i];
        MirrorFault picture;
        picture.body = "picture " + std::to_string(i);
        server.setFault(championDir + names[i], picture);
    }
    MirrorFault document;
    document.body = chess.dump();
    server.setFault(chessPath, document);
    server.start();
    ProgramRun run;
    run.writeSettings(settingsFor(server.baseUrl()));
    run.start();
    std::string output;
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();

    const fs::path dir = run.dir().toStdString();
    // Names the file system takes are written whole, even where a temporary name used to pass its limit.
    EXPECT_EQ(readFile(dir / "data/chess" / names[0]), "picture 0");
    EXPECT_EQ(readFile(dir / "data/chess" / names[1]), "picture 1");
    for (const size_t unusable : {2u, 3u, 4u, 5u, 6u, 7u}) {
        EXPECT_TRUE(contains(output, "跳过图片 文件名不可用 \"" + names[unusable] + "\"")) << names[unusable];
        if (names[unusable].size() <= 255) {
            EXPECT_FALSE(fs::exists(dir / "data/chess" / names[unusable])) << names[unusable];
        }
    }
}

// A lineup key no file can be named after: the start keeps it all the same, and the next start
// without network shows the whole list.
TEST(HostileNames, ALineupKeyTooLongForAFileIsKeptAndTheNextStartWithoutNetworkHasIt)
{
    const std::string listPath = "/act/AutoCMS/publish/LOLAct/TFTlinelist_set4/TFTlinelist_set4.js";
    const std::string namePrefix = "/act/AutoCMS/publish/LOLAct/TFTLineup_set4/TFTLineup_set4_";
    const std::string longKey(300, 'k');
    std::string list = readFile(sampleDir / listPath.substr(1));
    list.replace(list.find("\"2002\":"), 7, "\"" + longKey + "\":");
    MirrorServer server{sampleDir};
    MirrorFault listFault;
    listFault.body = list;
    server.setFault(listPath, listFault);
    MirrorFault name;
    name.body = readFile(sampleDir / (namePrefix.substr(1) + "2002.js"));
    server.setFault(namePrefix + longKey + ".js", name);
    server.start();
    ProgramRun run;
    run.writeSettings(settingsFor(server.baseUrl()) + "[net]\noffline=last\n");
    run.start();
    std::string output;
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
    run.terminate();
    EXPECT_FALSE(contains(output + run.standardOutput(), "数据未保存")) << output;

    server.stop();
    run.start();
    output.clear();
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
    run.terminate();
    EXPECT_TRUE(contains(output, "离线 使用保存的数据")) << output;
}

// ---- Links planted at the temporary names ----

TEST(PlantedLinks, NoWriteLeavesData)
{
    MirrorServer server{sampleDir};
    server.start();
    ProgramRun run;
    const fs::path dir = run.dir().toStdString();
    const fs::path outside = dir.parent_path() / ("outside-" + dir.filename().string());
    writeFile(outside, "outside");
    fs::create_directories(dir / "data/chess");
    fs::create_directories(dir / "data/job2");
    const json chess = sampleChess();
    for (const json& champion : chess.at("data"))
        fs::create_symlink(outside, dir / "data/chess" / (champion.at("name").get<std::string>() + ".zandrel-part"));
    fs::create_symlink(outside, dir / "data/job2/doushi.png.zandrel-part");
    fs::create_symlink(outside, dir / "data/zdlist.ini.tmp");
    fs::create_symlink(outside, dir / "data/cache.lock.zandrel-part");
    run.writeSettings(settingsFor(server.baseUrl()));
    run.start();
    std::string output;
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
    run.terminate();

    EXPECT_EQ(readFile(outside), "outside");
    EXPECT_EQ(readFile(dir / "data/chess/1.png"), readFile(sampleDir / championDir.substr(1) / "1.png"));
    fs::remove(outside);
}

// ---- Settings as they come ----

struct SettingsCase {
    const char* name;
    std::string bytes; // "@" stands for the mirror's address
    bool starts;
    std::string error; // for one that does not
};

std::string utf16LittleEndian(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

std::vector<SettingsCase> settingsCases()
{
    const std::string ini = "[hosts]\r\nasset=@\r\nsite=@\r\n";
    return {
        {"Utf8WithByteOrderMark", "\xEF\xBB\xBF" + ini, true, ""},
        {"Utf16", utf16LittleEndian(ini), true, ""},
        {"CodePageBytes", ini + "; \xD3\xCE\xCF\xB7\r\n", false,
            "zandrel.ini cannot be read: it is neither UTF-8 nor UTF-16"},
        {"HostOfThirtyThousandCharacters", "[hosts]\nasset=https://" + std::string(30000, 'a') + "\nsite=@\n", false,
            "[hosts] asset must be a base address"},
        {"ResponseCapOutOfRange", ini + "[net]\nmax_response_mb=0\n", false, "[net] max_response_mb must be"},
    };
}

class HostileSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(HostileSettings, AreReadAsEditorsSaveThemOrEndStartUpSayingWhy)
{
    MirrorServer server{sampleDir};
    server.start();
    std::string bytes = GetParam().bytes;
    const std::string base = server.baseUrl();
    std::string address; // the UTF-16 form spreads the "@" over two bytes, which stay as they are
    for (size_t at = bytes.find('@'); at != std::string::npos; at = bytes.find('@')) {
        const bool wide = at + 1 < bytes.size() && bytes[at + 1] == '\0';
        std::string replacement = base;
        if (wide) {
            replacement.clear();
            for (const char c : base) {
                replacement += c;
                replacement += '\0';
            }
            bytes.replace(at, 2, replacement);
        } else {
            bytes.replace(at, 1, replacement);
        }
    }
    ProgramRun run;
    run.writeSettings(bytes);
    run.start();
    std::string output;
    if (GetParam().starts) {
        ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
        EXPECT_FALSE(server.requests().empty()); // the configured host, not the built-in one
        return;
    }
    ASSERT_TRUE(run.waitForExit(60000));
    const std::string error = run.standardError();
    EXPECT_EQ(run.exitCode(), 1) << error;
    EXPECT_TRUE(contains(error, GetParam().error)) << error.substr(0, 300);
    EXPECT_TRUE(server.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSettings, testing::ValuesIn(settingsCases()),
    [](const testing::TestParamInfo<SettingsCase>& param) { return std::string(param.param.name); });

// ---- The long saved list ----

struct ListCase {
    const char* name;
    size_t repeats;
    std::string line; // what the log says about the list
};

class LongSavedList : public testing::TestWithParam<ListCase> {};

TEST_P(LongSavedList, StartsWithinTheMemoryBound)
{
    const std::string sample = readFile(sampleDir / "game/zdlist.ini"); // six names
    std::string list;
    for (size_t i = 0; i < GetParam().repeats; ++i)
        list += sample;
    MirrorServer server{sampleDir};
    server.start();
    // The list is in the locale's code page: the program inherits a UTF-8 locale.
    setenv("LC_ALL", "C.UTF-8", 1);
    ProgramRun run;
    writeFile(fs::path(run.dir().toStdString()) / "data/zdlist.ini", list);
    run.writeSettings(settingsFor(server.baseUrl()));
    run.start();
    std::string output;
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output.substr(0, 2000) << run.standardError();

    EXPECT_TRUE(contains(output, GetParam().line)) << output.substr(0, 2000);
    const long peak = run.peakKilobytesSoFar();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, BoundKilobytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LongSavedList,
    testing::Values(ListCase{"HundredThousandNames", 100'000 / 6,
                        "目前的自动列表: ['岩铠', '诺瓦', '赫刃', '星弩', '梦璃', '雪姬']\n"},
        ListCase{"TenMegabytes", 10'000'000 / 38, "自动列表文件过大 未载入 data/zdlist.ini\n"}),
    [](const testing::TestParamInfo<ListCase>& param) { return std::string(param.param.name); });

// ---- Two programs in one folder ----

// Started together again and again, on a mirror slow enough that their downloads overlap: both
// start every time, and the cache ends as one run leaves it.
TEST(TwoInstances, BothStartAndTheCacheIsTheOneOfASingleRun)
{
    MirrorServer server{sampleDir};
    server.start();
    server.setDelayPerRequest(2ms);
    std::map<std::string, std::string> single;
    {
        ProgramRun run;
        run.writeSettings(settingsFor(server.baseUrl()));
        run.start();
        std::string output;
        ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
        run.terminate();
        single = pictureCache(run.dir().toStdString());
        ASSERT_GT(single.size(), 200u);
    }
    for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ProgramRun first;
        first.writeSettings(settingsFor(server.baseUrl()));
        QProcess second;
        second.setWorkingDirectory(first.dir());
        second.setProgram(first.dir() + QStringLiteral("/zandrel"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!env.contains(QStringLiteral("DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        first.start();
        second.start();
        ASSERT_TRUE(second.waitForStarted());
        std::string output;
        ASSERT_TRUE(first.waitForOutput(StartedLine, output)) << output << first.standardError();
        std::string secondOutput;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!contains(secondOutput, StartedLine) && second.state() == QProcess::Running &&
               std::chrono::steady_clock::now() < deadline) {
            second.waitForReadyRead(100);
            secondOutput += second.readAllStandardOutput().toStdString();
        }
        EXPECT_TRUE(contains(secondOutput, StartedLine)) << second.readAllStandardError().toStdString();
        first.terminate();
        second.kill();
        second.waitForFinished(5000);
        EXPECT_EQ(differences(pictureCache(first.dir().toStdString()), single), std::vector<std::string>{});
    }
}

// ---- Large honest pictures ----

// Item pictures of 4096 × 4096 (small files, inside both caps): they are kept at the size they
// are drawn, so the first start and a start with the cache full both stay within the bound.
TEST(LargePictures, ItemPicturesOf4096SquareStartWithinTheMemoryBoundAtEveryStart)
{
    QImage large(4096, 4096, QImage::Format_ARGB32);
    large.fill(QColor(200, 120, 40, 255));
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(large.save(&out, "PNG"));
    MirrorFault picture;
    picture.body = png.toStdString();
    MirrorServer server{sampleDir};
    const json equip = json::parse(readFile(sampleDir / "images/lol/act/img/tft/js/10.19-2020.S4/equip.js"));
    for (const json& item : equip.at("data")) {
        const std::string address = item.at("imagePath").get<std::string>();
        server.setFault(address.substr(address.find("/images/")), picture);
    }
    server.start();
    ProgramRun run;
    run.writeSettings(settingsFor(server.baseUrl()));
    for (const char* start : {"first start", "cache full"}) {
        SCOPED_TRACE(start);
        run.start();
        std::string output;
        ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
        const long peak = run.peakKilobytesSoFar();
        EXPECT_GT(peak, 0);
        EXPECT_LT(peak, BoundKilobytes);
        run.terminate();
    }
    EXPECT_EQ(readFile(fs::path(run.dir().toStdString()) / "data/equip/301.png"), *picture.body);
}

// ---- Folders under data/ that lead elsewhere ----

TEST(LinkedFolders, CopiesAndKeptFeedsAreRefusedWithOneLineAndTheProgramStarts)
{
    MirrorServer server{sampleDir};
    server.start();
    ProgramRun run;
    const fs::path dir = run.dir().toStdString();
    const fs::path outside = dir.parent_path() / ("outside-" + dir.filename().string());
    fs::create_directories(outside / "copies");
    fs::create_directories(outside / "feeds");
    fs::create_directories(dir / "data");
    fs::create_symlink(outside / "copies", dir / "data/chess_d_scaled");
    fs::create_symlink(outside / "feeds", dir / "data/feeds");
    run.writeSettings(settingsFor(server.baseUrl()));
    run.start();
    std::string output;
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
    run.terminate();
    output += run.standardOutput();

    EXPECT_TRUE(fs::is_empty(outside / "copies"));
    EXPECT_TRUE(fs::is_empty(outside / "feeds"));
    EXPECT_TRUE(contains(output, "缩放图片未写入 data/chess_d_scaled 是链接")) << output;
    EXPECT_TRUE(contains(output, "(data/chess_d_scaled is a link")) << output;
    EXPECT_TRUE(contains(output, "数据未保存 data/feeds 是链接")) << output;
    EXPECT_TRUE(contains(output, "(data/feeds is a link")) << output;
    fs::remove_all(outside);
}

// A cache folder the program needs, linked elsewhere, ends the start naming it.
TEST(LinkedFolders, ALinkedCacheFolderEndsStartUpNamingIt)
{
    MirrorServer server{sampleDir};
    server.start();
    ProgramRun run;
    const fs::path dir = run.dir().toStdString();
    const fs::path outside = dir.parent_path() / ("outside-" + dir.filename().string());
    fs::create_directories(outside);
    fs::create_directories(dir / "data");
    fs::create_symlink(outside, dir / "data/equip");
    run.writeSettings(settingsFor(server.baseUrl()));
    run.start();
    ASSERT_TRUE(run.waitForExit(60000));
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(contains(run.standardError(), "data/equip is a link")) << run.standardError();
    EXPECT_TRUE(fs::is_empty(outside));
    fs::remove_all(outside);
}

// ---- Nothing waits silently ----

TEST(NoSilentWait, AHeldCacheLockIsSaidOnceAndGivenUpAfterTheRequestTimeout)
{
    MirrorServer server{sampleDir};
    server.start();
    ProgramRun run;
    const fs::path dir = run.dir().toStdString();
    fs::create_directories(dir / "data");
    const int lock = ::open((dir / "data/cache.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0); // another Zandrel, for good
    run.writeSettings(settingsFor(server.baseUrl()) + "[net]\nrequest_timeout=2\n");
    run.start();
    ASSERT_TRUE(run.waitForExit(60000));
    ::close(lock);
    const std::string output = run.standardOutput();

    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(contains(run.standardError(), "data/cache.lock")) << run.standardError();
    const std::string waiting = "等待另一个 Zandrel 更新图片缓存 data/cache.lock";
    EXPECT_TRUE(contains(output, waiting)) << output;
    EXPECT_EQ(output.find(waiting), output.rfind(waiting)) << output;
}

TEST(NoSilentWait, APipeInPlaceOfTheSavedListOrAKeptCopyIsNotWaitedOn)
{
    MirrorServer server{sampleDir};
    server.start();
    ProgramRun run;
    const fs::path dir = run.dir().toStdString();
    fs::create_directories(dir / "data");
    ASSERT_EQ(::mkfifo((dir / "data/zdlist.ini").c_str(), 0600), 0);
    run.writeSettings(settingsFor(server.baseUrl()) + "[net]\noffline=last\n");
    run.start();
    std::string output;
    // The list is not waited on: the start goes on with an empty one.
    ASSERT_TRUE(run.waitForOutput(StartedLine, output)) << output << run.standardError();
    run.terminate();

    // The next start is without network and meets a pipe where a kept copy was.
    server.stop();
    const fs::path chess = dir / "data/feeds/chess.js";
    ASSERT_TRUE(fs::exists(chess));
    fs::remove(chess);
    ASSERT_EQ(::mkfifo(chess.c_str(), 0600), 0);
    run.start();
    ASSERT_TRUE(run.waitForExit(60000));
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(contains(run.standardError(), "chess.js is not a regular file")) << run.standardError();
}

} // namespace
