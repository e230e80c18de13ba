#include "test_certificates.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

void run(const std::string& command)
{
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("test certificates: failed: " + command);
}

} // namespace

TestCertificates makeTestCertificates(const std::filesystem::path& directory)
{
    if (directory.string().find('\'') != std::string::npos)
        throw std::runtime_error("test certificates: a folder name with a quote: " + directory.string());
    const auto at = [&](const char* name) { return directory / name; };
    // Elliptic-curve keys: made in milliseconds, unlike RSA ones.
    const std::string newKey = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    run("openssl req -x509" + newKey + " -keyout " + quoted(at("ca.key")) + " -out " + quoted(at("ca.pem")) +
        " -days 2 -subj '/CN=Zandrel test authority'"
        " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
    run("openssl req" + newKey + " -keyout " + quoted(at("server.key")) + " -out " + quoted(at("server.csr")) +
        " -subj /CN=127.0.0.1");
    {
        std::ofstream extensions(at("server.ext"));
        extensions << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                      "basicConstraints=CA:FALSE\n"
                      "keyUsage=critical,digitalSignature,keyEncipherment\n"
                      "extendedKeyUsage=serverAuth\n";
    }
    run("openssl x509 -req -in " + quoted(at("server.csr")) + " -CA " + quoted(at("ca.pem")) + " -CAkey " +
        quoted(at("ca.key")) + " -CAcreateserial -out " + quoted(at("server.pem")) + " -days 2 -extfile " +
        quoted(at("server.ext")));
    return {at("ca.pem"), {at("server.pem"), at("server.key")}};
}
