#pragma once
// The HTTP client seam: blocking GETs, a status and a body out. A transport failure (no
// connection, a TLS error, a time-out, a redirect that leads nowhere) throws HttpError; any other
// HTTP status is a normal answer.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using HttpHeaders = std::map<std::string, std::string>;

struct HttpResponse {
    long status = 0;
    std::string body; // the bytes as received
};

class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Takes an answer's body piece by piece as it arrives (of a redirect, only the final answer's);
// false when it cannot, which ends the transfer with an error.
using BodySink = std::function<bool(std::string_view bytes)>;

// What the error of a result says when its sink refused the body.
inline constexpr char UnstoredAnswer[] = "the answer could not be stored";

struct HttpRequest {
    std::string url;
    HttpHeaders headers; // empty: only the transport's own defaults
    // When set, the body goes here as it arrives and the response's body stays empty, so that a
    // batch holds no whole bodies in memory.
    BodySink sink = {};
};

// What one GET of a batch came to: the answer, or why there is none.
struct HttpResult {
    HttpResponse response;
    std::string error; // empty when the host answered; otherwise the message HttpError would carry

    // The answer, or HttpError with the message.
    HttpResponse take() &&;
};

class HttpClient {
public:
    // Called once per request of a batch, on the calling thread, with the request's index.
    using Done = std::function<void(size_t index, HttpResult result)>;

    virtual ~HttpClient() = default;
    // An empty header map sends only the transport's own defaults.
    virtual HttpResponse get(const std::string& url, const HttpHeaders& headers = {}) = 0;

    // Runs the GETs at most `parallel` at a time (at least one; the libcurl client runs four times
    // as many, up to 32, on a host that has answered over HTTP/2, as streams of one connection), starting them
    // in list order, and hands each result to `done` as it arrives; with parallel 1 they run
    // strictly one after another. When `done` throws, no further GET starts, those under way are abandoned, and the
    // exception leaves getEach. This base form runs them one at a time through get().
    virtual void getEach(const std::vector<HttpRequest>& requests, size_t parallel, const Done& done);
};

struct HttpTimeouts {
    long connectSeconds = 15; // connection set-up, TLS included
    long stallSeconds = 30; // a transfer slower than one byte a second for this long ends
                            // (libcurl samples the speed, so it may notice a few seconds late)
    long totalSeconds = 300; // the whole request, however steadily the bytes come
};

// No answer the program asks for comes near this; a larger one is a hostile or broken server.
inline constexpr long DefaultMaxResponseMegabytes = 32;

// The libcurl client: default certificate verification always on; caFile, when not empty, names
// an extra CA bundle used in place of the system's. A body of more than maxResponseMegabytes
// (MiB) ends its transfer with HttpError, before the rest is read. It keeps the connections it
// opened and uses them again for later requests to the same host, and follows up to 5 redirects
// to http or https addresses, never from https to http. Over https it speaks HTTP/2 where the
// host offers it (ALPN), a batch's GETs then sharing one connection, and HTTP/1.1 elsewhere.
// Safe to call from several threads at once; they share its connections, and a batch runs side
// by side on the thread that called it.
std::unique_ptr<HttpClient> createCurlHttpClient(const std::string& caFile = {}, HttpTimeouts timeouts = {},
    long maxResponseMegabytes = DefaultMaxResponseMegabytes);
