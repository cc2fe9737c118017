// The session's server address: local testing, the scheme, no path; a host
// other than loopback always gets the secure scheme (the connection data
// carry the player's token).
#include "game/net/session/NetworkManager.h"

#include <gtest/gtest.h>

#include <string>

namespace Vornak::Network {
namespace {

TEST(NetworkManagerAddressTest, AddressFromTheSettings) {
    struct Case {
        bool isSecure;
        bool isLocalTesting;
        const char* host;
        int port;
        const char* address;
    };
    const Case cases[] = {
        {false, true, "game.example", 7777, "ws://localhost:9090"},
        {true, true, "game.example", 7777, "wss://localhost:9090"},
        {false, false, "127.0.0.1", 7777, "ws://127.0.0.1:7777"},
        {true, false, "127.0.0.1", 7777, "wss://127.0.0.1:7777"},
        {false, false, "localhost", 80, "ws://localhost:80"},
        {false, false, "[::1]", 9000, "ws://[::1]:9000"},
        // Not loopback: secure whatever isSecure says.
        {false, false, "game.example", 7777, "wss://game.example:7777"},
        {false, false, "10.0.0.5", 7777, "wss://10.0.0.5:7777"},
        {false, false, "127.0.0.1.example", 7777, "wss://127.0.0.1.example:7777"},
        {true, false, "game.example", 0, "wss://game.example:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(NetworkManager::ServerAddress(c.isSecure, c.isLocalTesting, c.host, c.port), c.address);
    }
}

}  // namespace
}  // namespace Vornak::Network
