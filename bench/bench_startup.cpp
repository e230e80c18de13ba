// Whole-process start-up figures of the installed program against the sample mirror, beside an
// empty Qt Widgets window, both under the offscreen platform:
//  - warm start: a full picture cache, from exec to the running event loop, with the peak
//    resident memory; the empty window runs in turn with the program, so both see the same load,
//    and the ratio of the medians comes from the same run;
//  - cold start: an empty picture cache and 0 or 20 ms before every answer of the mirror, over http
//    with the pictures fetched one at a time ([net] parallel=1) and side by side (the default), and
//    over https (a certificate made by openssl for this run, trusted through [tls] ca_file). One at
//    a time, the program's own cost is its time beyond requests x delay;
//  - the connections each start opened, counted at the mirror (it serves both hosts: one host).
//
//   cmake --install BUILD --prefix DIR && BUILD/bench/bench_startup DIR [ROUNDS]
//
// The mirror serves sample/, or the folder that ZANDREL_BENCH_SAMPLE names (a larger catalogue
// from `zandrel-make-sample --scale N`).
//
// The program runs from a copy of the installed directory, as the benchmarks' build of it
// (zandrel-bench-build, which ends as soon as its event loop runs); the installed zandrel is
// checked to have no such path. The mirror serves in this process and counts the requests. Each
// program is started and measured by bench_launch_and_measure (see there why).

#include "gamedata/paths.h"

#include "files.h"
#include "mirror_server.h"
#include "test_certificates.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr char quitVariable[] = "ZANDREL_BENCH_QUIT_AT_EVENT_LOOP";
constexpr int defaultRounds = 21;
constexpr int coldRounds = 5;


std::string loadAverage()
{
    std::string text = readFile("/proc/loadavg");
    text.resize(std::min(text.size(), text.find(' ', text.find(' ', text.find(' ') + 1) + 1)));
    return text + " (" + std::to_string(std::thread::hardware_concurrency()) + " cores)";
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Run {
    double ms = 0;      // from the fork to the program's end
    double peakMiB = 0; // the program's peak resident memory
};

// Runs the program in the directory until it ends by itself, through the small launcher that
// measures it; throws unless it ends with status 0. Its log goes nowhere, its standard error into
// the directory, for the message on a failure.
Run runToEventLoop(const fs::path& program, const fs::path& dir)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string_view(*entry).rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.emplace_back(*entry);
    environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    environment.emplace_back(std::string(quitVariable) + "=1");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string launcher = ZANDREL_LAUNCHER_PROGRAM;
    std::string path = program.string();
    char* argv[] = {launcher.data(), path.data(), nullptr};

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    const std::string errors = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_adddup2(&actions, report[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, launcher.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (spawned != 0) {
        close(report[0]);
        throw std::runtime_error("cannot start " + launcher);
    }

    std::string figures;
    char buffer[256];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) != 0;)
        if (got > 0)
            figures.append(buffer, size_t(got));
        else if (errno != EINTR)
            break;
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(path + " did not end with status 0:\n" + readFile(errors));

    Run run;
    long peakKiB = 0;
    if (std::sscanf(figures.c_str(), "%lf %ld", &run.ms, &peakKiB) != 2)
        throw std::runtime_error("the launcher reported nothing for " + path);
    run.peakMiB = double(peakKiB) / 1024;
    return run;
}

// A copy of the installed program's directory, with the benchmarks' build beside the program and
// zandrel.ini pointing at the mirror.
class ProgramDirectory {
public:
    ProgramDirectory(const fs::path& installed, const std::string& baseUrl)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary directory");
        fs::copy(installed, path(), fs::copy_options::recursive);
        fs::copy_file(ZANDREL_BENCH_BUILD_PROGRAM, program());
        m_hosts = "[hosts]\nasset=" + baseUrl + "\nsite=" + baseUrl + "\n";
        settings("");
    }

    // zandrel.ini: the mirror as both hosts, then these lines.
    void settings(const std::string& more) const { std::ofstream(path() / "zandrel.ini") << m_hosts << more; }

    fs::path path() const { return m_dir.path().toStdString(); }
    fs::path program() const { return path() / "zandrel-bench-build"; }

    // Empties the picture cache, as before a first start.
    void clearPictureCache() const
    {
        for (const char* cache : {Path_chess, Path_chess_D, Path_equip, Path_job, Path_race, Path_job2, Path_race2})
            fs::remove_all(path() / cache);
    }

private:
    QTemporaryDir m_dir;
    std::string m_hosts;
};

void printWarmStart(ProgramDirectory& dir, MirrorServer& server, int rounds)
{
    std::vector<double> emptyMs, emptyMiB, programMs, programMiB;
    size_t requests = 0;
    size_t connections = 0;
    for (int round = 0; round < rounds; ++round) {
        const Run empty = runToEventLoop(ZANDREL_EMPTY_WINDOW_PROGRAM, dir.path());
        emptyMs.push_back(empty.ms);
        emptyMiB.push_back(empty.peakMiB);
        server.clearRequests();
        const Run program = runToEventLoop(dir.program(), dir.path());
        requests = server.requests().size();
        connections = std::max(connections, server.connections());
        programMs.push_back(program.ms);
        programMiB.push_back(program.peakMiB);
    }
    std::printf("warm start (full picture cache), exec to the running event loop, %d runs each, in turn\n", rounds);
    std::printf("  %-14s %12s %22s\n", "", "median ms", "peak RSS MiB, median");
    std::printf("  %-14s %12.1f %22.1f\n", "empty window", median(emptyMs), median(emptyMiB));
    std::printf("  %-14s %12.1f %22.1f   (%zu requests, at most %zu connections for 1 host)\n", "zandrel",
                median(programMs), median(programMiB), requests, connections);
    std::printf("  ratio zandrel / empty window: %.1f; own cost (zandrel - empty window): %.1f ms\n",
                median(programMs) / median(emptyMs), median(programMs) - median(emptyMs));
}

// One way of reaching the mirror for the cold starts.
struct ColdStart {
    const char* name;
    ProgramDirectory& dir;
    MirrorServer& server;
    std::string settings; // beyond the hosts
};

void printColdStart(const ColdStart& how, int delayMs)
{
    std::vector<double> totalMs, ownMs;
    size_t requests = 0;
    size_t connections = 0;
    how.dir.settings(how.settings);
    how.server.setDelayPerRequest(std::chrono::milliseconds(delayMs));
    for (int round = 0; round < coldRounds; ++round) {
        how.dir.clearPictureCache();
        how.server.clearRequests();
        const Run run = runToEventLoop(how.dir.program(), how.dir.path());
        requests = how.server.requests().size();
        connections = std::max(connections, how.server.connections());
        totalMs.push_back(run.ms);
        ownMs.push_back(run.ms - double(requests) * delayMs);
    }
    how.server.setDelayPerRequest(std::chrono::milliseconds(0));
    std::printf("  %-22s %8d %9zu %12zu %10.1f %11.1f %15.1f\n", how.name, delayMs, requests, connections,
                median(totalMs), double(requests) * delayMs, median(ownMs));
}

int parseRounds(const char* text)
{
    int rounds = 0;
    const char* end = text + std::char_traits<char>::length(text);
    const auto [stop, error] = std::from_chars(text, end, rounds);
    if (error != std::errc() || stop != end || rounds < 1)
        throw std::invalid_argument(std::string("ROUNDS must be a whole number above 0: ") + text);
    return rounds;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_startup INSTALLED_DIR [ROUNDS]\n"
                             "  INSTALLED_DIR  what `cmake --install BUILD --prefix DIR` made\n"
                             "  ROUNDS         warm runs of each program (default %d)\n",
                     defaultRounds);
        return 2;
    }
    try {
        const fs::path installed = argv[1];
        const int rounds = argc == 3 ? parseRounds(argv[2]) : defaultRounds;
        const std::string shipped = readFile(installed / "zandrel");
        if (shipped.empty())
            throw std::runtime_error("no program at " + (installed / "zandrel").string());
        if (shipped.find(quitVariable) != std::string::npos)
            throw std::runtime_error("the installed zandrel reads " + std::string(quitVariable));

        const char* sample = std::getenv("ZANDREL_BENCH_SAMPLE");
        const std::string sampleDir = sample != nullptr && *sample != '\0' ? sample : ZANDREL_SAMPLE_DIR;
        MirrorServer server(sampleDir);
        server.start();
        ProgramDirectory dir(installed, server.baseUrl());
        // The same mirror over https, with an authority made for this run.
        QTemporaryDir certificateDir;
        const TestCertificates certificates = makeTestCertificates(certificateDir.path().toStdString());
        MirrorServer secure(sampleDir, certificates.server);
        secure.start();
        ProgramDirectory secureDir(installed, secure.baseUrl());
        std::printf("sample: %s\n", sampleDir.c_str());
        std::printf("load average before: %s\n", loadAverage().c_str());

        runToEventLoop(dir.program(), dir.path()); // fills the picture cache
        printWarmStart(dir, server, rounds);

        std::printf("cold start (empty picture cache), exec to the running event loop, %d runs per line\n",
                    coldRounds);
        std::printf("  %-22s %8s %9s %12s %10s %11s %15s\n", "", "delay ms", "requests", "connections",
                    "median ms", "network ms", "own ms, median");
        const std::string trusted = "[tls]\nca_file=" + certificates.authority.string() + "\n";
        const ColdStart ways[] = {
            {"http, one at a time", dir, server, "[net]\nparallel=1\n"},
            {"http, side by side", dir, server, ""},
            {"https, side by side", secureDir, secure, trusted},
        };
        for (const int delayMs : {0, 20})
            for (const ColdStart& how : ways)
                printColdStart(how, delayMs);
        std::printf("  (network ms is requests x delay: the wait of one request after another)\n");
        secure.stop();
        std::printf("load average after: %s\n", loadAverage().c_str());
        server.stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        return 1;
    }
    return 0;
}
