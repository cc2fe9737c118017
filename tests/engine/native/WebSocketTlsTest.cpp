// wss:// against the loopback test server with certificates made for the test.
#include "engine/websocket/WebSocketClient.h"
#include "tests/support/WebSocketProbe.h"
#include "tests/support/WebSocketTestServer.h"
#include "tests/support/native/TestCertificates.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::TestCertificates;
using testing::WebSocketProbe;
using testing::WebSocketTestServer;

// Gives the server a certificate and its key, which must belong together. Echo and the subprotocol
// match what the connecting test asks for; the refusal cases end before either matters.
WebSocketTestServer::Options TlsServer(const std::filesystem::path& certificate, const std::filesystem::path& key) {
    WebSocketTestServer::Options options;
    options.echo = true;
    options.protocols = {"GpBinaryV16"};
    options.certificateFile = certificate.string();
    options.keyFile = key.string();
    return options;
}

TEST(WebSocketTlsTest, TrustedCertificateForTheHostConnectsAndEchoes) {
    const TestCertificates& certificates = TestCertificates::Get();
    // One server serves both host names in turn, so the same certificate has to be valid for each
    // of them.
    WebSocketTestServer server(TlsServer(certificates.serverCertificate, certificates.serverKey));
    // By address (checked against the certificate's IP entry) and by name (SNI and the DNS entry).
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        // A new probe for each host, so the message count and the error list start empty.
        WebSocketProbe probe;
        WebSocketSettings settings;
        settings.url = "wss://" + host + ":" + std::to_string(server.port()) + "/";
        settings.subprotocols = {"GpBinaryV16"};
        // The test's own authority has to be named here, because no system store would know it.
        settings.caFile = certificates.caFile.string();
        const auto client = MakeWebSocketClient(settings, probe.Events());
        client->ConnectAsync();
        // The error text is added to the failure message only if there is one, since indexing an
        // empty list would be undefined.
        ASSERT_TRUE(WebSocketProbe::WaitForOpen(*client))
            << (probe.errors().empty() ? "" : probe.errors()[0].exception);
        EXPECT_EQ(client->protocol(), "GpBinaryV16");
        ASSERT_TRUE(client->SendAsync({4, 5, 6}));
        ASSERT_TRUE(probe.WaitForMessages(1));
        EXPECT_EQ(probe.messages()[0].data, (std::vector<std::uint8_t>{4, 5, 6}));
        client->Close();
        // Waiting for the close lets the connection finish before the client and the probe go out
        // of scope.
        EXPECT_EQ(probe.WaitForClose(), WebSocketCloseCode::Normal);
        EXPECT_TRUE(probe.errors().empty());
    }
}

// The handshake must fail both when the signer is not trusted and when the signer is trusted but
// the certificate names another host. Checking only the signature chain would let the second case
// through.
TEST(WebSocketTlsTest, UntrustedOrMismatchedCertificatesAreRefused) {
    const TestCertificates& certificates = TestCertificates::Get();
    struct Case {
        const char* name;
        std::filesystem::path certificate, key, ca;
    };
    // The first and third rows keep the valid certificate and change whom the client trusts; the
    // second keeps the right authority and changes the certificate.
    const Case cases[] = {
        {"signed by another CA", certificates.serverCertificate, certificates.serverKey, certificates.otherCaFile},
        {"made for another host", certificates.otherHostCertificate, certificates.otherHostKey, certificates.caFile},
        {"system CAs only", certificates.serverCertificate, certificates.serverKey, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The certificate is fixed when the server is built, so each case needs its own server.
        WebSocketTestServer server(TlsServer(test.certificate, test.key));
        WebSocketProbe probe;
        WebSocketSettings settings;
        settings.url = server.url();
        settings.caFile = test.ca.string();
        const auto client = MakeWebSocketClient(settings, probe.Events());
        client->ConnectAsync();
        // The connection never opened, so there was no closing exchange and the code is the
        // abnormal one. The close is awaited first because the error is read right after it.
        EXPECT_EQ(probe.WaitForClose(), WebSocketCloseCode::Abnormal);
        // A fatal check, as the lines below index the first error. It also requires that one
        // failure is reported once.
        ASSERT_EQ(probe.errors().size(), 1u);
        EXPECT_EQ(probe.errors()[0].message, "TLS handshake failed");
        // The general message would fit other handshake failures too; the detail proves that it
        // was the certificate that was refused.
        EXPECT_NE(probe.errors()[0].exception.find("certificate verify failed"), std::string::npos)
            << probe.errors()[0].exception;
    }
}

// No server is started. The expected error is about the file and not the connection, so an
// unreadable file must end the attempt by itself, without falling back to other certificates.
TEST(WebSocketTlsTest, MissingCaFileIsReportedAsTheError) {
    WebSocketProbe probe;
    WebSocketSettings settings;
    settings.url = "wss://127.0.0.1:1/";
    settings.caFile = "/nonexistent/ca.pem";
    const auto client = MakeWebSocketClient(settings, probe.Events());
    client->ConnectAsync();
    // The failure comes through the events, just like a network failure, and not as an exception
    // from creating or starting the client.
    EXPECT_EQ(probe.WaitForClose(), WebSocketCloseCode::Abnormal);
    ASSERT_EQ(probe.errors().size(), 1u);
    EXPECT_EQ(probe.errors()[0].message, "Could not load the trusted certificates");
}

}  // namespace
}  // namespace engine
