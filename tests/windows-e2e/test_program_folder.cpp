// The packaged Windows program in the folders players unpack it into: the zip's readme for the
// player; a folder of 200 characters, where everything the program keeps is written and read
// again; one too long for Windows, and one the player has no right to write to (as under
// C:\Program Files), both refused at once with a box that names the folder and what to do.
//
// The Windows build's tests give the package, the test server as the component and the dialog
// reader in the environment (ZANDREL_E2E_PACKAGE, ZANDREL_E2E_COMPONENT, ZANDREL_E2E_DIALOG), and
// a fresh Wine prefix in WINEPREFIX.

#include "files.h"
#include "mirror_server.h"
#include "overlay_windows.h"
#include "wine_program.h"
#include "x_screen.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTextCodec>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

const fs::path sampleDir = ZANDREL_SAMPLE_DIR;
const std::string readmeName = "使用说明.txt";
const std::string whatToDo = ":请把它解压到可以写入的文件夹,例如 D:\\Zandrel";

fs::path fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        throw std::runtime_error(
            std::string(name) + " is not set: run the tests of the Windows build (ctest -L windows-e2e)");
    return value;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    return lines;
}

// The names in the folder, sorted; for "nothing was written there".
std::vector<std::string> entriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// A relative folder that puts the unpacked program's folder at exactly that many characters of
// its Windows path ("Z:\tmp\<temporary>\<padding>\zandrel"); every temporary directory's name
// is as long as any other's.
fs::path paddingFor(size_t length)
{
    const QTemporaryDir sameLength;
    const size_t around = windowsPath(fs::path(sameLength.path().toStdString()) / "p" / "zandrel").size() - 1;
    if (length <= around || length - around > 255)
        throw std::runtime_error("no single folder name makes a path of " + std::to_string(length) + " characters");
    return std::string(length - around, 'p');
}

// The general-purpose flags of a zip's central directory entry of that name; nothing without one.
std::optional<std::uint16_t> zipEntryFlags(const std::string& zip, const std::string& name)
{
    const auto number = [&](size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(zip[at + size_t(i)]);
        return value;
    };
    const std::string signature = "PK\x01\x02";
    for (size_t at = zip.find(signature); at != std::string::npos && at + 46 <= zip.size();
         at = zip.find(signature, at + 4)) {
        const size_t nameLength = number(at + 28, 2);
        if (zip.compare(at + 46, nameLength, name) == 0 && nameLength == name.size())
            return static_cast<std::uint16_t>(number(at + 8, 2));
    }
    return std::nullopt;
}

// The packaged program unpacked into a folder of its own (unpack), with what a player puts
// beside it; the mirror on 127.0.0.1 as both hosts.
class ProgramFolder : public testing::Test {
protected:
    ProgramFolder() { m_server.start(); }

    WinePackagedProgram& unpack(const fs::path& within = {})
    {
        m_program = std::make_unique<WinePackagedProgram>(fromEnvironment("ZANDREL_E2E_PACKAGE"), within);
        m_program->writeFile(
            "zandrel.ini", "[hosts]\nasset=" + m_server.baseUrl() + "\nsite=" + m_server.baseUrl() + "\n");
        return *m_program;
    }

    void putComponentBeside() const
    {
        const fs::path dir = m_program->programDir();
        fs::copy_file(fromEnvironment("ZANDREL_E2E_COMPONENT"), dir / "dm.dll");
        fs::copy_file(dir / "sample/1920.txt", dir / "1920.txt");
        fs::copy_file(dir / "sample/data/img/tx.bmp", dir / "data/img/tx.bmp");
    }

    void start()
    {
        const fs::path scenario = m_program->scratchDir() / "scenario.json";
        std::ofstream(scenario) << R"({"windows": [{"handle": 1001, "appears": 0}],
          "shops": [{"cards": ["岩铠", "阿琳", "诺瓦", "墨瞳", {"name": "赫刃", "chosen": true}]}]})";
        m_program->start({{"ZANDREL_TEST_SCENARIO", windowsPath(scenario)},
            {"ZANDREL_TEST_GAME_LOG", windowsPath(m_program->scratchDir() / "game.log")}});
    }

    // The message box of the program, read and closed as the player would by the dialog reader
    // under the same Wine, started through the runner when there is one; nothing when none came.
    static std::optional<std::string> closeMessageBox(std::vector<std::string> command = {})
    {
        for (const std::string& part : {std::string("wine"), fromEnvironment("ZANDREL_E2E_DIALOG").string(),
                 std::string("Zandrel"), std::string("90")})
            command.push_back(part);
        const FinishedRun run =
            runToEnd(command.front(), std::vector<std::string>(command.begin() + 1, command.end()), 120000);
        if (run.exitCode != 0)
            return std::nullopt;
        return run.output;
    }

    std::vector<TopLevelWindow> windows() const
    {
        std::error_code error;
        const fs::path wine = fs::read_symlink("/proc/" + std::to_string(m_program->processId()) + "/exe", error);
        return error ? std::vector<TopLevelWindow>{} : m_screen.windowsOf(wine.string());
    }

    // Polls until the condition holds; false once the time is up or the program has ended. The
    // limit only keeps a broken run from hanging.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (condition())
                return true;
            if (!m_program->running() || std::chrono::steady_clock::now() > deadline)
                return false;
            m_program->waitForExit(100);
        }
    }

    std::optional<StartUpWindows> waitForStartUp()
    {
        std::optional<StartUpWindows> shown;
        waitUntil([&] { return (shown = startUpWindows(windows())).has_value(); }, 120s);
        return shown;
    }

    // Presses 关闭 once the toolbar has drawn it, and waits for the end.
    bool closeWithTheButton(const TopLevelWindow& toolbar)
    {
        std::optional<std::pair<int, int>> centre;
        if (!waitUntil(
                [&] { return (centre = buttonCentre(m_screen, toolbar, toolbarButtons, closeButton)).has_value(); },
                10s))
            return false;
        m_screen.click(centre->first, centre->second);
        return m_program->waitForExit(30000);
    }

    std::string output() { return m_program->standardOutput(); }

    MirrorServer m_server{sampleDir};
    std::unique_ptr<WinePackagedProgram> m_program;
    XScreen m_screen;
};

// Notepad shows the readme as it is: UTF-8 with its byte-order mark, Windows line ends, under a
// name that Windows' own unzipping reads as UTF-8. It tells the player what to bring, what
// sample\ holds, where the settings are, which key hides the overlay and what the boxes mean.
TEST_F(ProgramFolder, TheZipHoldsThePlayersReadmeInUtf8WithItsMark)
{
    const std::string zip = readFile(fromEnvironment("ZANDREL_E2E_PACKAGE"));
    const auto flags = zipEntryFlags(zip, "zandrel/" + readmeName);
    ASSERT_TRUE(flags) << "the zip has no zandrel/" << readmeName;
    EXPECT_TRUE(*flags & 0x800) << "the name is not marked as UTF-8";

    const std::string readme = readFile(unpack().programDir() / readmeName);
    ASSERT_TRUE(readme.starts_with("\xEF\xBB\xBF")) << "no byte-order mark";
    const std::string text = readme.substr(3);
    const QString decoded = QString::fromUtf8(text.data(), int(text.size()));
    EXPECT_EQ(decoded.toUtf8().toStdString(), text) << "not UTF-8";
    EXPECT_FALSE(decoded.contains(QChar::ReplacementCharacter));
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line without CR LF at byte " << at;
    for (const char* part : {"dm.dll", "1920.txt", "2560.txt", "data\\img\\tx.bmp", "sample\\", "zandrel.ini",
             "Ctrl+Shift+Z", "Zandrel 需要写入 …\\data", "D:\\Zandrel"})
        EXPECT_THAT(text, HasSubstr(part));
}

// Too long for Windows without long-path support: refused before anything is written or fetched,
// the box naming the folder in full, its length and the longest that works.
TEST_F(ProgramFolder, TooLongForWindowsIsRefusedWithABoxBeforeAnythingIsWritten)
{
    const size_t length = 230;
    WinePackagedProgram& program = unpack(paddingFor(length));
    putComponentBeside();
    const std::string folder = windowsPath(program.programDir());
    ASSERT_EQ(folder.size(), length) << folder;
    const std::vector<std::string> before = entriesOf(program.programDir());

    start();
    const auto shown = closeMessageBox();
    ASSERT_TRUE(shown) << output() << program.standardError();
    EXPECT_THAT(*shown, testing::StartsWith("Zandrel 无法在 " + folder + " 里保存文件:路径有 230 个字符,最多 "));
    EXPECT_THAT(*shown, testing::EndsWith(" 个,请把它解压到路径较短的文件夹,例如 D:\\Zandrel"));
    const QRegularExpressionMatch longest =
        QRegularExpression(QStringLiteral("最多 (\\d+) 个")).match(QString::fromStdString(*shown));
    ASSERT_TRUE(longest.hasMatch()) << *shown;
    EXPECT_GE(longest.captured(1).toInt(), 200) << "a folder of 200 characters must work";
    EXPECT_LT(longest.captured(1).toInt(), 230);
    ASSERT_TRUE(program.waitForExit(60000)) << output();
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_THAT(program.standardError(), HasSubstr(*shown));
    EXPECT_EQ(output(), "") << "nothing else ran";
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_EQ(entriesOf(program.programDir()), before);
}

// A folder of 200 characters holds everything the program keeps: a first start makes the cache
// folders, downloads every picture, makes the scaled copies and keeps the feeds under the lock;
// the close saves the list; the next start reads it all again.
TEST_F(ProgramFolder, OfTwoHundredCharactersWorksFromTheFirstStartToTheNext)
{
    WinePackagedProgram& program = unpack(paddingFor(200));
    ASSERT_EQ(windowsPath(program.programDir()).size(), 200u);
    putComponentBeside();
    const std::string saved = "岩铠 诺瓦 ";
    const std::string savedBytes =
        QTextCodec::codecForName("GBK")->fromUnicode(QString::fromStdString(saved)).toStdString();
    program.writeFile("data/zdlist.ini", savedBytes);

    start();
    auto shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << output() << program.standardError()
                       << (program.running() ? "" : "exit status " + std::to_string(program.exitCode()));
    EXPECT_THAT(linesOf(output()), Contains("目前的自动列表: ['岩铠', '诺瓦']"));
    const fs::path data = program.programDir() / "data";
    for (const char* folder : {"chess", "chess_d", "equip", "job", "race", "job2", "race2", "feeds"})
        EXPECT_FALSE(fs::is_empty(data / folder)) << folder;
    EXPECT_TRUE(fs::is_regular_file(data / "cache.lock"));
    ASSERT_TRUE(fs::is_directory(data / "chess_d_scaled"));
    ASSERT_FALSE(fs::is_empty(data / "chess_d_scaled"));
    EXPECT_FALSE(fs::is_empty(fs::directory_iterator(data / "chess_d_scaled")->path())) << "no scaled copy";
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.path().filename().string().ends_with(".zandrel-part") || entry.path().extension() == ".tmp")
            left.push_back(entry.path().string());
    EXPECT_THAT(left, testing::IsEmpty()) << "a write that did not finish";
    // Loaded: the close must write it anew.
    fs::remove(data / "zdlist.ini");
    ASSERT_TRUE(closeWithTheButton(shown->toolbar)) << output();
    EXPECT_EQ(program.exitCode(), 0) << program.standardError();
    EXPECT_THAT(output(), Not(HasSubstr("自动列表没有保存")));
    EXPECT_EQ(readFile(data / "zdlist.ini"), savedBytes);

    const size_t firstRun = output().size();
    start();
    shown = waitForStartUp();
    ASSERT_TRUE(shown) << describe(windows()) << output().substr(firstRun) << program.standardError();
    EXPECT_THAT(linesOf(output().substr(firstRun)), Contains("目前的自动列表: ['岩铠', '诺瓦']"));
    ASSERT_TRUE(closeWithTheButton(shown->toolbar)) << output().substr(firstRun);
    EXPECT_EQ(program.exitCode(), 0) << program.standardError();
}

// Another user of this machine, as a player without rights on the folder is: nobody, with a Wine
// prefix of its own (Wine runs only in a prefix of the user's own) and a copy of the display's
// key. Everything it runs goes through command(); its wineserver ends with it.
class NobodysWine {
public:
    explicit NobodysWine(const fs::path& home) : m_home(home)
    {
        fs::create_directories(home);
        own(home);
        std::string authority;
        if (const char* file = std::getenv("XAUTHORITY"); file && *file) {
            fs::copy_file(file, home / "Xauthority");
            own(home / "Xauthority");
            authority = "XAUTHORITY=" + (home / "Xauthority").string();
        }
        m_runner = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--", "env", "HOME=" + home.string(),
            "WINEPREFIX=" + (home / "prefix").string()};
        if (!authority.empty())
            m_runner.push_back(authority);
        const fs::path sources = ZANDREL_E2E_SOURCE_DIR;
        m_made = run({(sources / "make_prefix.sh").string(), (sources / "font_substitutes.reg.txt").string()}, 180000)
                     .exitCode == 0;
    }
    ~NobodysWine() { run({"wineserver", "-k"}, 30000); }

    bool made() const { return m_made; }
    const std::vector<std::string>& runner() const { return m_runner; }

    FinishedRun run(const std::vector<std::string>& command, int milliseconds) const
    {
        std::vector<std::string> arguments(m_runner.begin() + 1, m_runner.end());
        arguments.insert(arguments.end(), command.begin(), command.end());
        return runToEnd(m_runner.front(), arguments, milliseconds);
    }

private:
    static void own(const fs::path& path)
    {
        if (::chown(path.c_str(), 65534, 65534) != 0)
            throw std::runtime_error("cannot give " + path.string() + " to nobody");
    }

    fs::path m_home;
    std::vector<std::string> m_runner;
    bool m_made = false;
};

// As under C:\Program Files: the folder is another user's (root's here, who unpacked it), and the
// player may read it but not write it. One box names data\ in full and says what to do; nothing
// is written or fetched.
TEST_F(ProgramFolder, ThatThePlayerMayNotWriteIsRefusedWithABox)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the program runs as the user nobody, who must not write the folder";
    WinePackagedProgram& program = unpack();
    putComponentBeside();
    // The temporary directory is root's alone: nobody must reach the program inside it.
    fs::permissions(program.scratchDir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
    const NobodysWine wine(program.scratchDir() / "nobody");
    ASSERT_TRUE(wine.made()) << "no Wine prefix for nobody";
    const std::vector<std::string> before = entriesOf(program.programDir());

    QProcess zandrel;
    zandrel.setWorkingDirectory(QString::fromStdString(program.programDir().string()));
    QStringList arguments;
    for (auto part = wine.runner().begin() + 1; part != wine.runner().end(); ++part)
        arguments << QString::fromStdString(*part);
    arguments << QStringLiteral("wine") << QStringLiteral("zandrel.exe");
    zandrel.start(QString::fromStdString(wine.runner().front()), arguments);
    ASSERT_TRUE(zandrel.waitForStarted(10000));
    const auto shown = closeMessageBox(wine.runner());
    if (!shown)
        zandrel.kill();
    ASSERT_TRUE(zandrel.waitForFinished(60000));
    const std::string error = zandrel.readAllStandardError().toStdString();
    ASSERT_TRUE(shown) << zandrel.readAllStandardOutput().toStdString() << error;
    EXPECT_EQ(*shown, "Zandrel 需要写入 " + windowsPath(program.programDir() / "data") + whatToDo);
    EXPECT_EQ(zandrel.exitCode(), 1);
    EXPECT_THAT(error, HasSubstr(*shown));
    EXPECT_EQ(zandrel.readAllStandardOutput().toStdString(), "") << "nothing else ran";
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_EQ(entriesOf(program.programDir()), before);
}

} // namespace
