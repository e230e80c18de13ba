#include "mirror_server.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

std::string contentTypeOf(const std::filesystem::path& file)
{
    const std::string ext = file.extension().string();
    if (ext == ".js")
        return "application/javascript; charset=utf-8";
    if (ext == ".png")
        return "image/png";
    if (ext == ".jpg")
        return "image/jpeg";
    return "application/octet-stream";
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Request paths never leave the root: no "..", no empty or dot segments.
bool isSafeRequestPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    std::stringstream segments(path.substr(1));
    for (std::string seg; std::getline(segments, seg, '/');)
        if (seg.empty() || seg == "." || seg == ".." || seg.find('\\') != std::string::npos)
            return false;
    return true;
}

} // namespace

namespace {

std::unique_ptr<httplib::Server> makeServer(const std::optional<MirrorTls>& tls)
{
    if (!tls)
        return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(tls->certificate.c_str(), tls->key.c_str());
    if (!server->is_valid())
        throw std::runtime_error("mirror server: cannot use the certificate " + tls->certificate.string());
    return server;
}

constexpr size_t MostConnectionsAtOnce = 64;

} // namespace

MirrorServer::MirrorServer(std::filesystem::path root, std::optional<MirrorTls> tls)
    : m_root(std::move(root)), m_https(tls.has_value()), m_server(makeServer(tls))
{
    // A client may keep one connection for a whole start-up, as real hosts allow. An idle one is
    // closed after a second, since stop() waits for every open connection to end. Without
    // no-delay, the body, written after the headers, waits for the client's delayed ACK of them.
    m_server->set_keep_alive_max_count(100000);
    m_server->set_keep_alive_timeout(1);
    m_server->set_tcp_nodelay(true);
    // Each open connection holds a thread of the pool while it is kept; a front such as nghttpx
    // opens one per request it has under way, which may be more than the default pool has, and the
    // rest would wait for a kept one to be closed.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(MostConnectionsAtOnce); };
    // The listening socket is noted here, so that start() can give it a longer queue.
    m_server->set_socket_options([this](socket_t socket) {
        httplib::default_socket_options(socket);
        m_listenSocket = socket;
    });
    m_server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        int status = 200;
        std::string body, type, location;
        MirrorCut cut = MirrorCut::None;
        std::optional<MirrorStream> stream;
        answer(req.method, req.path, req.get_header_value("User-Agent"), status, body, type, cut, stream, location,
            req.remote_port);
        res.status = status;
        if (!location.empty())
            res.set_header("Location", location);
        if (stream && stream->announceLength) {
            res.set_content_provider(static_cast<size_t>(stream->bytes), type,
                [this, made = *stream](
                    size_t offset, size_t, httplib::DataSink& sink) { return sendStream(made, offset, sink); });
            return;
        }
        if (stream) {
            res.set_chunked_content_provider(type, [this, made = *stream](size_t offset, httplib::DataSink& sink) {
                return sendStream(made, offset, sink);
            });
            return;
        }
        if (cut == MirrorCut::None) {
            res.set_content(body, type.c_str());
            return;
        }
        // The headers announce the whole length; the provider sends the first half, then gives up
        // (httplib closes the connection) or stays silent until the server stops.
        const size_t length = body.size();
        const size_t half = length / 2;
        res.set_content_provider(
            length, type, [this, body = std::move(body), half, cut](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset < half)
                    return sink.write(body.data() + offset, half - offset);
                if (cut == MirrorCut::StallMidBody)
                    waitForStop();
                return false;
            });
    });
}

bool MirrorServer::sendStream(const MirrorStream& stream, std::uint64_t offset, httplib::DataSink& sink)
{
    if (stream.bytes != 0 && offset >= stream.bytes) {
        sink.done();
        return true;
    }
    if (offset > 0 && stream.pause.count() > 0) {
        std::unique_lock<std::mutex> hold(m_lock);
        if (m_stopped.wait_for(hold, stream.pause, [this] { return m_stopping; }))
            return false;
    } else {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_stopping)
            return false;
    }
    std::uint64_t piece = stream.chunk;
    if (stream.bytes != 0)
        piece = std::min<std::uint64_t>(piece, stream.bytes - offset);
    const std::string bytes(static_cast<size_t>(piece), 'z');
    return sink.write(bytes.data(), bytes.size());
}

MirrorServer::~MirrorServer()
{
    stop();
}

int MirrorServer::start(int port)
{
    if (port == 0)
        m_port = m_server->bind_to_any_port("127.0.0.1");
    else
        m_port = m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    if (m_port <= 0)
        throw std::runtime_error("mirror server: cannot bind 127.0.0.1:" + std::to_string(port));
    // httplib listens with a queue of 5 connections: a client that opens a dozen at once, while
    // the accepting thread is slow to run on a loaded machine, has the others' SYNs dropped and
    // sent again a second later. Listening again only makes the queue longer.
    ::listen(m_listenSocket, SOMAXCONN);
    // The socket listens from the bind on, so requests made before the thread runs just queue.
    m_listenEnded = false;
    m_listenStopped = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = false;
        m_refusing = false;
    }
    m_thread = std::thread([this] {
        m_server->listen_after_bind();
        m_listenEnded = true;
    });
    // httplib's stop() does nothing until the accept loop has begun: wait for it, or a stop() that
    // comes at once would leave the thread serving and the join in stop() waiting for ever.
    while (!m_server->is_running() && !m_listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_port;
}

void MirrorServer::stop()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_stopped.notify_all(); // stalled answers give up, so that httplib's workers can be joined
    if (m_thread.joinable()) {
        stopListening();
        m_thread.join();
    }
}

void MirrorServer::stopListening()
{
    // Once only: httplib's stop() must not run again after the accept loop has ended by itself.
    if (!m_listenStopped.exchange(true))
        m_server->stop();
}

void MirrorServer::waitForStop()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_stopped.wait(hold, [this] { return m_stopping; });
}

void MirrorServer::setAssetHost(std::string baseUrl)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_assetHost = std::move(baseUrl);
}

std::string MirrorServer::assetHost() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_assetHost.empty() ? baseUrl() : m_assetHost;
}

std::string MirrorServer::baseUrl() const
{
    return (m_https ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port);
}

void MirrorServer::setFault(const std::string& path, MirrorFault fault)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_faults[path] = std::move(fault);
}

void MirrorServer::clearFaults()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_faults.clear();
    m_refuseAfter.reset();
    m_refuseFrom.reset();
    m_refusing = false;
    m_released = false;
}

void MirrorServer::releaseHeld()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
    }
    m_stopped.notify_all();
}

size_t MirrorServer::heldCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_held;
}

size_t MirrorServer::connections() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::set<int> ports;
    for (const MirrorRequest& request : m_requests)
        ports.insert(request.clientPort);
    return ports.size();
}

void MirrorServer::refuseConnectionsAfter(const std::string& path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_refuseAfter = path;
}

void MirrorServer::refuseConnectionsFrom(const std::string& path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_refuseFrom = path;
}

void MirrorServer::setDelayPerRequest(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_delay = delay;
}

void MirrorServer::setRequestObserver(std::function<void(const MirrorRequest&)> observer)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_observer = std::move(observer);
}

std::vector<MirrorRequest> MirrorServer::requests() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
}

std::vector<std::string> MirrorServer::requestedPaths() const
{
    std::vector<std::string> paths;
    for (const MirrorRequest& request : requests())
        paths.push_back(request.path);
    return paths;
}

void MirrorServer::clearRequests()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_requests.clear();
}

void MirrorServer::answer(const std::string& method, const std::string& path, const std::string& userAgent, int& status,
    std::string& body, std::string& contentType, MirrorCut& cut, std::optional<MirrorStream>& stream,
    std::string& location, int clientPort)
{
    MirrorRequest request{method, path, userAgent, clientPort};
    std::optional<MirrorFault> fault;
    std::chrono::milliseconds delay;
    std::function<void(const MirrorRequest&)> observer;
    bool lastAnswer = false;
    bool goingAway = false;
    bool brokenOff = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        goingAway = m_refuseFrom == path && !m_refusing;
        m_refusing = m_refusing || goingAway;
        // A connection that was kept open from before the host went away: it breaks off at once,
        // and the request counts as never made.
        brokenOff = m_refusing;
        if (!brokenOff)
            m_requests.push_back(request);
        if (auto it = m_faults.find(path); it != m_faults.end())
            fault = it->second;
        delay = m_delay;
        observer = m_observer;
        lastAnswer = !brokenOff && m_refuseAfter == path;
        m_refusing = m_refusing || lastAnswer;
    }
    if (goingAway)
        stopListening();
    if (brokenOff) {
        body = "x";
        cut = MirrorCut::CloseMidBody;
        return;
    }
    if (observer)
        observer(request);
    // Only the listening socket closes: this connection stays up and gets its answer, and the
    // client's next connection, made after that answer, finds the port closed.
    if (lastAnswer)
        stopListening();
    if (fault)
        delay += fault->delay;
    if (delay.count() > 0)
        std::this_thread::sleep_for(delay);
    if (fault && fault->held) {
        std::unique_lock<std::mutex> hold(m_lock);
        ++m_held;
        m_stopped.wait(hold, [this] { return m_released || m_stopping; });
        --m_held;
    }

    const std::filesystem::path file = m_root / path.substr(1);
    contentType = contentTypeOf(file);
    if (fault && fault->body) {
        body = *fault->body;
    } else if (isSafeRequestPath(path) && std::filesystem::is_regular_file(file)) {
        std::ifstream in(file, std::ios::binary);
        body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (file.extension() == ".js")
            replaceAll(body, "@ASSET_HOST@", assetHost());
    } else {
        status = 404;
        body = "<html><body>404 Not Found</body></html>";
        contentType = "text/html";
    }
    if (fault && fault->status)
        status = *fault->status;
    if (fault && fault->brokenBody)
        body = body.substr(0, body.size() / 2) + "\x01\xff<broken";
    cut = fault ? fault->cut : MirrorCut::None;
    stream = fault ? fault->stream : std::nullopt;
    if (fault && fault->location) {
        location = *fault->location;
        if (!fault->status)
            status = 302;
    }
}
