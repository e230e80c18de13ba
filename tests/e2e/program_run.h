#pragma once
// Runs the installed program the way a player does: a copy of its directory as the working
// directory, zandrel.ini pointing at a chosen server.

#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ProgramRun {
public:
    // Copies the installed program's directory into a new temporary directory.
    ProgramRun();
    ~ProgramRun(); // ends the program if it still runs

    QString dir() const { return m_dir.path(); }
    void writeSettings(const std::string& iniText);
    // For the next start, on top of the test's own environment.
    void setEnvironment(const std::string& name, const std::string& value);
    // In the program's directory unless another working directory is given.
    void start(const QString& workingDirectory = {});
    // Starts it under GNU time, which records the program's peak resident memory for peakKilobytes
    // (time is small, so its own memory before the program's exec adds next to nothing).
    void startMeasured();
    // The peak resident memory of a measured run that has ended, in KiB; -1 when unknown.
    long peakKilobytes() const;
    // While it runs: the largest resident memory it has had so far, in KiB; -1 when unknown.
    long peakKilobytesSoFar() const;
    // Waits for the end; false when it is still running after the time-out.
    bool waitForExit(int milliseconds);
    bool running() const;
    int exitCode() const;
    std::string standardOutput();
    // Adds the program's standard output to output until it holds text; false when the program
    // ends or a minute passes first.
    bool waitForOutput(const std::string& text, std::string& output);
    std::string standardError();
    void terminate();

private:
    void startProgram(const QString& program, const QStringList& arguments, const QString& workingDirectory);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    std::vector<std::pair<std::string, std::string>> m_environment;
};

std::string settingsFor(const std::string& baseUrl);
