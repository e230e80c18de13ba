#pragma once
// Debian's nghttpx in front of a mirror, as the publisher's CDN stands in front of its hosts: TLS
// with the test certificate, h2 and http/1.1 offered by ALPN (or http/1.1 alone), every request
// passed on to the mirror over plain http, where its faults, holds and delay apply per request.
// Its access log tells which connection and which protocol carried each request.

#include "mirror_server.h"

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

struct H2FrontOptions {
    bool http11Only = false; // the host offers no h2, only http/1.1 over TLS
    int requestsPerConnection = 0; // after this many a connection is sent away (GOAWAY); 0: never
};

// One request the front served, as its access log has it.
struct FrontRequest {
    int clientPort = 0; // the client's end of the connection that carried it
    std::string protocol; // "h2" or "http/1.1"
    int status = 0;
    std::string path;
};

class H2Front {
public:
    // The front answers for the mirror listening on 127.0.0.1:mirrorPort.
    H2Front(MirrorTls tls, int mirrorPort, H2FrontOptions options = {});
    ~H2Front();
    H2Front(const H2Front&) = delete;
    H2Front& operator=(const H2Front&) = delete;

    // Starts nghttpx on a free loopback port and returns the port once it takes connections;
    // throws std::runtime_error when it cannot be started.
    int start();
    // Ends nghttpx (the process this object started) and waits for it.
    void stop();
    std::string baseUrl() const; // "https://127.0.0.1:PORT"

    // The requests served since the last clearRequests(), in the order their answers ended.
    std::vector<FrontRequest> requests() const;
    // The same once `count` of them are in the log (nghttpx writes it a little behind its
    // answers), or after five seconds what there is.
    std::vector<FrontRequest> requests(size_t count) const;
    // The connections that carried them.
    size_t connections() const;
    void clearRequests();

private:
    MirrorTls m_tls;
    int m_mirrorPort;
    H2FrontOptions m_options;
    std::filesystem::path m_dir; // the access and error logs
    pid_t m_pid = -1;
    int m_port = 0;
    size_t m_skipped = 0; // log lines before the last clearRequests()
};
