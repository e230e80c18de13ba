#pragma once
// A loopback HTTP server that serves the offline mirror (sample/) as both the asset host and the
// site host, with injected faults and a log of every request. The demo's mirror program and the
// tests use the same class in-process.
//
// Files are served from the root by their request path. In text files (.js) the token
// "@ASSET_HOST@" is replaced by the server's own base address, so that picture addresses carried
// by the records point back at this server.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
class DataSink;
}

struct MirrorRequest {
    std::string method;
    std::string path;
    std::string userAgent; // "" when the request had none
    int clientPort = 0; // the client's end of the connection that carried it
};

// How an answer's body ends when it is not sent whole: the headers announce the whole length,
// the first half goes out, and then the connection either closes or falls silent.
enum class MirrorCut {
    None,
    CloseMidBody, // the connection closes after the first half
    StallMidBody, // nothing more is sent until the server stops; the connection stays open
};

// A body made up as it goes out, in place of the file: as large as asked or without end, and as
// slowly as asked, as a hostile server sends it.
struct MirrorStream {
    std::uint64_t bytes = 0; // 0: no end, until the client goes or the server stops
    bool announceLength = false; // a Content-Length of `bytes`; else chunked
    std::size_t chunk = 64 * 1024; // bytes per piece
    std::chrono::milliseconds pause{0}; // between two pieces
};

// How the server answers one path instead of (or on top of) serving the file.
struct MirrorFault {
    std::optional<int> status; // answer with this status (the body stays the file's)
    std::chrono::milliseconds delay{0};
    bool brokenBody = false; // cut the body in half and append bytes that parse as nothing
    std::optional<std::string> body; // answer with this body instead of the file
    MirrorCut cut = MirrorCut::None;
    std::optional<MirrorStream> stream; // answer with this made-up body instead
    std::optional<std::string> location; // a redirect: this Location, with status 302 unless set
    bool held = false; // the answer waits until releaseHeld() (or stop()) lets it go
};

// The certificate and key an https mirror presents.
struct MirrorTls {
    std::filesystem::path certificate; // PEM
    std::filesystem::path key; // PEM, unencrypted
};

class MirrorServer {
public:
    // Without tls the mirror speaks http, with it https only.
    explicit MirrorServer(std::filesystem::path root, std::optional<MirrorTls> tls = {});
    ~MirrorServer();
    MirrorServer(const MirrorServer&) = delete;
    MirrorServer& operator=(const MirrorServer&) = delete;

    // Binds 127.0.0.1 (port 0 picks a free one), serves on a thread of its own and returns the port
    // once that thread is serving, so that a stop() right after it cannot be missed.
    int start(int port = 0);
    void stop();
    std::string baseUrl() const; // "http://127.0.0.1:PORT", or https

    // The address put in place of "@ASSET_HOST@": the mirror's own unless set (a front before the
    // mirror sets its own, so that the pictures the records name come through it too).
    void setAssetHost(std::string baseUrl);
    void setFault(const std::string& path, MirrorFault fault);
    void clearFaults();
    // While answering path, the server stops listening: that answer still goes out whole, and
    // every connection after it is refused, as by a host that went away; a connection kept open
    // from before breaks off at its next request, which is not logged.
    void refuseConnectionsAfter(const std::string& path);
    // When a request for path comes, the server stops listening, and that answer and every later
    // one break off at once, unlogged: the host went away just as it was asked.
    void refuseConnectionsFrom(const std::string& path);
    // A pause before every answer, as a slow network would add.
    void setDelayPerRequest(std::chrono::milliseconds delay);
    // Called for every request, on the server's thread, before it is answered.
    void setRequestObserver(std::function<void(const MirrorRequest&)> observer);

    // Lets every held answer go, and those held later too, until the faults are cleared.
    void releaseHeld();
    // How many requests wait in held answers.
    size_t heldCount() const;

    std::vector<MirrorRequest> requests() const;
    // The paths of those requests, in the order they came.
    std::vector<std::string> requestedPaths() const;
    // The connections that carried the requests since the last clearRequests().
    size_t connections() const;
    void clearRequests();

private:
    void answer(const std::string& method, const std::string& path, const std::string& userAgent, int& status,
        std::string& body, std::string& contentType, MirrorCut& cut, std::optional<MirrorStream>& stream,
        std::string& location, int clientPort);
    // Sends the made-up body; stops early when the server stops.
    bool sendStream(const MirrorStream& stream, std::uint64_t offset, httplib::DataSink& sink);
    void stopListening();
    std::string assetHost() const;
    // Waits until stop(): a stalled answer keeps its connection open and silent until then.
    void waitForStop();

    std::filesystem::path m_root;
    bool m_https = false;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded{false};
    std::atomic<bool> m_listenStopped{false};
    int m_port = 0;
    int m_listenSocket = -1;

    mutable std::mutex m_lock;
    std::map<std::string, MirrorFault> m_faults;
    std::string m_assetHost; // empty: baseUrl()
    std::chrono::milliseconds m_delay{0};
    std::function<void(const MirrorRequest&)> m_observer;
    std::vector<MirrorRequest> m_requests;
    std::optional<std::string> m_refuseAfter;
    std::optional<std::string> m_refuseFrom;
    bool m_refusing = false; // the answer to m_refuseAfter has begun
    bool m_stopping = false;
    bool m_released = false;
    size_t m_held = 0;
    std::condition_variable m_stopped; // also told when held answers are released
};
