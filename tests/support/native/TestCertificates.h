#pragma once
// Certificates for TLS tests, made with the openssl command line in a folder
// of their own: a test CA, a server certificate it signed for 127.0.0.1 and
// localhost, one it signed for another host, and a second CA that signed
// nothing here. Made once per test program (EC keys, so it takes moments).

#include <filesystem>

namespace engine::testing {

struct TestCertificates {
    std::filesystem::path caFile;
    std::filesystem::path otherCaFile;
    std::filesystem::path serverCertificate, serverKey;        // 127.0.0.1, localhost
    std::filesystem::path otherHostCertificate, otherHostKey;  // elsewhere.test, 127.0.0.9

    // Throws std::runtime_error when openssl fails.
    static const TestCertificates& Get();
};

}  // namespace engine::testing
