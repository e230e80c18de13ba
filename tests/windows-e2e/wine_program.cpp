#include "wine_program.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

WinePackagedProgram::WinePackagedProgram(const fs::path& packageZip, const fs::path& within) : m_within(within)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary directory");
    const fs::path unpackDir = programDir().parent_path();
    fs::create_directories(unpackDir);
    // With CMake's own unpacker, the one the build already needs.
    QProcess unzip;
    unzip.setWorkingDirectory(QString::fromStdString(unpackDir.string()));
    unzip.start(
        QStringLiteral(ZANDREL_CMAKE_COMMAND), {QStringLiteral("-E"), QStringLiteral("tar"), QStringLiteral("xf"),
                                                   QString::fromStdString(packageZip.string())});
    if (!unzip.waitForFinished(60000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        throw std::runtime_error(
            "cannot unpack " + packageZip.string() + ": " + unzip.readAllStandardError().toStdString());
    if (!fs::is_regular_file(programDir() / "zandrel.exe"))
        throw std::runtime_error(packageZip.string() + " holds no zandrel/zandrel.exe");
}

WinePackagedProgram::~WinePackagedProgram()
{
    if (running()) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
}

fs::path WinePackagedProgram::programDir() const
{
    return scratchDir() / m_within / "zandrel";
}

fs::path WinePackagedProgram::scratchDir() const
{
    return m_dir.path().toStdString();
}

void WinePackagedProgram::writeFile(const fs::path& relative, const std::string& bytes) const
{
    const fs::path file = programDir() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

void WinePackagedProgram::start(const std::map<std::string, std::string>& environment, const fs::path& workingDirectory)
{
    m_process = std::make_unique<QProcess>();
    const bool elsewhere = !workingDirectory.empty();
    m_process->setWorkingDirectory(QString::fromStdString((elsewhere ? workingDirectory : programDir()).string()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        env.insert(QString::fromStdString(name), QString::fromStdString(value));
    m_process->setProcessEnvironment(env);
    const fs::path program = elsewhere ? programDir() / "zandrel.exe" : fs::path("zandrel.exe");
    m_process->start(QStringLiteral("wine"), {QString::fromStdString(program.string())});
    if (!m_process->waitForStarted(10000))
        throw std::runtime_error("cannot start wine: " + m_process->errorString().toStdString());
}

bool WinePackagedProgram::waitForExit(int milliseconds)
{
    return m_process->waitForFinished(milliseconds);
}

bool WinePackagedProgram::running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

int WinePackagedProgram::exitCode() const
{
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

long WinePackagedProgram::processId() const
{
    return static_cast<long>(m_process->processId());
}

const std::string& WinePackagedProgram::standardOutput()
{
    m_output += m_process->readAllStandardOutput().toStdString();
    return m_output;
}

const std::string& WinePackagedProgram::standardError()
{
    m_error += m_process->readAllStandardError().toStdString();
    return m_error;
}

FinishedRun runToEnd(const std::string& program, const std::vector<std::string>& arguments, int milliseconds)
{
    QProcess process;
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    process.start(QString::fromStdString(program), list);
    FinishedRun run;
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        process.waitForFinished(10000);
        return run;
    }
    run.output = process.readAllStandardOutput().toStdString();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

std::string windowsPath(const fs::path& file)
{
    std::string path = "Z:" + fs::absolute(file).lexically_normal().string();
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}
