#pragma once
// The HTTP client seam: one blocking GET, a status and a body out. A transport failure (no
// connection, a TLS error, a time-out) throws HttpError; any HTTP status is a normal answer.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using HttpHeaders = std::map<std::string, std::string>;

struct HttpResponse {
    long status = 0;
    std::string body; // the bytes as received
};

class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // An empty header map sends only the transport's own defaults.
    virtual HttpResponse get(const std::string& url, const HttpHeaders& headers = {}) = 0;
};

struct HttpTimeouts {
    long connectSeconds = 15; // connection set-up, TLS included
    long stallSeconds = 30;   // a transfer slower than one byte a second for this long ends
                              // (libcurl samples the speed, so it may notice a few seconds late)
    long totalSeconds = 300;  // the whole request, however steadily the bytes come
};

// No answer the program asks for comes near this; a larger one is a hostile or broken server.
inline constexpr long DefaultMaxResponseMegabytes = 32;

// The libcurl client: default certificate verification always on; caFile, when not empty, names
// an extra CA bundle used in place of the system's. A body of more than maxResponseMegabytes
// (MiB) ends its transfer with HttpError, before the rest is read.
std::unique_ptr<HttpClient> createCurlHttpClient(const std::string& caFile = {},
                                                 HttpTimeouts timeouts = {},
                                                 long maxResponseMegabytes = DefaultMaxResponseMegabytes);
