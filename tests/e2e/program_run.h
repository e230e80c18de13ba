#pragma once
// Runs the installed program the way a player does: a copy of its directory as the working
// directory, zandrel.ini pointing at a chosen server.

#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>

class ProgramRun {
public:
    // Copies the installed program's directory into a new temporary directory.
    ProgramRun();
    ~ProgramRun(); // ends the program if it still runs

    QString dir() const { return m_dir.path(); }
    void writeSettings(const std::string& iniText);
    void start();
    // Waits for the end; false when it is still running after the time-out.
    bool waitForExit(int milliseconds);
    bool running() const;
    int exitCode() const;
    std::string standardOutput();
    std::string standardError();
    void terminate();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
};

std::string settingsFor(const std::string& baseUrl);
