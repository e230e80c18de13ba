#pragma once
// One start-up's game data for the benchmarks: the sample mirror served in-process, the catalogue,
// the picture cache and the lineup list loaded as start-up loads them, into a temporary working
// directory that also holds the program's interface pictures. The directory stays current while
// the object lives.

#include "gamedata/http_client.h"
#include "shell/shell_state.h"

#include "mirror_server.h"
#include "working_directory.h"

#include <memory>

class MirroredStartUp {
public:
    MirroredStartUp(); // throws when the directory cannot be made or start-up fails
    ~MirroredStartUp();
    MirroredStartUp(const MirroredStartUp&) = delete;
    MirroredStartUp& operator=(const MirroredStartUp&) = delete;

    MirrorServer& server() { return m_server; }
    HttpClient& http() { return *m_http; }
    const ShellState& state() const { return m_state; }

private:
    MirrorServer m_server;
    std::unique_ptr<HttpClient> m_http;
    TemporaryWorkingDirectory m_workDir;
    ShellState m_state;
};
