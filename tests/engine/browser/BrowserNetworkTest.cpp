// The page build's network stand-ins: a request and a web socket end the
// way the code above them already handles, with a text that names the cause,
// and a bad web-socket address is still refused at once.

#include "base/Exceptions.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebService.h"
#include "engine/websocket/WebSocketClient.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(BrowserNetworkTest, ARequestEndsAsAConnectionErrorThatSaysWhy) {
    testing::HeadlessEngine h;
    h.AddScene("Start", [](Scene) {});
    h.Launch();
    const auto request = WebRequest::Get("https://example.org/news");
    request->SendWebRequest();
    for (int frame = 0; frame < 5 && !request->isDone(); ++frame) h.Step();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(request->error(), "Web requests are not available in the browser build yet.");
}

TEST(BrowserNetworkTest, AWebSocketFailsWithAnErrorThenAnAbnormalClose) {
    std::vector<std::string> seen;
    WebSocketEvents events;
    events.error = [&](const WebSocketError& error) { seen.push_back("error: " + error.message); };
    events.close = [&](std::uint16_t code) { seen.push_back("close " + std::to_string(code)); };
    WebSocketSettings settings;
    settings.url = "wss://example.org/play";
    const auto client = MakeWebSocketClient(settings, events);
    client->ConnectAsync();
    EXPECT_EQ(client->ReadyState(), WebSocketState::Closed);
    EXPECT_EQ(seen, (std::vector<std::string>{"error: Web sockets are not available in the browser build yet.",
                                              "close 1006"}));
    EXPECT_FALSE(client->SendAsync({1, 2, 3}));
    EXPECT_THROW(client->ConnectAsync(), base::InvalidOperationException);
}

TEST(BrowserNetworkTest, ABadWebSocketAddressIsRefusedAtOnce) {
    WebSocketSettings settings;
    settings.url = "http://example.org/play";
    bool anyEvent = false;
    WebSocketEvents events;
    events.error = [&](const WebSocketError&) { anyEvent = true; };
    events.close = [&](std::uint16_t) { anyEvent = true; };
    const auto client = MakeWebSocketClient(settings, events);
    EXPECT_THROW(client->ConnectAsync(), base::ArgumentException);
    EXPECT_FALSE(anyEvent);
}

}  // namespace
}  // namespace engine
