// The names and paths of the cached pictures: only plain file names are fetched and written, an
// address encoded where it must be, and names and whole paths longer than the file system or
// Windows takes refused.

#include "gamedata/cache_files.h"
#include "gamedata/picture_refresh.h"
#include "gamedata/url.h"

#include "picture_cache_fixture.h"

#include <algorithm>
#include <set>

namespace {

namespace fs = std::filesystem;

TEST_F(PictureCache, NameThatIsNoPlainFileNameIsNeverFetchedOrWritten)
{
    Catalogue catalogue = hostedCatalogue();
    host(Champions + std::string("a?b#c.png"), "odd but plain");
    host(WideChampions + std::string("a?b#c.jpg"), "odd but plain, wide");
    catalogue.chess = {champion("../escape.png"), champion(".."), champion("."), champion("a\\b.png"),
        champion("C:evil.png"), champion("line\nbreak.png"), champion(""), champion(nullptr), champion("a?b#c.png")};
    catalogue.equip = {addressed<EquipRecord>(m_base + "/img/equip/"), addressed<EquipRecord>(m_base + "/img/.."),
        addressed<EquipRecord>(m_base + "/img/equip/301.png")};
    catalogue.job = {addressed<JobRecord>("C:\\x\\..\\..\\evil.png")};
    catalogue.race = {addressed<RaceRecord>(7)};

    testing::internal::CaptureStdout();
    downSJ(catalogue, *m_http, m_base);
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(m_server.requestedPaths(), (std::vector<std::string>{"/images/lol/act/img/tft/champions/a?b#c.png",
                                             "/images/lol/tft/cham-icons/624x318/a?b#c.jpg", "/img/equip/301.png"}));
    EXPECT_EQ(filesWritten(),
        (std::set<std::string>{"data/chess/a?b#c.png", "data/chess_d/a?b#c.jpg", "data/equip/301.png"}));
    EXPECT_FALSE(fs::exists(m_work.path().parent_path() / "escape.png"));
    // Eight bad champion names, twice (square and wide), two bad items, one class, one origin.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 20);
    EXPECT_NE(log.find("跳过图片 文件名不可用 \"../escape.png\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("跳过图片 文件名不可用 \"line\\nbreak.png\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("跳过图片 文件名不可用 null\n"), std::string::npos) << log;
    EXPECT_NE(log.find("跳过图片 文件名不可用 7\n"), std::string::npos) << log;
}

// An address with a blank is fetched, the blank sent as %20, and stored under its name as given.
TEST_F(PictureCache, AddressWithBlanksIsFetchedWithThemEncoded)
{
    Catalogue catalogue = hostedCatalogue();
    host("/img/equip/blank name.png", "blank");
    host("/img/equip/亚索 2.png", "chinese");
    host("/img/equip/already%20encoded.png", "kept");
    catalogue.equip = {addressed<EquipRecord>(m_base + "/img/equip/blank name.png"),
        addressed<EquipRecord>(m_base + "/img/equip/亚索 2.png"),
        addressed<EquipRecord>(m_base + "/img/equip/already%2520encoded.png")};

    downSJ(catalogue, *m_http, m_base);

    EXPECT_EQ(readFile("data/equip/blank name.png"), "blank");
    EXPECT_EQ(readFile("data/equip/亚索 2.png"), "chinese");
    EXPECT_EQ(readFile("data/equip/already%2520encoded.png"), "kept");
}

TEST(Addresses, OnlyWhatCannotStandInAnAddressIsEncoded)
{
    EXPECT_EQ(encodeAddress("https://h:1/a b/c.png"), "https://h:1/a%20b/c.png");
    EXPECT_EQ(encodeAddress("http://h/亚"), "http://h/%E4%BA%9A");
    EXPECT_EQ(encodeAddress("http://h/\t\"<>\\^`{|}\x7f"), "http://h/%09%22%3C%3E%5C%5E%60%7B%7C%7D%7F");
    const std::string kept = "https://user@h:8/p%20q/;x=1?a=b&c=d#f~!$'()*+,-._";
    EXPECT_EQ(encodeAddress(kept), kept);
}

TEST(CacheFiles, PlainFileNames)
{
    for (const char* plain : {"Aatrox.png", "Miss Fortune.png", "a?b.png", ".hidden", ".a", "亚索.png", "CONSOLE.png",
             "com10.png", "lpt.png", "nul_.png", "xcon.png", "com.png", "Aux-1.png", "prn1.png"})
        EXPECT_TRUE(isPlainFileName(plain)) << plain;
    for (const char* bad : {"", ".", "..", "a/b", "/abs", "a\\b", "C:x", "C:", "x:stream", "tab\there", "del\x7f",
             "CON", "con", "NUL.png", "nul.tar.gz", "aux", "Aux.jpg", "PRN.png", "COM1.png", "com9", "COM0.png", "lpt1",
             "LPT9.png", "nul .png", "CONIN$", "conout$.png", "COM\xC2\xB9.png", "lpt\xC2\xB3", "x.zandrel-part",
             // Windows drops a trailing dot or blank, so the file would get another name.
             "...", "a.png.", "a.png ", "Aatrox ", "x. "})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    EXPECT_FALSE(isPlainFileName(std::string_view("nul\0x", 5)));
    EXPECT_TRUE(isPlainFileName(std::string(251, 'a') + ".png")); // 255 bytes: as long as a name can be
    EXPECT_FALSE(isPlainFileName(std::string(252, 'a') + ".png")); // 256
    std::string wide = std::string(84, 'a'); // Chinese characters take three bytes each
    for (int i = 0; i < 57; ++i)
        wide += "亚";
    EXPECT_TRUE(isPlainFileName(wide));
    EXPECT_FALSE(isPlainFileName(wide + "a"));
}

TEST(CacheFiles, WholePathsLongerThanWindowsTakesAreRefused)
{
    const std::string folder = "C:\\Games\\Zandrel\\data\\chess\\"; // 28 units
    struct Case {
        std::string directory;
        std::string name;
        bool fits;
    };
    const std::vector<Case> cases = {
        {folder, "Aatrox.png", true},
        {folder, std::string(231, 'a'), true}, // 28 + 231 = 259
        {folder, std::string(232, 'a'), false}, // 260: MAX_PATH with its terminating zero
        {"C:\\Games\\Zandrel\\data\\chess", std::string(231, 'a'), true}, // the separator is counted once
        {folder, std::string(77, 'a') + "亚", true}, // three bytes, one unit
        {folder, std::string(230, 'a') + "\xF0\x9F\x98\x80", false}, // one character, two units
        // A short name still needs room for the temporary file it is written through.
        {std::string(258 - temporaryNameLength(), 'd') + "\\", "a.png", true}, // 259 with it
        {std::string(259 - temporaryNameLength(), 'd') + "\\", "a.png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitsWindowsPath(c.directory, c.name), c.fits) << c.directory << " " << c.name;
}

// Long names are written whole, never cut short by a temporary name that passes the file
// system's limit; names beyond it are skipped like any unusable name.
TEST_F(PictureCache, NamesUpToTheLongestAreWrittenAndLongerOnesSkipped)
{
    Catalogue catalogue = hostedCatalogue();
    const std::string longest = std::string(251, 'a') + ".png"; // its wide name is 255 bytes too
    const std::string tooLong = std::string(252, 'b') + ".png";
    const std::string wideTooLong = std::string(252, 'c'); // 252 bytes, but 256 as "ccc….jpg"
    // The server can keep what the file system takes; the longer names are never asked for.
    host(Champions + longest, "square");
    host(WideChampions + widePictureName(longest), "wide");
    host(Champions + wideTooLong, "square");
    catalogue.chess = {
        champion(longest), champion(tooLong), champion(wideTooLong), champion("NUL.png"), champion("com1")};

    testing::internal::CaptureStdout();
    downSJ(catalogue, *m_http, m_base);
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(readFile(fs::path(Path_chess) / longest), "square");
    EXPECT_EQ(readFile(fs::path(Path_chess_D) / widePictureName(longest)), "wide");
    for (const MirrorRequest& request : m_server.requests())
        EXPECT_EQ(request.path.find(tooLong), std::string::npos) << request.path;
    EXPECT_EQ(readFile(fs::path(Path_chess) / wideTooLong), "square");
    EXPECT_FALSE(fs::exists("data/chess/NUL.png"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 7) << log; // two for each bad name, one for the wide one
    EXPECT_NE(log.find("跳过图片 文件名不可用 \"NUL.png\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("跳过图片 文件名不可用 \"com1\"\n"), std::string::npos) << log;
}

} // namespace
