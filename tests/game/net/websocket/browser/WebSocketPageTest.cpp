// The page's web-socket client where there is no browser (node, where the
// test programs run): the socket reads disconnected at once and refuses
// sends; its error comes from the page's event loop, which a test program
// never returns to, so a connect ends by its own limit and never hangs. In
// the test page the engine's client runs the full web-socket tests.
#include "game/net/websocket/WebSocket.h"

#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DWebSockets {
namespace {

TEST(WebSocketPageTest, WithoutABrowserAConnectIsDisconnectedAtOnceAndEndsAtItsLimit) {
    engine::testing::HeadlessEngine h;
    WebSocket socket(h.engine(), "ws://127.0.0.1:9091");
    engine::Routine connect = socket.Connect(30);
    EXPECT_TRUE(connect.MoveNext());
    EXPECT_TRUE(socket.IsDisconnected());
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_FALSE(socket.Send({1}));

    h.clock().AdvanceSeconds(29.9);
    EXPECT_TRUE(connect.MoveNext());
    h.clock().AdvanceSeconds(0.1);
    EXPECT_FALSE(connect.MoveNext());
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Warning),
              std::vector<std::string>{"Connection timed out. Url: ws://127.0.0.1:9091"});
    EXPECT_TRUE(socket.IsDisconnected());
}

}  // namespace
}  // namespace DWebSockets
