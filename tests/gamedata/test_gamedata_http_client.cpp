// The libcurl client against real loopback servers: connections kept and taken up again, GETs
// side by side and stopped on demand, redirects, and https with a CA made for the test.

#include "gamedata/http_client.h"

#include "mirror_server.h"
#include "test_certificates.h"
#include "feed_fixtures.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Waits up to five seconds for the condition.
template <class Condition>
bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 12; ++i)
            host("/f/" + std::to_string(i), "file " + std::to_string(i));
        m_server.start();
    }

    void host(const std::string& path, const std::string& bytes) { writeFile(m_root.path() / path.substr(1), bytes); }

    std::vector<HttpRequest> files(int count) const
    {
        std::vector<HttpRequest> requests;
        for (int i = 0; i < count; ++i)
            requests.push_back({m_server.baseUrl() + "/f/" + std::to_string(i), {}});
        return requests;
    }

    // The answers for files [from, to) wait until the server lets them go.
    void holdFiles(int from, int to)
    {
        MirrorFault held;
        held.held = true;
        for (int i = from; i < to; ++i)
            m_server.setFault("/f/" + std::to_string(i), held);
    }

    void redirect(const std::string& from, const std::string& to, std::optional<int> status = {})
    {
        MirrorFault fault;
        fault.location = to;
        fault.status = status;
        m_server.setFault(from, fault);
    }

    TempDir m_root;
    MirrorServer m_server{m_root.path()};
    std::unique_ptr<HttpClient> m_http = createCurlHttpClient();
};

TEST_F(HttpClientTest, OneConnectionServesEveryRequestOneAfterAnother)
{
    for (int round = 0; round < 3; ++round)
        for (const HttpRequest& request : files(12))
            EXPECT_EQ(m_http->get(request.url).status, 200);
    EXPECT_EQ(m_server.requests().size(), 36u);
    EXPECT_EQ(m_server.connections(), 1u);
}

TEST_F(HttpClientTest, BatchOpensNoMoreConnectionsThanItRunsAtOnceAndKeepsThem)
{
    std::map<size_t, std::string> bodies;
    m_http->getEach(
        files(12), 4, [&](size_t index, HttpResult result) { bodies[index] = std::move(result).take().body; });
    ASSERT_EQ(bodies.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(bodies[i], "file " + std::to_string(i));
    const size_t opened = m_server.connections();
    EXPECT_LE(opened, 4u);

    // The next batch and the single GETs after it take up the same connections.
    m_http->getEach(files(12), 4, [](size_t, HttpResult result) { std::move(result).take(); });
    m_http->get(files(1)[0].url);
    EXPECT_EQ(m_server.connections(), opened);
}

TEST_F(HttpClientTest, BatchRunsAsManyAtOnceAsAllowedInListOrder)
{
    holdFiles(0, 12);
    std::vector<size_t> order;
    auto batch = std::async(std::launch::async, [&] {
        m_http->getEach(files(6), 3, [&](size_t index, HttpResult result) {
            std::move(result).take();
            order.push_back(index);
        });
    });
    ASSERT_TRUE(eventually([&] { return m_server.heldCount() == 3; }));
    std::this_thread::sleep_for(50ms); // time for a fourth that must not come
    EXPECT_EQ(m_server.heldCount(), 3u);
    // The first three of the list, in whichever order their connections reached the server.
    std::vector<std::string> first = m_server.requestedPaths();
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"/f/0", "/f/1", "/f/2"}));
    m_server.releaseHeld();
    batch.get();
    EXPECT_EQ(order.size(), 6u);
    EXPECT_EQ(m_server.requests().size(), 6u);
}

TEST_F(HttpClientTest, ParallelOneIsOneAfterAnotherInListOrder)
{
    std::vector<size_t> order;
    m_server.setDelayPerRequest(5ms);
    m_http->getEach(files(8), 1, [&](size_t index, HttpResult) { order.push_back(index); });
    EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(m_server.requestedPaths(),
        (std::vector<std::string>{"/f/0", "/f/1", "/f/2", "/f/3", "/f/4", "/f/5", "/f/6", "/f/7"}));
    EXPECT_EQ(m_server.connections(), 1u);
}

TEST_F(HttpClientTest, ThrowFromDoneStartsNothingMoreAndAbandonsTheRest)
{
    holdFiles(1, 12);
    std::vector<size_t> seen;
    EXPECT_THROW(m_http->getEach(files(12), 3,
                     [&](size_t index, HttpResult) {
                         seen.push_back(index);
                         throw std::runtime_error("stop");
                     }),
        std::runtime_error);
    EXPECT_EQ(seen, std::vector<size_t>{0});
    // The two held ones had started; none after them.
    ASSERT_TRUE(eventually([&] { return m_server.heldCount() == 2; }));
    EXPECT_EQ(m_server.requests().size(), 3u);
    m_server.releaseHeld();

    // The client is whole again afterwards.
    m_server.clearFaults();
    EXPECT_EQ(m_http->get(files(1)[0].url).body, "file 0");
}

TEST_F(HttpClientTest, CallsFromTwoThreadsRunAtOnceAndShareTheConnections)
{
    MirrorFault held;
    held.held = true;
    m_server.setFault("/f/0", held);
    auto waiting = std::async(std::launch::async, [&] { return m_http->get(files(1)[0].url).body; });
    ASSERT_TRUE(eventually([&] { return m_server.heldCount() == 1; }));

    // This thread is not held up by the other one's GET.
    for (const HttpRequest& request : files(6)) {
        if (request.url.find("/f/0") == std::string::npos) {
            EXPECT_EQ(m_http->get(request.url).status, 200);
        }
    }
    EXPECT_EQ(m_server.connections(), 2u);
    m_server.releaseHeld();
    EXPECT_EQ(waiting.get(), "file 0");

    // Afterwards both connections serve either thread.
    auto other = std::async(std::launch::async, [&] {
        for (const HttpRequest& request : files(6))
            m_http->get(request.url);
    });
    for (const HttpRequest& request : files(6))
        m_http->get(request.url);
    other.get();
    EXPECT_EQ(m_server.connections(), 2u);
}

TEST_F(HttpClientTest, TransportFailureComesAsTheResultOfItsOwnRequest)
{
    MirrorFault cut;
    cut.cut = MirrorCut::CloseMidBody;
    host("/long", std::string(4000, 'x'));
    m_server.setFault("/long", cut);
    std::vector<HttpRequest> requests = files(3);
    requests.insert(requests.begin() + 1, {m_server.baseUrl() + "/long", {}});
    std::map<size_t, HttpResult> results;
    m_http->getEach(requests, 2, [&](size_t index, HttpResult result) { results[index] = std::move(result); });
    ASSERT_EQ(results.size(), 4u);
    EXPECT_NE(results[1].error.find("GET " + m_server.baseUrl() + "/long: "), std::string::npos) << results[1].error;
    EXPECT_THROW(std::move(results[1]).take(), HttpError);
    for (const size_t ok : {0, 2, 3})
        EXPECT_EQ(results[ok].error, "") << ok;
}

TEST_F(HttpClientTest, BaseFormOfABatchRunsOneGetAfterAnother)
{
    // A client that only knows get(), as the fuzzers' is.
    struct Plain final : HttpClient {
        HttpClient* real = nullptr;
        HttpResponse get(const std::string& url, const HttpHeaders& headers) override
        {
            return real->get(url, headers);
        }
    } plain;
    plain.real = m_http.get();
    std::vector<HttpRequest> requests = files(3);
    requests.push_back({"http://127.0.0.1:1/refused", {}});
    std::vector<std::string> errors;
    plain.HttpClient::getEach(requests, 8, [&](size_t, HttpResult result) { errors.push_back(result.error); });
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "");
    EXPECT_NE(errors[3].find("GET http://127.0.0.1:1/refused:"), std::string::npos);
}

// ---- Redirects ----

TEST_F(HttpClientTest, RedirectToAnotherPortIsFollowedAndItsAnswerTaken)
{
    TempDir otherRoot;
    writeFile(otherRoot.path() / "moved.png", "the picture");
    MirrorServer other{otherRoot.path()};
    other.start();
    redirect("/old.png", other.baseUrl() + "/moved.png", 301);

    const HttpResponse response = m_http->get(m_server.baseUrl() + "/old.png");

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "the picture");
    ASSERT_EQ(other.requests().size(), 1u);
    EXPECT_EQ(other.requests()[0].path, "/moved.png");
}

struct RedirectCase {
    const char* name;
    int hops; // a chain /hop/1 -> /hop/2 -> ... -> /hop/hops -> the final address
    const char* final; // the last Location; "" when the last hop has no Location at all
    bool answered; // whether the chain ends in an answer
};

class RedirectChain : public HttpClientTest, public testing::WithParamInterface<RedirectCase> {};

TEST_P(RedirectChain, IsFollowedOnlyToHttpAndOnlyFiveTimes)
{
    const RedirectCase& c = GetParam();
    const std::string base = m_server.baseUrl();
    for (int hop = 1; hop <= c.hops; ++hop) {
        const std::string to = hop < c.hops ? base + "/hop/" + std::to_string(hop + 1)
                                            : (std::string(c.final).rfind("/", 0) == 0 ? base + c.final : c.final);
        if (hop == c.hops && std::string(c.final).empty()) {
            MirrorFault noLocation;
            noLocation.status = 302;
            noLocation.body = "moved, but not saying where";
            m_server.setFault("/hop/" + std::to_string(hop), noLocation);
        } else {
            redirect("/hop/" + std::to_string(hop), to);
        }
    }
    const std::string url = base + "/hop/1";
    if (c.answered) {
        EXPECT_EQ(m_http->get(url).body, "file 0");
        return;
    }
    try {
        m_http->get(url);
        ADD_FAILURE() << "no failure";
    } catch (const HttpError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("GET " + url + ": ", 0), 0u) << e.what();
    }
    // Never past the fifth hop.
    EXPECT_LE(m_server.requests().size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RedirectChain,
    testing::Values(RedirectCase{"OneHop", 1, "/f/0", true}, RedirectCase{"FiveHops", 5, "/f/0", true},
        RedirectCase{"SixHops", 6, "/f/0", false}, RedirectCase{"LoopOfSix", 6, "/hop/1", false},
        RedirectCase{"ToAFile", 1, "file:///etc/passwd", false}, RedirectCase{"ToFtp", 2, "ftp://127.0.0.1/f/0", false},
        RedirectCase{"ToNowhere", 1, "", false}),
    [](const testing::TestParamInfo<RedirectCase>& param) { return param.param.name; });

// ---- https ----

class HttpsClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(m_root.path() / "doc.js", "over tls");
        m_server.start();
    }

    TempDir m_certificates;
    TestCertificates m_made = makeTestCertificates(m_certificates.path());
    TempDir m_root;
    MirrorServer m_server{m_root.path(), m_made.server};
};

TEST_F(HttpsClient, TrustedThroughTheExtraAuthorityAndKeepsItsConnection)
{
    ASSERT_EQ(m_server.baseUrl().rfind("https://127.0.0.1:", 0), 0u);
    const auto http = createCurlHttpClient(m_made.authority.string());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(http->get(m_server.baseUrl() + "/doc.js").body, "over tls");
    std::vector<HttpRequest> batch(6, HttpRequest{m_server.baseUrl() + "/doc.js", {}});
    http->getEach(batch, 3, [](size_t, HttpResult result) { EXPECT_EQ(std::move(result).take().body, "over tls"); });
    EXPECT_LE(m_server.connections(), 3u);
}

TEST_F(HttpsClient, UnknownAuthorityIsRefused)
{
    const auto http = createCurlHttpClient(); // the system's authorities only
    EXPECT_THROW(http->get(m_server.baseUrl() + "/doc.js"), HttpError);
    EXPECT_TRUE(m_server.requests().empty());
}

#ifndef _WIN32
// With no [tls] ca_file the client trusts what the library was built to trust: the machine's CA
// bundle and certificate folder, as Debian's own libcurl does. A library built without them
// would trust nothing at all and refuse every real host. (On Windows Schannel trusts the
// system's certificate store.)
TEST(HttpsDefaults, TheSystemAuthoritiesAreTrustedWithoutACaFile)
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    ASSERT_TRUE(handle);
    const char* bundle = nullptr;
    const char* folder = nullptr;
    ASSERT_EQ(curl_easy_getinfo(handle.get(), CURLINFO_CAINFO, &bundle), CURLE_OK);
    ASSERT_EQ(curl_easy_getinfo(handle.get(), CURLINFO_CAPATH, &folder), CURLE_OK);
    ASSERT_TRUE(bundle && folder);
    EXPECT_STREQ(bundle, "/etc/ssl/certs/ca-certificates.crt");
    EXPECT_STREQ(folder, "/etc/ssl/certs");
}
#endif

// What was asked for over https is never taken from plain http, directly or after more https
// hops; a redirect that stays on https is followed.
struct SecureRedirectCase {
    const char* name;
    std::vector<const char*> hops; // "https" or "http": the server each Location after the first points at
    bool answered;
};

class SecureRedirect : public HttpsClient, public testing::WithParamInterface<SecureRedirectCase> {};

TEST_P(SecureRedirect, NeverGoesFromHttpsToHttp)
{
    const SecureRedirectCase& c = GetParam();
    TempDir plainRoot;
    MirrorServer plain{plainRoot.path()};
    plain.start();
    writeFile(plainRoot.path() / "last.png", "plain");
    writeFile(m_root.path() / "last.png", "verified");
    MirrorServer* servers[] = {&m_server, &plain};
    // Hop i lies on the server of hops[i - 1] (hop 0 on the https one) and points at hop i + 1.
    const auto serverOf = [&](size_t hop) {
        return hop == 0 || std::string(c.hops[hop - 1]) == "https" ? servers[0] : servers[1];
    };
    for (size_t hop = 0; hop < c.hops.size(); ++hop) {
        MirrorFault moved;
        moved.location = serverOf(hop + 1)->baseUrl() +
                         (hop + 1 == c.hops.size() ? std::string("/last.png") : "/hop" + std::to_string(hop + 1));
        serverOf(hop)->setFault("/hop" + std::to_string(hop), moved);
    }
    const auto http = createCurlHttpClient(m_made.authority.string());
    const std::string url = m_server.baseUrl() + "/hop0";
    if (c.answered) {
        EXPECT_EQ(http->get(url).body, "verified");
        EXPECT_TRUE(plain.requests().empty());
        return;
    }
    try {
        http->get(url);
        ADD_FAILURE() << "an answer over http was taken";
    } catch (const HttpError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("GET " + url + ": ", 0), 0u) << e.what();
    }
    EXPECT_TRUE(plain.requests().empty()) << plain.requestedPaths().front();
}

INSTANTIATE_TEST_SUITE_P(Cases, SecureRedirect,
    testing::Values(SecureRedirectCase{"ToHttps", {"https"}, true}, SecureRedirectCase{"ToHttp", {"http"}, false},
        SecureRedirectCase{"ToHttpsThenHttp", {"https", "http"}, false}),
    [](const testing::TestParamInfo<SecureRedirectCase>& param) { return param.param.name; });

} // namespace
