#pragma once
// The working directory of a window test: a fresh temporary one. The windows read and write their
// pictures and lists relative to it, as the program does.

#include "files.h"

#include <QTemporaryDir>

#include <filesystem>
#include <optional>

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
