#include "common/safe_files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>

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
int openToRead(const std::filesystem::path& file)
{
    return _wopen(file.c_str(), _O_RDONLY | _O_BINARY);
}
bool isRegular(int fd)
{
    struct _stat64 status;
    return _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}
int readSome(int fd, char* into, size_t size)
{
    return _read(fd, into, static_cast<unsigned>(size));
}
#else
// O_EXCL with O_CREAT fails on an existing name, a symbolic link included, wherever it points.
// With permissions, the file is created private and then given exactly those, whatever the umask.
int openNew(const std::filesystem::path& file, std::optional<std::filesystem::perms> permissions)
{
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions ? 0600 : 0666);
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
// O_NONBLOCK: opening a named pipe would otherwise wait for a writer, for good.
int openToRead(const std::filesystem::path& file)
{
    return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}
bool isRegular(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}
ssize_t readSome(int fd, char* into, size_t size)
{
    return ::read(fd, into, size);
}
#endif

// How often a lock held by another process is tried again.
constexpr std::chrono::milliseconds LockRetry{100};

// Random letters, 5 bits each (60 in all), different in every process and every call.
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
    for (size_t i = 0; i < UniqueLetterCount; ++i, value >>= 5)
        out += letters[value & 31];
    return out;
}

std::intptr_t openNewWith(
    const std::filesystem::path& file, std::optional<std::filesystem::perms> permissions, std::string& failure)
{
    const int fd = openNew(file, permissions);
    if (fd < 0)
        failure = "cannot create " + file.string() + ": " + std::strerror(errno);
    return fd;
}

} // namespace

std::intptr_t openNewFile(const std::filesystem::path& file, std::string& failure)
{
    return openNewWith(file, std::nullopt, failure);
}

std::string writeToFile(std::intptr_t handle, std::string_view bytes, const std::filesystem::path& file)
{
    const int fd = static_cast<int>(handle);
    for (size_t done = 0; done < bytes.size();) {
        const auto written = writeSome(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return "cannot write " + file.string() + ": " + std::strerror(errno);
        done += static_cast<size_t>(written);
    }
    return {};
}

std::string closeNewFile(std::intptr_t handle, const std::filesystem::path& file)
{
    if (closeFile(static_cast<int>(handle)) != 0)
        return "cannot write " + file.string() + ": " + std::strerror(errno);
    return {};
}

std::filesystem::path temporaryNameBeside(
    const std::filesystem::path& target, std::string_view prefix, std::string_view suffix)
{
    return target.parent_path() / (std::string(prefix) + uniqueLetters() + std::string(suffix));
}

namespace {

std::string writeNew(
    const std::filesystem::path& file, std::string_view bytes, std::optional<std::filesystem::perms> permissions)
{
    std::string failure;
    const std::intptr_t fd = openNewWith(file, permissions, failure);
    if (fd < 0)
        return failure;
    failure = writeToFile(fd, bytes, file);
    const std::string closing = closeNewFile(fd, file);
    if (failure.empty())
        failure = closing;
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
        temporary = temporaryNameBeside(target, temporaryPrefix, temporarySuffix);
        failure = writeNew(temporary, bytes, permissions);
        std::error_code ignored;
        if (failure.empty() ||
            std::filesystem::symlink_status(temporary, ignored).type() == std::filesystem::file_type::not_found)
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

std::string replaceFile(const std::filesystem::path& target, std::string_view bytes, std::string_view temporaryPrefix,
    std::string_view temporarySuffix)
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

std::optional<std::string> readRegularFile(
    const std::filesystem::path& file, std::uintmax_t largest, std::string* whyNot)
{
    const auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (whyNot)
            *whyNot = why;
        return std::nullopt;
    };
    const int fd = openToRead(file);
    if (fd < 0)
        return refuse("cannot read " + file.string() + ": " + std::strerror(errno));
    std::optional<std::string> bytes = std::string();
    std::string why;
    if (!isRegular(fd)) {
        why = file.string() + " is not a regular file";
    } else {
        char buffer[65536];
        for (;;) {
            const auto got = readSome(fd, buffer, sizeof buffer);
            if (got < 0) {
                why = "cannot read " + file.string() + ": " + std::strerror(errno);
                break;
            }
            if (got == 0)
                break;
            if (bytes->size() + static_cast<size_t>(got) > largest) {
                why = file.string() + " is larger than " + std::to_string(largest) + " bytes";
                break;
            }
            bytes->append(buffer, static_cast<size_t>(got));
        }
    }
    closeFile(fd);
    return why.empty() ? bytes : refuse(why);
}

#ifdef _WIN32
FileLock::FileLock(
    const std::filesystem::path& file, std::chrono::milliseconds patience, const std::function<void()>& waiting)
{
    HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + file.string() + ": error " + std::to_string(GetLastError()));
    const auto giveUpAt = std::chrono::steady_clock::now() + patience;
    for (bool told = false;;) {
        OVERLAPPED whole{};
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
            break;
        const DWORD code = GetLastError();
        if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) {
            CloseHandle(handle);
            throw std::runtime_error("cannot lock " + file.string() + ": error " + std::to_string(code));
        }
        if (std::chrono::steady_clock::now() >= giveUpAt) {
            CloseHandle(handle);
            throw std::runtime_error(file.string() + " is still held by another program");
        }
        if (!told && waiting)
            waiting();
        told = true;
        std::this_thread::sleep_for(LockRetry);
    }
    m_handle = reinterpret_cast<std::intptr_t>(handle);
}

FileLock::~FileLock()
{
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}
#else
FileLock::FileLock(
    const std::filesystem::path& file, std::chrono::milliseconds patience, const std::function<void()>& waiting)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    const auto giveUpAt = std::chrono::steady_clock::now() + patience;
    for (bool told = false; ::flock(fd, LOCK_EX | LOCK_NB) != 0;) {
        const int code = errno;
        if (code == EINTR)
            continue;
        if (code != EWOULDBLOCK) {
            ::close(fd);
            throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(code));
        }
        if (std::chrono::steady_clock::now() >= giveUpAt) {
            ::close(fd);
            throw std::runtime_error(file.string() + " is still held by another program");
        }
        if (!told && waiting)
            waiting();
        told = true;
        std::this_thread::sleep_for(LockRetry);
    }
    m_handle = fd;
}

FileLock::~FileLock()
{
    ::close(static_cast<int>(m_handle));
}
#endif
