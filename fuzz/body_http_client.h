#pragma once
// An HTTP client for the feed fuzzers: every GET is answered at once with status 200 and a body
// the fuzzer chose, so the data client parses the fuzz input as if a server had sent it.

#include "gamedata/http_client.h"

#include <functional>
#include <string>

// Answers each GET with the body that `answer` gives for its address.
class BodyHttpClient final : public HttpClient {
public:
    using Answer = std::function<std::string(const std::string& url)>;

    explicit BodyHttpClient(Answer answer) : m_answer(std::move(answer)) {}

    HttpResponse get(const std::string& url, const HttpHeaders&) override { return {200, m_answer(url)}; }

private:
    Answer m_answer;
};
