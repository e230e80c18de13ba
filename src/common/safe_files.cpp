#include "common/safe_files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// CREATE_NEW underneath: fails when anything, a link included, has the name.
int openNew(const std::filesystem::path& file, std::optional<std::filesystem::perms>)
{
    return _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int writeSome(int fd, const char* data, size_t size)
{
    return _write(fd, data, static_cast<unsigned>(size > 0x40000000 ? 0x40000000 : size));
}
int closeFile(int fd)
{
    return _close(fd);
}
#else
// O_EXCL with O_CREAT fails on an existing name, a symbolic link included, wherever it points.
// With permissions, the file is created private and then given exactly those, whatever the umask.
int openNew(const std::filesystem::path& file, std::optional<std::filesystem::perms> permissions)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          permissions ? 0600 : 0666);
    if (fd >= 0 && permissions && ::fchmod(fd, static_cast<mode_t>(*permissions)) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(file.c_str());
        errno = code;
        return -1;
    }
    return fd;
}
ssize_t writeSome(int fd, const char* data, size_t size)
{
    return ::write(fd, data, size);
}
int closeFile(int fd)
{
    return ::close(fd);
}
#endif

// Twelve random letters (60 bits), different in every process and every call.
std::string uniqueLetters()
{
    static std::atomic<unsigned long long> calls{0};
    thread_local std::mt19937_64 random([] {
        std::random_device device;
        const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        std::seed_seq seed{device(), device(), static_cast<unsigned>(now), static_cast<unsigned>(now >> 32)};
        return std::mt19937_64(seed);
    }());
    unsigned long long value = random() ^ (calls++ * 0x9E3779B97F4A7C15ull);
    static constexpr char letters[] = "0123456789abcdefghijklmnopqrstuv";
    std::string out;
    for (int i = 0; i < 12; ++i, value >>= 5)
        out += letters[value & 31];
    return out;
}

std::string writeNew(const std::filesystem::path& file, std::string_view bytes,
                     std::optional<std::filesystem::perms> permissions)
{
    const int fd = openNew(file, permissions);
    if (fd < 0)
        return "cannot create " + file.string() + ": " + std::strerror(errno);
    std::string failure;
    for (size_t done = 0; done < bytes.size() && failure.empty();) {
        const auto written = writeSome(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            failure = "cannot write " + file.string() + ": " + std::strerror(errno);
        else
            done += static_cast<size_t>(written);
    }
    if (closeFile(fd) != 0 && failure.empty())
        failure = "cannot write " + file.string() + ": " + std::strerror(errno);
    if (!failure.empty()) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    return failure;
}

std::string replaceWith(const std::filesystem::path& target, std::string_view bytes, std::string_view temporaryPrefix,
                        std::string_view temporarySuffix, std::optional<std::filesystem::perms> permissions)
{
    std::filesystem::path temporary;
    std::string failure;
    // A name already taken is another writer's (or planted): take another. Any other failure
    // (nothing stands under the name afterwards) is final.
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = target.parent_path()
            / (std::string(temporaryPrefix) + uniqueLetters() + std::string(temporarySuffix));
        failure = writeNew(temporary, bytes, permissions);
        std::error_code ignored;
        if (failure.empty() || std::filesystem::symlink_status(temporary, ignored).type() == std::filesystem::file_type::not_found)
            break;
    }
    if (!failure.empty())
        return failure;
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return "cannot rename " + temporary.string() + " to " + target.string() + ": " + error.message();
    }
    return {};
}

} // namespace

std::string writeNewFile(const std::filesystem::path& file, std::string_view bytes)
{
    return writeNew(file, bytes, std::nullopt);
}

std::string replaceFile(const std::filesystem::path& target, std::string_view bytes,
                        std::string_view temporaryPrefix, std::string_view temporarySuffix)
{
    return replaceWith(target, bytes, temporaryPrefix, temporarySuffix, std::nullopt);
}

std::string replaceFileKeepingPermissions(const std::filesystem::path& target, std::string_view bytes,
                                          std::string_view temporaryPrefix, std::string_view temporarySuffix)
{
    std::optional<std::filesystem::perms> permissions;
#ifndef _WIN32
    std::error_code error;
    if (const auto status = std::filesystem::status(target, error); !error && std::filesystem::exists(status))
        permissions = status.permissions() & std::filesystem::perms::all;
#endif
    return replaceWith(target, bytes, temporaryPrefix, temporarySuffix, permissions);
}

std::filesystem::path linkTarget(const std::filesystem::path& file)
{
    // As many as the system itself follows before it calls the path a loop.
    constexpr int mostLinks = 40;
    std::filesystem::path current = file;
    for (int link = 0; link < mostLinks; ++link) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error)))
            return current;
        const std::filesystem::path named = std::filesystem::read_symlink(current, error);
        if (error)
            throw std::runtime_error("cannot read the link " + current.string() + ": " + error.message());
        current = named.is_absolute() ? named : current.parent_path() / named;
    }
    throw std::runtime_error(file.string() + " is a loop of symbolic links");
}

bool isReadOnlyFile(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status))
        return false;
    if ((status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
        return true;
#ifdef _WIN32
    return false;
#else
    // The owner's bit says nothing of another user's file; the system answers for this process.
    return ::access(file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
#endif
}

#ifdef _WIN32
FileLock::FileLock(const std::filesystem::path& file)
{
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + file.string() + ": error " + std::to_string(GetLastError()));
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD code = GetLastError();
        CloseHandle(handle);
        throw std::runtime_error("cannot lock " + file.string() + ": error " + std::to_string(code));
    }
    m_handle = reinterpret_cast<std::intptr_t>(handle);
}

FileLock::~FileLock()
{
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}
#else
FileLock::FileLock(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int code = errno;
            ::close(fd);
            throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(code));
        }
    }
    m_handle = fd;
}

FileLock::~FileLock()
{
    ::close(static_cast<int>(m_handle));
}
#endif
