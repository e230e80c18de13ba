#pragma once
// Files and directories as every test area uses them: a temporary directory that goes with its
// contents, whole files read and written, and a working directory made current for a while. Only
// the standard library, so that the engine's tests, the Windows tests and the benchmarks use it too.

#include <filesystem>
#include <string>
#include <string_view>

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Writes the bytes to a file in the directory (see writeFile) and gives its path.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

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

// The whole file; "" when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// Writes the bytes as the whole file, making its directory first; throws when it cannot.
void writeFile(const std::filesystem::path& file, std::string_view bytes);
