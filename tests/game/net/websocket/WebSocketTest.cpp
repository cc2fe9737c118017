// The web-socket wrapper before any connection: which addresses it takes,
// and what it reports before Connect.
#include "game/net/websocket/WebSocket.h"

#include "base/Exceptions.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace DWebSockets {
namespace {

// Checks a socket object that is never connected, so no server is needed. Construction alone
// decides whether an address is taken: a refused one throws, with the scheme judged apart from the
// rest of the address. A taken one yields a socket that reports itself disconnected until Connect
// is called.
TEST(WebSocketTest, AddressesAreCheckedAtConstruction) {
    engine::testing::HeadlessEngine h;
    struct Case {
        const char* url;
        const char* error;  // the start of the error; none: taken
    };
    // The scheme is matched without regard to case. Without a scheme, the text before the first
    // colon is read as one, so a bare host is reported as an unsupported protocol.
    const Case cases[] = {
        {"ws://127.0.0.1:9091", nullptr},
        {"wss://lb.example:9091/", nullptr},
        {"WS://[::1]:9091", nullptr},
        {"http://lb.example:9091", "Unsupported protocol: http"},
        {"ftp://lb.example", "Unsupported protocol: ftp"},
        {"lb.example:9091", "Unsupported protocol: lb.example"},
        {"ws://lb.example:99999", "Malformed web-socket address"},
        {"ws://user@lb.example:9091", "Malformed web-socket address"},
        {"ws://lb.example:9091/#top", "Malformed web-socket address"},
        {"ws://", "Malformed web-socket address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        if (c.error == nullptr) {
            const WebSocket socket(h.engine(), c.url);
            // The address is kept as written, with neither case nor trailing slash changed.
            EXPECT_EQ(socket.ServerAddress(), c.url);
            continue;
        }
        try {
            const WebSocket socket(h.engine(), c.url);
            ADD_FAILURE() << "taken";
        } catch (const base::ArgumentException& error) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(error.Message().rfind(c.error, 0), 0u) << error.Message();
        }
    }
}

TEST(WebSocketTest, BeforeConnectItIsDisconnectedWithNothingToReport) {
    engine::testing::HeadlessEngine h;
    WebSocket socket(h.engine(), "ws://127.0.0.1:9091");
    EXPECT_TRUE(socket.IsDisconnected());
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_FALSE(socket.IsConnecting());
    EXPECT_FALSE(socket.IsDisconnecting());
    EXPECT_FALSE(socket.Error().has_value());
    EXPECT_EQ(socket.LastDisconnectReasonCode(), 0);
    EXPECT_FALSE(socket.Recv().has_value());
    EXPECT_FALSE(socket.Send({1, 2, 3}));
    // Closing before any Connect is allowed and leaves the state unchanged.
    socket.Close();
    EXPECT_TRUE(socket.IsDisconnected());
}

}  // namespace
}  // namespace DWebSockets
