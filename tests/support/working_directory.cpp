#include "working_directory.h"

TemporaryWorkingDirectory::TemporaryWorkingDirectory()
{
    if (m_dir.isValid())
        m_current.emplace(path());
}

std::filesystem::path TemporaryWorkingDirectory::path() const
{
    // From UTF-16, which the path turns into the system's own form without the locale.
    return std::filesystem::path(m_dir.path().toStdU16String());
}
