#include "gamedata/http_client.h"

#include <curl/curl.h>

namespace {

// The body received so far and the most it may hold.
struct BodyTarget {
    std::string& body;
    size_t cap;
    bool overCap = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* target)
{
    auto& into = *static_cast<BodyTarget*>(target);
    // Answers without a length, or with a false one, are stopped here: returning less than was
    // given ends the transfer.
    if (into.body.size() + size * count > into.cap) {
        into.overCap = true;
        return 0;
    }
    into.body.append(data, size * count);
    return size * count;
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

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient(std::string caFile, HttpTimeouts timeouts, long maxResponseMegabytes)
        : m_caFile(std::move(caFile)), m_timeouts(timeouts), m_maxResponseMegabytes(maxResponseMegabytes)
    {
        initCurlOnce();
    }

    HttpResponse get(const std::string& url, const HttpHeaders& headers) override
    {
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
        if (!curl)
            throw HttpError("curl_easy_init failed");

        curl_slist* list = nullptr;
        for (const auto& [key, value] : headers)
            list = curl_slist_append(list, (key + ": " + value).c_str());
        std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(list, curl_slist_free_all);

        HttpResponse response;
        BodyTarget body{response.body, static_cast<size_t>(m_maxResponseMegabytes) * 1024 * 1024};
        char error[CURL_ERROR_SIZE] = {};
        CURL* h = curl.get();
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, m_timeouts.connectSeconds);
        // A stall is less than one byte per second for the whole stall window.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, m_timeouts.stallSeconds);
        curl_easy_setopt(h, CURLOPT_TIMEOUT, m_timeouts.totalSeconds);
        // An announced length over the cap ends the request before its body; the write callback
        // stops the others.
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body.cap));
        if (!m_caFile.empty())
            curl_easy_setopt(h, CURLOPT_CAINFO, m_caFile.c_str());

        const CURLcode code = curl_easy_perform(h);
        if (body.overCap || code == CURLE_FILESIZE_EXCEEDED)
            throw HttpError("GET " + url + ": the answer is larger than " + std::to_string(m_maxResponseMegabytes)
                            + " MB ([net] max_response_mb)");
        if (code != CURLE_OK)
            throw HttpError("GET " + url + ": " + (error[0] ? error : curl_easy_strerror(code)));
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
        return response;
    }

private:
    std::string m_caFile;
    HttpTimeouts m_timeouts;
    long m_maxResponseMegabytes;
};

} // namespace

std::unique_ptr<HttpClient> createCurlHttpClient(const std::string& caFile, HttpTimeouts timeouts,
                                                 long maxResponseMegabytes)
{
    return std::make_unique<CurlHttpClient>(caFile, timeouts, maxResponseMegabytes);
}
