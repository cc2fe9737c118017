// The client against a web-socket server nobody here wrote: Debian's
// python3-websockets, run on loopback by the test.
#include "engine/websocket/WebSocketClient.h"
#include "tests/support/HangLimit.h"
#include "tests/support/SourceTree.h"
#include "tests/support/WebSocketProbe.h"
#include "tests/support/native/ChildProcess.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::ChildProcess;
using testing::WebSocketProbe;
using Bytes = std::vector<std::uint8_t>;

// Takes just the characters, with no terminating zero, so the result can be compared directly with
// a received payload.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Each test gets a fresh fixture and so its own server process, which keeps a closed or failed
// connection in one test from touching the next.
class WebSocketInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            "/usr/bin/python3", (testing::SourceDir() / "tests/support/native/websocket_echo_server.py").string()});
        // The server prints its port as its first line. Reading it gives the address and also
        // makes the test wait until the process is up; a failed ASSERT here keeps the test body
        // from running.
        const auto port = server_->ReadLine(testing::kHangLimit);
        ASSERT_TRUE(port.has_value()) << "the python3-websockets echo server did not start (scripts/setup installs it)";
        url_ = "ws://127.0.0.1:" + *port + "/";
    }

    // The client reports into the probe, so the probe must outlive it. Callers declare the probe
    // first, which makes it the last to be destroyed.
    std::unique_ptr<WebSocketClient> Connect(WebSocketProbe& probe) {
        WebSocketSettings settings;
        settings.url = url_;
        settings.subprotocols = {"GpBinaryV16"};
        auto client = MakeWebSocketClient(settings, probe.Events());
        client->ConnectAsync();
        // ASSERT cannot be used in a function that returns a value, so a failed connection is
        // recorded here and the caller carries on with the client.
        EXPECT_TRUE(WebSocketProbe::WaitForOpen(*client));
        return client;
    }

    // Held by the fixture, so the server outlives the clients, which are locals of the test
    // bodies.
    std::unique_ptr<ChildProcess> server_;
    std::string url_;
};

TEST_F(WebSocketInteropTest, EchoesBinaryAndAnswersText) {
    WebSocketProbe probe;
    const auto client = Connect(probe);
    EXPECT_EQ(client->protocol(), "GpBinaryV16");
    // Too long for the short length field of a web-socket frame, so the extended length is
    // exercised in both directions. The varying bytes reveal lost or shifted data.
    Bytes large(60000);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(client->SendAsync({0, 1, 255}));
    ASSERT_TRUE(client->SendAsync(large));
    ASSERT_TRUE(client->SendAsync(Text("text:hello")));
    // Replies arrive asynchronously, so the count must be reached before the messages are copied
    // and indexed.
    ASSERT_TRUE(probe.WaitForMessages(3));
    const auto messages = probe.messages();
    EXPECT_EQ(messages[0].data, (Bytes{0, 1, 255}));
    EXPECT_EQ(messages[1].data, large);
    EXPECT_EQ(messages[2].data, Text("hello"));
    // The server answers the "text:" prefix with a text message holding the rest, which checks
    // that the client tells the two kinds apart.
    EXPECT_EQ(messages[2].kind, WebSocketMessageKind::Text);
    client->Close();
    EXPECT_EQ(probe.WaitForClose(), WebSocketCloseCode::Normal);
    EXPECT_TRUE(probe.errors().empty());
}

TEST_F(WebSocketInteropTest, ServerCloseCodeArrives) {
    WebSocketProbe probe;
    const auto client = Connect(probe);
    // Asks the server to close with this code. It lies in the range left to applications and must
    // reach the client unchanged, without being reported as an error.
    ASSERT_TRUE(client->SendAsync(Text("close:4002")));
    EXPECT_EQ(probe.WaitForClose(), 4002);
    EXPECT_TRUE(probe.errors().empty());
}

}  // namespace
}  // namespace engine
