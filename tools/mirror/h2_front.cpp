#include "h2_front.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

using namespace std::chrono_literals;

const char* const AccessLog = "access.log";
const char* const ErrorLog = "error.log";

// Debian installs it outside a user's PATH.
std::string nghttpxProgram()
{
    for (const char* path : {"/usr/sbin/nghttpx", "/usr/bin/nghttpx"})
        if (access(path, X_OK) == 0)
            return path;
    return "nghttpx";
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nobody listens on just now: the kernel's pick for a socket bound to port 0.
int freePort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (probe < 0 || bind(probe, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (probe >= 0)
            close(probe);
        throw std::runtime_error("h2 front: no free loopback port");
    }
    close(probe);
    return ntohs(address.sin_port);
}

bool takesConnections(int port)
{
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    if (client < 0)
        return false;
    const sockaddr_in address = loopback(port);
    const bool connected = connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(client);
    return connected;
}

std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

H2Front::H2Front(MirrorTls tls, int mirrorPort, H2FrontOptions options)
    : m_tls(std::move(tls)), m_mirrorPort(mirrorPort), m_options(options)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zandrel-h2-front-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("h2 front: no temporary folder");
    m_dir = pattern;
}

H2Front::~H2Front()
{
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

int H2Front::start()
{
    if (m_pid > 0)
        throw std::runtime_error("h2 front: already started");
    m_port = freePort();
    std::vector<std::string> arguments = {
        nghttpxProgram(),
        "--conf=/dev/null", // none of the machine's own settings
        "--single-process",
        "--workers=1",
        "--frontend=127.0.0.1," + std::to_string(m_port),
        "--backend=127.0.0.1," + std::to_string(m_mirrorPort),
        "--npn-list=" + std::string(m_options.http11Only ? "http/1.1" : "h2,http/1.1"),
        "--no-ocsp",
        "--no-via",
        "--accesslog-file=" + (m_dir / AccessLog).string(),
        "--accesslog-format=$remote_port $alpn $status $path",
        "--errorlog-file=" + (m_dir / ErrorLog).string(),
        m_tls.key.string(),
        m_tls.certificate.string(),
    };
    if (m_options.requestsPerConnection > 0)
        arguments.insert(
            arguments.end() - 2, "--frontend-max-requests=" + std::to_string(m_options.requestsPerConnection));
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (m_dir / ErrorLog).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        throw std::runtime_error("h2 front: cannot start " + arguments[0] + " (package nghttp2-proxy)");
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!takesConnections(m_port)) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            throw std::runtime_error("h2 front: nghttpx ended at start:\n" + contents(m_dir / ErrorLog));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            stop();
            throw std::runtime_error("h2 front: nghttpx takes no connections on port " + std::to_string(m_port));
        }
        std::this_thread::sleep_for(5ms);
    }
    return m_port;
}

void H2Front::stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

std::string H2Front::baseUrl() const
{
    return "https://127.0.0.1:" + std::to_string(m_port);
}

std::vector<FrontRequest> H2Front::requests() const
{
    std::istringstream log(contents(m_dir / AccessLog));
    std::vector<FrontRequest> served;
    size_t line = 0;
    for (std::string text; std::getline(log, text); ++line) {
        if (line < m_skipped)
            continue;
        std::istringstream fields(text);
        FrontRequest request;
        fields >> request.clientPort >> request.protocol >> request.status >> request.path;
        served.push_back(request);
    }
    return served;
}

std::vector<FrontRequest> H2Front::requests(size_t count) const
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::vector<FrontRequest> served = requests();
    for (; served.size() < count && std::chrono::steady_clock::now() < deadline; served = requests())
        std::this_thread::sleep_for(10ms);
    return served;
}

size_t H2Front::connections() const
{
    std::set<int> ports;
    for (const FrontRequest& request : requests())
        ports.insert(request.clientPort);
    return ports.size();
}

void H2Front::clearRequests()
{
    m_skipped += requests().size();
}
