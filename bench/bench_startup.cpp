// Whole-process start-up figures of the installed program against the sample mirror, beside an
// empty Qt Widgets window, both under the offscreen platform:
//  - warm start: a full picture cache, from exec to the running event loop, with the peak
//    resident memory; the empty window runs in turn with the program, so both see the same load,
//    and the ratio of the medians comes from the same run;
//  - starts at a delay before every answer of the mirror (0 or 20 ms): warm starts over http one
//    request at a time ([net] parallel=1) and side by side (the default), over https (http/1.1,
//    a certificate made by openssl for this run, trusted through [tls] ca_file) and over h2
//    (Debian's nghttpx in front of the mirror, the delay kept per request at the mirror behind
//    it); first starts (an empty picture cache) at 20 ms over https and h2, and over h2 with 32
//    pictures at once;
//  - the connections each start opened, counted at the mirror, or at nghttpx for h2 (the mirror
//    serves both hosts, the asset host as 127.0.0.1 and the site host as localhost).
//
//   cmake --install BUILD --prefix DIR && BUILD/bench/bench_startup DIR [ROUNDS] [BEFORE_DIR BEFORE_PROGRAM]
//
// With BEFORE_DIR (another tree's installed directory) and BEFORE_PROGRAM (that tree's
// zandrel-bench-build), every figure is measured for both programs in turn, in the same run.
// The mirror serves sample/, or the folder that ZANDREL_BENCH_SAMPLE names (a larger catalogue
// from `zandrel-make-sample --scale N`).
//
// The program runs from a copy of the installed directory, as the benchmarks' build of it
// (zandrel-bench-build, which ends as soon as its event loop runs); the installed zandrel is
// checked to have no such path. The mirror serves in this process and counts the requests. Each
// program is started and measured by bench_launch_and_measure (see there why).

#include "gamedata/paths.h"

#include "files.h"
#include "h2_front.h"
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
#include <functional>
#include <memory>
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
    double ms = 0; // from the fork to the program's end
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
    ProgramDirectory(const fs::path& installed, const fs::path& benchBuild, const std::string& baseUrl)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary directory");
        fs::copy(installed, path(), fs::copy_options::recursive);
        fs::copy_file(benchBuild, program());
        // Two hosts, as the publisher has: the site host is the mirror under the name localhost.
        std::string site = baseUrl;
        site.replace(site.find("127.0.0.1"), 9, "localhost");
        m_hosts = "[hosts]\nasset=" + baseUrl + "\nsite=" + site + "\n";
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

// A program to measure: an installed directory and its benchmarks' build.
struct Program {
    std::string label;
    fs::path installed;
    fs::path benchBuild;
};

void printWarmStart(const std::vector<Program>& programs, const std::string& baseUrl, MirrorServer& server, int rounds)
{
    std::vector<std::unique_ptr<ProgramDirectory>> dirs;
    for (const Program& program : programs) {
        dirs.push_back(std::make_unique<ProgramDirectory>(program.installed, program.benchBuild, baseUrl));
        runToEventLoop(dirs.back()->program(), dirs.back()->path()); // fills the picture cache
    }
    std::vector<double> emptyMs, emptyMiB;
    std::vector<std::vector<double>> programMs(programs.size()), programMiB(programs.size());
    std::vector<size_t> requests(programs.size()), connections(programs.size());
    for (int round = 0; round < rounds; ++round) {
        const Run empty = runToEventLoop(ZANDREL_EMPTY_WINDOW_PROGRAM, dirs[0]->path());
        emptyMs.push_back(empty.ms);
        emptyMiB.push_back(empty.peakMiB);
        for (size_t i = 0; i < programs.size(); ++i) {
            server.clearRequests();
            const Run program = runToEventLoop(dirs[i]->program(), dirs[i]->path());
            requests[i] = server.requests().size();
            connections[i] = std::max(connections[i], server.connections());
            programMs[i].push_back(program.ms);
            programMiB[i].push_back(program.peakMiB);
        }
    }
    std::printf("warm start (full picture cache), exec to the running event loop, %d runs each, in turn\n", rounds);
    std::printf("  %-22s %12s %22s\n", "", "median ms", "peak RSS MiB, median");
    std::printf("  %-22s %12.1f %22.1f\n", "empty window", median(emptyMs), median(emptyMiB));
    for (size_t i = 0; i < programs.size(); ++i) {
        std::printf("  %-22s %12.1f %22.1f   (%zu requests, at most %zu connections for 2 hosts)\n",
            programs[i].label.c_str(), median(programMs[i]), median(programMiB[i]), requests[i], connections[i]);
        std::printf("    ratio to the empty window: %.1f; own cost (beyond the empty window): %.1f ms\n",
            median(programMs[i]) / median(emptyMs), median(programMs[i]) - median(emptyMs));
    }
}

// One way of reaching the mirror: its address, the settings beyond the hosts, and where its
// requests and connections are counted.
struct Way {
    const char* name;
    std::string baseUrl;
    std::string settings;
    MirrorServer& delayed; // where the delay per request is kept
    std::function<size_t()> requests; // since the last clear
    std::function<size_t()> connections; // since the last clear
    std::function<void()> clear;
};

// One row: the program's starts over one way at one delay, warm or from an empty picture cache.
void printDelayedStart(const std::vector<Program>& programs, const Way& way, bool first, int delayMs)
{
    std::vector<std::unique_ptr<ProgramDirectory>> dirs;
    for (const Program& program : programs) {
        dirs.push_back(std::make_unique<ProgramDirectory>(program.installed, program.benchBuild, way.baseUrl));
        dirs.back()->settings(way.settings);
        if (!first)
            runToEventLoop(dirs.back()->program(), dirs.back()->path()); // fills the picture cache
    }
    way.delayed.setDelayPerRequest(std::chrono::milliseconds(delayMs));
    std::vector<std::vector<double>> totalMs(programs.size());
    std::vector<size_t> requests(programs.size()), connections(programs.size());
    for (int round = 0; round < coldRounds; ++round) {
        for (size_t i = 0; i < programs.size(); ++i) {
            if (first)
                dirs[i]->clearPictureCache();
            way.clear();
            totalMs[i].push_back(runToEventLoop(dirs[i]->program(), dirs[i]->path()).ms);
            requests[i] = way.requests();
            connections[i] = std::max(connections[i], way.connections());
        }
    }
    way.delayed.setDelayPerRequest(std::chrono::milliseconds(0));
    for (size_t i = 0; i < programs.size(); ++i)
        std::printf("  %-6s %-22s %-8s %8d %9zu %12zu %10.1f %11.1f\n", first ? "first" : "warm", way.name,
            programs[i].label.c_str(), delayMs, requests[i], connections[i], median(totalMs[i]),
            double(requests[i]) * delayMs);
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
    if (argc < 2 || argc == 4 || argc > 5) {
        std::fprintf(stderr,
            "usage: bench_startup INSTALLED_DIR [ROUNDS] [BEFORE_DIR BEFORE_PROGRAM]\n"
            "  INSTALLED_DIR  what `cmake --install BUILD --prefix DIR` made\n"
            "  ROUNDS         warm runs of each program (default %d)\n"
            "  BEFORE_DIR     another tree's installed directory, measured in turn with this one\n"
            "  BEFORE_PROGRAM that tree's BUILD/src/shell/zandrel-bench-build\n",
            defaultRounds);
        return 2;
    }
    try {
        const fs::path installed = argv[1];
        const int rounds = argc >= 3 ? parseRounds(argv[2]) : defaultRounds;
        const std::string shipped = readFile(installed / "zandrel");
        if (shipped.empty())
            throw std::runtime_error("no program at " + (installed / "zandrel").string());
        if (shipped.find(quitVariable) != std::string::npos)
            throw std::runtime_error("the installed zandrel reads " + std::string(quitVariable));
        std::vector<Program> programs = {{"zandrel", installed, ZANDREL_BENCH_BUILD_PROGRAM}};
        if (argc == 5)
            programs.push_back({"before", argv[3], argv[4]});

        const char* sample = std::getenv("ZANDREL_BENCH_SAMPLE");
        const std::string sampleDir = sample != nullptr && *sample != '\0' ? sample : ZANDREL_SAMPLE_DIR;
        MirrorServer server(sampleDir);
        server.start();
        // The same mirror over https, with an authority made for this run.
        QTemporaryDir certificateDir;
        const TestCertificates certificates = makeTestCertificates(certificateDir.path().toStdString());
        MirrorServer secure(sampleDir, certificates.server);
        secure.start();
        // And over h2: nghttpx with the same certificate in front of a mirror of its own, which
        // names the front in the records' picture addresses.
        MirrorServer behindFront(sampleDir);
        H2Front front(certificates.server, behindFront.start());
        front.start();
        behindFront.setAssetHost(front.baseUrl());
        std::printf("sample: %s\n", sampleDir.c_str());
        std::printf("load average before: %s\n", loadAverage().c_str());

        printWarmStart(programs, server.baseUrl(), server, rounds);

        std::printf("starts at a delay per request, exec to the running event loop, %d runs per line\n", coldRounds);
        std::printf("  %-6s %-22s %-8s %8s %9s %12s %10s %11s\n", "start", "", "program", "delay ms", "requests",
            "connections", "median ms", "network ms");
        const std::string trusted = "[tls]\nca_file=" + certificates.authority.string() + "\n";
        const auto counted = [](MirrorServer& mirror) {
            return std::pair{std::function<size_t()>([&mirror] { return mirror.requests().size(); }),
                std::function<size_t()>([&mirror] { return mirror.connections(); })};
        };
        const auto [httpRequests, httpConnections] = counted(server);
        const auto [httpsRequests, httpsConnections] = counted(secure);
        const Way http1 = {"http, one at a time", server.baseUrl(), "[net]\nparallel=1\n", server, httpRequests,
            httpConnections, [&] { server.clearRequests(); }};
        const Way http = {
            "http", server.baseUrl(), "", server, httpRequests, httpConnections, [&] { server.clearRequests(); }};
        const Way https = {"https (http/1.1)", secure.baseUrl(), trusted, secure, httpsRequests, httpsConnections,
            [&] { secure.clearRequests(); }};
        const Way h2 = {"h2 (nghttpx)", front.baseUrl(), trusted, behindFront,
            [&] { return behindFront.requests().size(); },
            [&] {
                front.requests(behindFront.requests().size()); // the log catches up
                return front.connections();
            },
            [&] {
                behindFront.clearRequests();
                front.clearRequests();
            }};
        for (const int delayMs : {0, 20})
            for (const Way* way : {&http1, &http, &https, &h2})
                printDelayedStart(programs, *way, false, delayMs);
        // Streams are cheap on one h2 connection: what more pictures at once would give.
        Way h2Wide = h2;
        h2Wide.name = "h2, parallel=32";
        h2Wide.settings = trusted + "[net]\nparallel=32\n";
        for (const Way* way : std::initializer_list<const Way*>{&https, &h2, &h2Wide})
            printDelayedStart(programs, *way, true, 20);
        std::printf("  (network ms is requests x delay: the wait of one request after another)\n");
        front.stop();
        secure.stop();
        behindFront.stop();
        std::printf("load average after: %s\n", loadAverage().c_str());
        server.stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        return 1;
    }
    return 0;
}
