#pragma once
// The working directory of a test: a directory made current for a while, or a fresh temporary one.
// The windows read and write their pictures and lists relative to it, as the program does.

#include <QTemporaryDir>

#include <filesystem>
#include <optional>

// Makes a directory the working directory while it lives; the previous one comes back after.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& dir);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};

// A fresh temporary directory that is the working directory while it lives, then goes with
// everything in it. When it cannot be made, the working directory stays and isValid() is false.
class TemporaryWorkingDirectory {
public:
    TemporaryWorkingDirectory();

    bool isValid() const { return m_dir.isValid(); }
    std::filesystem::path path() const;

private:
    QTemporaryDir m_dir;
    std::optional<WorkingDirectory> m_current; // left before the directory is removed
};
