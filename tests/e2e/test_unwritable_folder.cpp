// The installed program started by a user who may not write its folder, as a player without rights
// starts it from a system folder: start-up ends at once with status 1 and says on standard error
// which folder it must write and what to do, before anything is written or fetched. The same user
// in a folder of their own starts as usual. The test runs the program as the user nobody, so it
// needs root.

#include "mirror_server.h"
#include "program_run.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path sampleDir = ZANDREL_SAMPLE_DIR;
constexpr unsigned Nobody = 65534;

std::vector<std::string> entriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

void giveToNobody(const fs::path& path)
{
    ASSERT_EQ(::chown(path.c_str(), Nobody, Nobody), 0) << path;
}

// Whose the copy of the program's folder is; root's unless the set-up gives it away.
enum class Owner { Root, NobodyButData };

struct FolderCase {
    const char* name;
    Owner owner;
    bool withData; // the folder has data/ already, as unpacked
};

// A copy of the installed program and the user nobody to run it.
class NobodysRun : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root: the program runs as the user nobody, who must not write the folder";
        // The temporary directory is root's alone: nobody must reach the program inside it.
        fs::permissions(dir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    }

    fs::path dir() const { return m_run.dir().toStdString(); }

    // Starts the copy as nobody, without a display, in its folder.
    void startAsNobody()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("HOME"), QString::fromStdString(dir().string()));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_run.dir());
        m_process.start(QStringLiteral("setpriv"),
            {QStringLiteral("--reuid=%1").arg(Nobody), QStringLiteral("--regid=%1").arg(Nobody),
                QStringLiteral("--clear-groups"), QStringLiteral("--"), m_run.dir() + QStringLiteral("/zandrel")});
        ASSERT_TRUE(m_process.waitForStarted(10000)) << m_process.errorString().toStdString();
    }

    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    MirrorServer m_server{sampleDir};
    ProgramRun m_run;
    QProcess m_process;
};

class UnwritableFolder : public NobodysRun, public testing::WithParamInterface<FolderCase> {};

TEST_P(UnwritableFolder, EndsStartUpSayingWhichFolderAndWhatToDoBeforeWritingAnything)
{
    const FolderCase& c = GetParam();
    m_server.start();
    m_run.writeSettings(settingsFor(m_server.baseUrl()));
    if (!c.withData)
        fs::remove_all(dir() / "data");
    if (c.owner == Owner::NobodyButData)
        giveToNobody(dir());
    const std::vector<std::string> before = entriesOf(dir());

    startAsNobody();
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 1);
    EXPECT_EQ(m_process.readAllStandardError().toStdString(),
        "Zandrel 需要写入 " + (dir() / "data").string() + ":请把它解压到可以写入的文件夹,例如 ~/Zandrel\n");
    EXPECT_EQ(m_process.readAllStandardOutput().toStdString(), "") << "nothing else ran";
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_EQ(entriesOf(dir()), before);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableFolder,
    testing::Values(FolderCase{"AnothersFolderWithData", Owner::Root, true},
        FolderCase{"AnothersFolderWithoutData", Owner::Root, false},
        FolderCase{"OwnFolderAnothersData", Owner::NobodyButData, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Nobody's own copy: the check lets the start go on, and the program writes its cache as that user.
TEST_F(NobodysRun, AFolderOfTheUsersOwnStartsAsUsual)
{
    m_server.start();
    m_run.writeSettings(settingsFor(m_server.baseUrl()));
    for (const auto& entry : fs::recursive_directory_iterator(dir()))
        giveToNobody(entry.path());
    giveToNobody(dir());

    startAsNobody();
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (output.find("正在寻找游戏,等待开始!") == std::string::npos && m_process.state() != QProcess::NotRunning &&
           std::chrono::steady_clock::now() < deadline) {
        m_process.waitForReadyRead(100);
        output += m_process.readAllStandardOutput().toStdString();
    }
    ASSERT_NE(output.find("正在寻找游戏,等待开始!"), std::string::npos)
        << output << m_process.readAllStandardError().toStdString();
    EXPECT_FALSE(m_server.requests().empty());
    EXPECT_FALSE(fs::is_empty(dir() / "data/chess"));
}

} // namespace
