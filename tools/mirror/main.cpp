// zandrel-mirror: serves the offline mirror as both hosts on a loopback port, logging every request,
// until it is interrupted. Faults can be injected per path for trying out failures by hand.

#include "mirror_server.h"

#include "common/diag.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void requestStop(int)
{
    g_stopRequested = 1;
}

const char* const kUsage = "usage: zandrel-mirror [--root DIR] [--port N] [--delay MS] [--status PATH=CODE]...\n"
                           "                      [--delay-path PATH=MS]... [--broken PATH]...\n"
                           "                      [--certificate PEM --key PEM]\n"
                           "  --root DIR          folder served as both hosts (default: the source tree's sample/)\n"
                           "  --port N            port on 127.0.0.1, 0 picks a free one (default 0)\n"
                           "  --delay MS          pause before every answer\n"
                           "  --status PATH=CODE  answer PATH with this HTTP status (the body stays the file's)\n"
                           "  --delay-path PATH=MS  pause before answering PATH\n"
                           "  --broken PATH       answer PATH with half its body followed by garbage\n"
                           "  --certificate PEM   speak https with this certificate (and --key, its unencrypted key);\n"
                           "                      the program trusts its authority through [tls] ca_file\n"
                           "  --key PEM           the certificate's key\n";

struct Options {
    std::string root = ZANDREL_SAMPLE_DIR;
    int port = 0;
    int delayMs = 0;
    std::map<std::string, MirrorFault> faults;
    std::string certificate;
    std::string key;
};

int parseNumber(const std::string& text, int low, int high, const std::string& what)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        throw std::invalid_argument(
            what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ": " + text);
    return value;
}

// "PATH=VALUE", split at the last "=" so that a path may itself hold one.
std::pair<std::string, std::string> splitAssignment(const std::string& text, const std::string& option)
{
    const size_t at = text.rfind('=');
    if (at == std::string::npos || at == 0 || text[0] != '/')
        throw std::invalid_argument(option + " takes /PATH=VALUE: " + text);
    return {text.substr(0, at), text.substr(at + 1)};
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc)
            throw std::invalid_argument("unknown option or missing value: " + option);
        const std::string value = argv[++i];
        if (option == "--root") {
            options.root = value;
        } else if (option == "--port") {
            options.port = parseNumber(value, 0, 65535, option);
        } else if (option == "--delay") {
            options.delayMs = parseNumber(value, 0, 3'600'000, option);
        } else if (option == "--status") {
            auto [path, code] = splitAssignment(value, option);
            options.faults[path].status = parseNumber(code, 100, 599, option);
        } else if (option == "--delay-path") {
            auto [path, ms] = splitAssignment(value, option);
            options.faults[path].delay = std::chrono::milliseconds(parseNumber(ms, 0, 3'600'000, option));
        } else if (option == "--certificate") {
            options.certificate = value;
        } else if (option == "--key") {
            options.key = value;
        } else if (option == "--broken") {
            if (value.empty() || value[0] != '/')
                throw std::invalid_argument("--broken takes /PATH: " + value);
            options.faults[value].brokenBody = true;
        } else {
            throw std::invalid_argument("unknown option: " + option);
        }
    }
    if (options.certificate.empty() != options.key.empty())
        throw std::invalid_argument("--certificate and --key go together");
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "zandrel-mirror: %s\n%s", error.what(), kUsage);
        return 2;
    }

    if (!std::filesystem::is_directory(options.root)) {
        std::fprintf(stderr, "zandrel-mirror: not a folder: %s\n", options.root.c_str());
        return 1;
    }
    std::optional<MirrorTls> tls;
    if (!options.certificate.empty())
        tls = MirrorTls{options.certificate, options.key};
    MirrorServer server(options.root, tls);
    server.setDelayPerRequest(std::chrono::milliseconds(options.delayMs));
    for (const auto& [path, fault] : options.faults)
        server.setFault(path, fault);
    server.setRequestObserver([](const MirrorRequest& request) {
        diag::log(request.method + " " + request.path + " " +
                  (request.userAgent.empty() ? std::string("-") : request.userAgent));
    });

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    try {
        const int port = server.start(options.port);
        diag::log("listening 127.0.0.1:" + std::to_string(port));
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "zandrel-mirror: %s\n", error.what());
        return 1;
    }
    while (!g_stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
