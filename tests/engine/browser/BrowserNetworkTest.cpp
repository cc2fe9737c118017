// The page build's network back ends where there is no browser (node, where
// the test programs run): a request and a web socket end the way the code
// above them already handles, with a text that says why, and a bad
// web-socket address is still refused at once. In the test page the same
// back ends run the full web and web-socket tests.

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

TEST(BrowserNetworkTest, WithoutABrowserARequestEndsAsAConnectionErrorThatSaysWhy) {
    testing::HeadlessEngine h;
    h.AddScene("Start", [](Scene) {});
    h.Launch();
    const auto request = WebRequest::Get("https://example.org/news");
    request->SendWebRequest();
    for (int frame = 0; frame < 5 && !request->isDone(); ++frame) h.Step();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(request->error(), "Web requests are not available without a browser");
    EXPECT_EQ(h.engine().web().internetReachability(), NetworkReachability::NotReachable);
}

// Its error and close events come from the page's event loop, which the
// test program does not return to; the state reads Closed at once.
TEST(BrowserNetworkTest, WithoutABrowserAWebSocketIsClosedAtOnce) {
    bool anyEvent = false;
    WebSocketEvents events;
    events.error = [&](const WebSocketError&) { anyEvent = true; };
    events.close = [&](std::uint16_t) { anyEvent = true; };
    WebSocketSettings settings;
    settings.url = "wss://example.org/play";
    const auto client = MakeWebSocketClient(settings, events);
    client->ConnectAsync();
    EXPECT_EQ(client->ReadyState(), WebSocketState::Closed);
    EXPECT_FALSE(client->SendAsync({1, 2, 3}));
    EXPECT_FALSE(anyEvent);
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
