// The page's web-socket client is a stand-in: a connect ends in its first
// step with the stand-in's error and the code of a connection that never opened.
#include "game/net/websocket/WebSocket.h"

#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace DWebSockets {
namespace {

TEST(WebSocketPageTest, AConnectEndsAtOnceWithTheStandInsError) {
    engine::testing::HeadlessEngine h;
    WebSocket socket(h.engine(), "ws://127.0.0.1:9091");
    engine::Routine connect = socket.Connect(30);
    EXPECT_FALSE(connect.MoveNext());
    EXPECT_EQ(socket.Error(), "Web sockets are not available in the browser build yet.");
    EXPECT_EQ(socket.LastDisconnectReasonCode(), 1006);
    EXPECT_TRUE(socket.IsDisconnected());
    EXPECT_FALSE(socket.Send({1}));
}

}  // namespace
}  // namespace DWebSockets
