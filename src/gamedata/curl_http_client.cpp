#include "gamedata/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

// Connections: one share object for the client's whole life holds the connection cache, the DNS
// cache and the TLS sessions. Every connection that ended cleanly stays there, and a later
// transfer to the same host takes it up again, whichever call and thread it belongs to; a new
// connection to a host met before resumes its TLS session. Each call runs its transfers in a
// multi handle of its own, on the calling thread, one easy handle per transfer: so the side by
// side transfers of a batch need no threads, calls from several threads run at the same time
// (the guides on a worker while the GUI thread goes on), and the share object's locks are all
// that two threads ever both touch.

namespace {

constexpr long MostRedirects = 5;

bool startsWithHttps(const std::string& url)
{
    constexpr std::string_view scheme = "https://";
    const auto sameLetter = [](char lower, char c) { return lower == std::tolower(static_cast<unsigned char>(c)); };
    return url.size() >= scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), sameLetter);
}

// The scheme, host and port of an address: what one connection serves.
std::string originOf(const std::string& url)
{
    const size_t scheme = url.find("://");
    const size_t path = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
    return url.substr(0, path);
}

// curl_global_init is not thread-safe; doing it once before the first handle is enough.
void initCurlOnce()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// The body received so far (or handed to the sink) and the most it may hold.
struct BodyTarget {
    std::string body;
    BodySink sink;
    size_t received = 0;
    size_t cap = 0;
    bool overCap = false;
    bool refused = false; // by the sink
};

size_t appendBody(char* data, size_t size, size_t count, void* target)
{
    auto& into = *static_cast<BodyTarget*>(target);
    // Answers without a length, or with a false one, are stopped here: returning less than was
    // given ends the transfer.
    if (into.received + size * count > into.cap) {
        into.overCap = true;
        return 0;
    }
    into.received += size * count;
    if (into.sink) {
        into.refused = !into.sink(std::string_view(data, size * count));
        return into.refused ? 0 : size * count;
    }
    into.body.append(data, size * count);
    return size * count;
}

// One GET under way: its handle and everything the handle points at.
struct Transfer {
    explicit Transfer(size_t position) : index(position), handle(curl_easy_init(), curl_easy_cleanup) {}

    size_t index;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, curl_slist_free_all};
    std::string url;
    BodyTarget body;
    char error[CURL_ERROR_SIZE] = {};
};

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient(std::string caFile, HttpTimeouts timeouts, long maxResponseMegabytes)
        : m_caFile(std::move(caFile)), m_timeouts(timeouts), m_maxResponseMegabytes(maxResponseMegabytes)
    {
        if (!m_share)
            throw HttpError("libcurl cannot be set up");
        curl_share_setopt(m_share.get(), CURLSHOPT_LOCKFUNC, lockShare);
        curl_share_setopt(m_share.get(), CURLSHOPT_UNLOCKFUNC, unlockShare);
        curl_share_setopt(m_share.get(), CURLSHOPT_USERDATA, this);
        for (const curl_lock_data data : {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_DNS})
            curl_share_setopt(m_share.get(), CURLSHOPT_SHARE, data);
    }

    HttpResponse get(const std::string& url, const HttpHeaders& headers) override
    {
        HttpResult result;
        getEach({{url, headers}}, 1, [&result](size_t, HttpResult r) { result = std::move(r); });
        return std::move(result).take();
    }

    // How many more requests run at once on a host that speaks HTTP/2 than on one that does not,
    // and the most streams a batch keeps open: well within the 100 that hosts commonly allow on one
    // connection, past which libcurl would open more connections, and within what a host's own
    // back ends take at once.
    static constexpr size_t StreamsPerConnection = 4;
    static constexpr size_t MostStreams = 32;

    void getEach(const std::vector<HttpRequest>& requests, size_t parallel, const Done& done) override
    {
        const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
        if (!multi)
            throw HttpError("libcurl cannot be set up");
        parallel = std::max<size_t>(parallel, 1);
        // Over HTTP/2 the requests under way are streams of one connection, not connections of
        // their own: once a host has answered over h2, more of them run at once for the same cost.
        // A batch asks one host; what it spoke is remembered for the next batch.
        const std::string origin = requests.empty() ? std::string() : originOf(requests.front().url);
        const size_t overH2 = std::max(parallel, std::min(parallel * StreamsPerConnection, MostStreams));
        size_t atOnce = parallel > 1 && speaksH2(origin) ? overH2 : parallel;
        std::map<CURL*, std::unique_ptr<Transfer>> running;
        size_t next = 0;
        const auto startMore = [&] {
            for (; next < requests.size() && running.size() < atOnce; ++next) {
                auto transfer = start(multi.get(), next, requests[next]);
                CURL* handle = transfer->handle.get();
                running.emplace(handle, std::move(transfer));
            }
        };
        try {
            startMore();
            while (!running.empty()) {
                int active = 0;
                if (const CURLMcode code = curl_multi_perform(multi.get(), &active); code != CURLM_OK)
                    throw HttpError(std::string("libcurl: ") + curl_multi_strerror(code));
                int queued = 0;
                while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
                    if (message->msg != CURLMSG_DONE)
                        continue;
                    const auto it = running.find(message->easy_handle);
                    std::unique_ptr<Transfer> transfer = std::move(it->second);
                    running.erase(it);
                    long version = 0;
                    if (curl_easy_getinfo(transfer->handle.get(), CURLINFO_HTTP_VERSION, &version) == CURLE_OK &&
                        version == CURL_HTTP_VERSION_2_0) {
                        rememberH2(originOf(transfer->url));
                        if (parallel > 1)
                            atOnce = overH2;
                    }
                    curl_multi_remove_handle(multi.get(), transfer->handle.get());
                    done(transfer->index, finish(*transfer, message->data.result));
                    startMore();
                }
                if (!running.empty())
                    curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
            }
        } catch (...) {
            // Abandoned transfers close their connections; the finished ones stay in the cache.
            for (auto& [handle, transfer] : running)
                curl_multi_remove_handle(multi.get(), handle);
            throw;
        }
    }

private:
    bool speaksH2(const std::string& origin) const
    {
        const std::lock_guard<std::mutex> hold(m_h2Lock);
        return m_h2Origins.count(origin) != 0;
    }

    void rememberH2(const std::string& origin)
    {
        const std::lock_guard<std::mutex> hold(m_h2Lock);
        m_h2Origins.insert(origin);
    }

    std::unique_ptr<Transfer> start(CURLM* multi, size_t index, const HttpRequest& request)
    {
        auto transfer = std::make_unique<Transfer>(index);
        if (!transfer->handle)
            throw HttpError("curl_easy_init failed");
        transfer->url = request.url;
        curl_slist* list = nullptr;
        for (const auto& [key, value] : request.headers)
            list = curl_slist_append(list, (key + ": " + value).c_str());
        transfer->headers.reset(list);
        transfer->body.sink = request.sink;
        configure(*transfer);
        if (curl_multi_add_handle(multi, transfer->handle.get()) != CURLM_OK)
            throw HttpError("GET " + request.url + ": libcurl refused the transfer");
        return transfer;
    }

    // Every option of a transfer, whether it runs alone or beside others.
    void configure(Transfer& transfer) const
    {
        CURL* h = transfer.handle.get();
        transfer.body.cap = static_cast<size_t>(m_maxResponseMegabytes) * 1024 * 1024;
        const bool secure = startsWithHttps(transfer.url);
        curl_easy_setopt(h, CURLOPT_URL, transfer.url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        // Each hop of a redirect must be an http or https address, as the first one is; what was
        // asked for over https is never taken from plain http, where nothing is verified.
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, MostRedirects);
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        if (secure) {
            curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
            curl_easy_setopt(h, CURLOPT_PIPEWAIT, 1L);
        }
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, transfer.headers.get());
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer.body);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, transfer.error);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_SHARE, m_share.get());
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, m_timeouts.connectSeconds);
        // A stall is less than one byte per second for the whole stall window.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, m_timeouts.stallSeconds);
        curl_easy_setopt(h, CURLOPT_TIMEOUT, m_timeouts.totalSeconds);
        // An announced length over the cap ends the request before its body; the write callback
        // stops the others.
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.body.cap));
        if (!m_caFile.empty())
            curl_easy_setopt(h, CURLOPT_CAINFO, m_caFile.c_str());
    }

    HttpResult finish(Transfer& transfer, CURLcode code) const
    {
        HttpResult result;
        const std::string what = "GET " + transfer.url + ": ";
        if (transfer.body.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = what + "the answer is larger than " + std::to_string(m_maxResponseMegabytes) +
                           " MB ([net] max_response_mb)";
            return result;
        }
        if (transfer.body.refused) {
            result.error = what + UnstoredAnswer;
            return result;
        }
        if (code != CURLE_OK) {
            result.error = what + (transfer.error[0] ? transfer.error : curl_easy_strerror(code));
            return result;
        }
        curl_easy_getinfo(transfer.handle.get(), CURLINFO_RESPONSE_CODE, &result.response.status);
        // A redirect answer that came last had no usable address to go on to.
        if (result.response.status >= 300 && result.response.status <= 399) {
            result.error = what + "redirect (status " + std::to_string(result.response.status) + ") leads nowhere";
            return result;
        }
        result.response.body = std::move(transfer.body.body);
        return result;
    }

    static void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* client)
    {
        static_cast<CurlHttpClient*>(client)->m_shareLocks[size_t(data) % ShareLocks].lock();
    }
    static void unlockShare(CURL*, curl_lock_data data, void* client)
    {
        static_cast<CurlHttpClient*>(client)->m_shareLocks[size_t(data) % ShareLocks].unlock();
    }

    static constexpr size_t ShareLocks = CURL_LOCK_DATA_LAST;
    bool m_curlReady = (initCurlOnce(), true); // before the handles below are made
    std::string m_caFile;
    HttpTimeouts m_timeouts;
    long m_maxResponseMegabytes;
    std::array<std::mutex, ShareLocks> m_shareLocks; // one per kind of shared data
    std::unique_ptr<CURLSH, decltype(&curl_share_cleanup)> m_share{curl_share_init(), curl_share_cleanup};
    mutable std::mutex m_h2Lock;
    std::set<std::string> m_h2Origins; // the hosts that have answered over HTTP/2
};

} // namespace

std::unique_ptr<HttpClient> createCurlHttpClient(
    const std::string& caFile, HttpTimeouts timeouts, long maxResponseMegabytes)
{
    return std::make_unique<CurlHttpClient>(caFile, timeouts, maxResponseMegabytes);
}
