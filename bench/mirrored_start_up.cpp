#include "mirrored_start_up.h"

#include "shell/game_data_startup.h"

#include <filesystem>
#include <stdexcept>

MirroredStartUp::MirroredStartUp() : m_server(ZANDREL_SAMPLE_DIR), m_http(createCurlHttpClient())
{
    if (!m_workDir.isValid())
        throw std::runtime_error("no temporary working directory");
    // The interface pictures the program ships (the quality badge's background among them).
    std::filesystem::copy(ZANDREL_APPDIR_DATA, m_workDir.path() / "data", std::filesystem::copy_options::recursive);
    m_server.start();
    createCacheDirectories();
    loadGameData(m_state, *m_http, m_server.baseUrl(), m_server.baseUrl());
}

MirroredStartUp::~MirroredStartUp()
{
    m_server.stop();
}
