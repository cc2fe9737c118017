#pragma once
// A certificate authority and a server certificate signed by it, made for
// one test with the openssl command (EC P-256 keys, valid two days) in a
// folder of their own. `names` is the server certificate's subject
// alternative names ("IP:127.0.0.1,DNS:localhost" by default).

#include <filesystem>
#include <string>

namespace engine::testing {

class TestCertificates {
public:
    explicit TestCertificates(std::string names = "IP:127.0.0.1,DNS:localhost");
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    std::filesystem::path caFile() const { return folder_ / "ca.pem"; }
    std::filesystem::path certificateFile() const { return folder_ / "server.pem"; }
    std::filesystem::path keyFile() const { return folder_ / "server.key"; }

private:
    std::filesystem::path folder_;
};

}  // namespace engine::testing
