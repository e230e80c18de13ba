// The catalogue and the lineup list fetched side by side against the sample mirror, with the
// answers arriving in the reverse of their order: the records are a serial fetch's, in the same
// order, and no more than `parallel` name scripts are ever asked for at once over HTTP/1.1; over
// h2, where they are streams of one connection, more.

#include "gamedata/tft.h"

#include "h2_front.h"
#include "mirror_server.h"
#include "test_certificates.h"
#include "feed_fixtures.h"

#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::filesystem::path sampleDir = ZANDREL_SAMPLE_DIR;
const std::string catalogueDir = "/images/lol/act/img/tft/js/10.19-2020.S4/";
const std::string nameDir = "/act/AutoCMS/publish/LOLAct/TFTLineup_set4/";

template <class Record>
std::vector<std::string> dumped(const std::vector<Record>& records)
{
    std::vector<std::string> texts;
    for (const Record& record : records)
        texts.push_back(record.fields().dump());
    return texts;
}

std::vector<std::string> nameScripts()
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(sampleDir / nameDir.substr(1)))
        paths.push_back(nameDir + entry.path().filename().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

class SideBySideFeeds : public ::testing::Test {
protected:
    void SetUp() override { m_server.start(); }

    TFT client(size_t parallel) const
    {
        return TFT(*m_http, m_server.baseUrl(), m_server.baseUrl(), {}, nullptr, parallel);
    }

    MirrorServer m_server{sampleDir};
    std::unique_ptr<HttpClient> m_http = createCurlHttpClient();
};

TEST_F(SideBySideFeeds, RecordsAreASerialFetchsInTheSameOrderWhateverOrderTheAnswersCome)
{
    const TFT serial = client(1);
    const Catalogue expected = serial.get_catalogue();
    const std::vector<LineSummary> expectedLines = serial.get_linelist();
    ASSERT_GT(expectedLines.size(), 2u);

    // The first of each batch answers last.
    const std::vector<std::string> documents = {"chess.js", "equip.js", "job.js", "race.js"};
    const auto delay = [&](const std::string& path, size_t ms) {
        MirrorFault slow;
        slow.delay = std::chrono::milliseconds(ms);
        m_server.setFault(path, slow);
    };
    for (size_t i = 0; i < documents.size(); ++i)
        delay(catalogueDir + documents[i], 20 * (documents.size() - 1 - i));
    const std::vector<std::string> names = nameScripts();
    for (size_t i = 0; i < names.size(); ++i)
        delay(names[i], 5 * (names.size() - i));

    const TFT sideBySide = client(names.size());
    const Catalogue catalogue = sideBySide.get_catalogue();
    EXPECT_EQ(dumped(catalogue.chess), dumped(expected.chess));
    EXPECT_EQ(dumped(catalogue.equip), dumped(expected.equip));
    EXPECT_EQ(dumped(catalogue.job), dumped(expected.job));
    EXPECT_EQ(dumped(catalogue.race), dumped(expected.race));
    EXPECT_EQ(dumped(sideBySide.get_linelist()), dumped(expectedLines));
}

TEST_F(SideBySideFeeds, NoMoreNameScriptsAtOnceThanAllowed)
{
    MirrorFault held;
    held.held = true;
    for (const std::string& name : nameScripts())
        m_server.setFault(name, held);
    const TFT three = client(3);
    auto lines = std::async(std::launch::async, [&] { return three.get_linelist(); });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (m_server.heldCount() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    std::this_thread::sleep_for(50ms); // time for a fourth that must not come
    EXPECT_EQ(m_server.heldCount(), 3u);
    m_server.releaseHeld();
    EXPECT_EQ(lines.get().size(), nameScripts().size());
}

// Once the host has answered over h2, four times `parallel` name scripts are asked for at once, and
// all of them still travel on the one connection.
TEST_F(SideBySideFeeds, OverH2MoreNameScriptsRunAtOnceOnOneConnection)
{
    TempDir certificateDir;
    const TestCertificates certificates = makeTestCertificates(certificateDir.path());
    const std::string mirror = m_server.baseUrl();
    H2Front front(certificates.server, std::stoi(mirror.substr(mirror.rfind(':') + 1)));
    front.start();
    const std::vector<std::string> names = nameScripts();
    ASSERT_GT(names.size(), 9u);
    MirrorFault held;
    held.held = true;
    for (size_t i = 1; i < names.size(); ++i) // the first answers, and tells that the host speaks h2
        m_server.setFault(names[i], held);
    const std::unique_ptr<HttpClient> http = createCurlHttpClient(certificates.authority.string());
    const TFT two(*http, front.baseUrl(), front.baseUrl(), {}, nullptr, 2);
    auto lines = std::async(std::launch::async, [&] { return two.get_linelist(); });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (m_server.heldCount() < 8 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    std::this_thread::sleep_for(50ms); // time for a ninth that must not come
    EXPECT_EQ(m_server.heldCount(), 8u);
    m_server.releaseHeld();
    EXPECT_EQ(lines.get().size(), names.size());
    EXPECT_EQ(front.connections(), 1u);
}

} // namespace
