// Web requests over TLS against the loopback server with certificates made
// for the test: the desktop's own trust (the page trusts what its browser
// trusts, and reads no file of authorities).

#include "engine/runtime/Engine.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebService.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/native/TestCertificates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::LoopbackHttpServer;
using testing::TestCertificates;
using Result = WebRequest::Result;
using Reply = LoopbackHttpServer::Reply;

TEST(WebTlsTest, OnlyATrustedCertificateForTheRightHostIsAccepted) {
    HeadlessEngine h;
    h.Launch();
    const TestCertificates& certificates = TestCertificates::Get();
    LoopbackHttpServer server(certificates.serverCertificate, certificates.serverKey);
    // This server presents the certificate made for another host but scripts the same reply, and
    // it is fetched with the caFile that succeeds for the first server.
    LoopbackHttpServer misnamed(certificates.otherHostCertificate, certificates.otherHostKey);
    server.Script("/secure", Reply{200, "secret"});
    misnamed.Script("/secure", Reply{200, "secret"});
    const auto fetch = [&](const std::string& url, const std::filesystem::path& ca) {
        // The setting belongs to the service, not to the request, so each fetch sets it before
        // sending, and it holds until the next fetch replaces it.
        h.engine().web().settings().caFile = ca.string();
        auto request = WebRequest::Get(url);
        request->SetTimeout(10);
        request->SendWebRequest();
        // The 15 seconds exceed the request's own time-out of 10, so a stalled request can end
        // with its own result first; the deadline only keeps the loop from running forever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return request;
    };

    const auto trusted = fetch(server.Url("/secure"), certificates.caFile);
    EXPECT_EQ(trusted->result(), Result::Success) << trusted->error();
    EXPECT_EQ(trusted->text(), "secret");

    // Same server and URL as the success above with only the authority file changed, so the
    // failure comes from trust. The empty text shows that nothing of "secret" reached the caller.
    const auto untrusted = fetch(server.Url("/secure"), certificates.otherCaFile);
    EXPECT_EQ(untrusted->result(), Result::ConnectionError);
    EXPECT_EQ(untrusted->error(), "Unable to complete SSL connection");
    EXPECT_EQ(untrusted->text(), "");

    const auto wrongName = fetch(misnamed.Url("/secure"), certificates.caFile);
    EXPECT_EQ(wrongName->result(), Result::ConnectionError);
    EXPECT_EQ(wrongName->error(), "Unable to complete SSL connection");

    // The system's authorities (read off the main thread) know no test authority.
    const auto system = fetch(server.Url("/secure"), "");
    EXPECT_EQ(system->result(), Result::ConnectionError);
    EXPECT_EQ(system->error(), "Unable to complete SSL connection");
    // A file of authorities that does not exist fails the request as an unknown authority does; it
    // does not turn the check off.
    const auto missing = fetch(server.Url("/secure"), "/nonexistent/ca.pem");
    EXPECT_EQ(missing->result(), Result::ConnectionError);
    EXPECT_EQ(missing->error(), "Unable to complete SSL connection");
    // Four of the five fetches went to this server, yet it counts one request, the trusted one.
    // The refused connections ended before any HTTP request was recorded, and the misnamed server
    // saw none at all.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(misnamed.Requests().empty());
}

}  // namespace
}  // namespace engine
