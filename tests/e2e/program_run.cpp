#include "program_run.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <chrono>
#include <stdexcept>

namespace {

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

} // namespace

ProgramRun::ProgramRun()
{
    // Without its own directory a run would write its zandrel.ini into the current one.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary directory for the program: " + m_dir.errorString().toStdString());
    copyTree(QStringLiteral(ZANDREL_INSTALLED_DIR), m_dir.path());
}

ProgramRun::~ProgramRun()
{
    terminate();
}

void ProgramRun::writeSettings(const std::string& iniText)
{
    QFile file(m_dir.filePath(QStringLiteral("zandrel.ini")));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(iniText.data(), qint64(iniText.size()));
}

void ProgramRun::setEnvironment(const std::string& name, const std::string& value)
{
    m_environment.emplace_back(name, value);
}

void ProgramRun::start(const QString& workingDirectory)
{
    startProgram(m_dir.filePath(QStringLiteral("zandrel")), {}, workingDirectory);
}

void ProgramRun::startMeasured()
{
    startProgram(QStringLiteral("/usr/bin/time"),
        {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), m_dir.filePath(QStringLiteral("peak-kib")),
            m_dir.filePath(QStringLiteral("zandrel"))},
        {});
}

long ProgramRun::peakKilobytes() const
{
    QFile file(m_dir.filePath(QStringLiteral("peak-kib")));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // A program ended by a signal gives a line about that before the figure.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    bool number = false;
    const long kib = lines.last().trimmed().toLong(&number);
    return number ? kib : -1;
}

long ProgramRun::peakKilobytesSoFar() const
{
    if (!running())
        return -1;
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process->processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void ProgramRun::startProgram(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    m_process = std::make_unique<QProcess>();
    m_process->setWorkingDirectory(workingDirectory.isEmpty() ? m_dir.path() : workingDirectory);
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Xvfb reports 100 DPI, which the overlay would follow; the tests' screen is a 96-DPI desktop
    // unless a test asks for another.
    env.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    for (const auto& [name, value] : m_environment)
        env.insert(QString::fromStdString(name), QString::fromStdString(value));
    m_process->setProcessEnvironment(env);
    m_process->start();
    m_process->waitForStarted();
}

bool ProgramRun::waitForExit(int milliseconds)
{
    return m_process->waitForFinished(milliseconds);
}

bool ProgramRun::running() const
{
    return m_process && m_process->state() == QProcess::Running;
}

int ProgramRun::exitCode() const
{
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

std::string ProgramRun::standardOutput()
{
    return m_process->readAllStandardOutput().toStdString();
}

bool ProgramRun::waitForOutput(const std::string& text, std::string& output)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        waitForExit(100);
        output += standardOutput();
        if (output.find(text) != std::string::npos)
            return true;
        if (!running())
            return false;
    }
    return false;
}

std::string ProgramRun::standardError()
{
    return m_process->readAllStandardError().toStdString();
}

void ProgramRun::terminate()
{
    if (running()) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

std::string settingsFor(const std::string& baseUrl)
{
    return "[hosts]\nasset=" + baseUrl + "\nsite=" + baseUrl + "\n";
}
