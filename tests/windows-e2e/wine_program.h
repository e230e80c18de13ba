#pragma once
// The packaged Windows program run the way a player runs it: the zip unpacked into a directory of
// its own, the player's files put beside it, and zandrel.exe started there under Wine. Wine
// takes its prefix, locale and display from this process's environment.

#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class WinePackagedProgram {
public:
    // Unpacks the zip into a new temporary directory, or into a folder of that relative path
    // inside it (a long one, say); throws std::runtime_error when it cannot.
    explicit WinePackagedProgram(const std::filesystem::path& packageZip, const std::filesystem::path& within = {});
    ~WinePackagedProgram(); // ends the program if it still runs

    // The unpacked program's directory, the working directory it runs in.
    std::filesystem::path programDir() const;
    // The temporary directory, for the files of the simulated game.
    std::filesystem::path scratchDir() const;

    // Writes the bytes as the whole file, relative to the program's directory.
    void writeFile(const std::filesystem::path& relative, const std::string& bytes) const;

    // Starts "wine zandrel.exe" in the program's directory with these variables added; or from
    // another working directory, as a shortcut whose "Start in" names another folder does.
    void start(
        const std::map<std::string, std::string>& environment = {}, const std::filesystem::path& workingDirectory = {});
    // Waits for the end; false when it still runs after the time-out.
    bool waitForExit(int milliseconds);
    bool running() const;
    int exitCode() const; // -1 after a crash
    long processId() const;
    // What the program wrote to standard output (UTF-8: the program writes its log lines so) and
    // to standard error, all of it so far.
    const std::string& standardOutput();
    const std::string& standardError();

private:
    QTemporaryDir m_dir;
    std::filesystem::path m_within;
    std::unique_ptr<QProcess> m_process;
    std::string m_output;
    std::string m_error;
};

// What a program run to its end wrote and how it ended.
struct FinishedRun {
    int exitCode = -1; // -1: it did not start, crashed or was still running at the time-out
    std::string output;
};

// Runs a program (through "wine" for a Windows one) with these arguments and waits for its end.
FinishedRun runToEnd(const std::string& program, const std::vector<std::string>& arguments, int milliseconds);

// The Windows path under which Wine shows a file of this machine (drive Z: is the root).
std::string windowsPath(const std::filesystem::path& file);
