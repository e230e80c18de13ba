#pragma once
// A private certificate authority and a certificate for 127.0.0.1 and localhost signed by it,
// made with Debian's openssl program, so that an https mirror can be trusted through [tls]
// ca_file.

#include "mirror_server.h"

#include <filesystem>

struct TestCertificates {
    std::filesystem::path authority; // the CA's certificate, for ca_file
    MirrorTls server; // what the mirror presents
};

// Writes the files into the directory (which must exist); throws std::runtime_error when openssl
// is missing or fails.
TestCertificates makeTestCertificates(const std::filesystem::path& directory);
