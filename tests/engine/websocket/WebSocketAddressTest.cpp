/*
 * Runs WebSocketAddress::Parse over tables of texts, without any network. A good text must yield
 * the scheme's security, host, port and target; a bad one must yield no address and leave a reason
 * in the error string passed in. The last test checks what a parsed address says of its host.
 */
#include "engine/websocket/WebSocketAddress.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct GoodAddress {
    const char* text;
    bool secure;
    // Expected in lower case and without the brackets of an IPv6 literal: "Game.Example.com" gives
    // "game.example.com", "[::1]" gives "::1".
    const char* host;
    // When the text names no port, the scheme decides: 443 for wss, 80 for ws.
    std::uint16_t port;
    // Path and query together, starting with a slash: "?q" straight after the port becomes "/?q",
    // and escapes such as %20 stay encoded.
    const char* target;
};

TEST(WebSocketAddressTest, ReadsTheParts) {
    const GoodAddress cases[] = {
        {"ws://127.0.0.1:9091", false, "127.0.0.1", 9091, "/"},
        {"wss://lb.example.com:9091/", true, "lb.example.com", 9091, "/"},
        {"wss://Game.Example.com", true, "game.example.com", 443, "/"},
        {"ws://localhost", false, "localhost", 80, "/"},
        {"WS://host:1/a/b?x=1&y=%20", false, "host", 1, "/a/b?x=1&y=%20"},
        {"ws://host:65535?q", false, "host", 65535, "/?q"},
        {"ws://[::1]:8080/p", false, "::1", 8080, "/p"},
        {"wss://[::1]", true, "::1", 443, "/"},
    };
    for (const GoodAddress& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto address = WebSocketAddress::Parse(c.text, error);
        // An assertion, not an expectation, because the lines below dereference the optional.
        ASSERT_TRUE(address.has_value()) << error;
        EXPECT_EQ(address->secure, c.secure);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->target, c.target);
    }
}

TEST(WebSocketAddressTest, RefusesMalformedAddressesWithTheReason) {
    // Each pair is a text and a part of its expected reason. What precedes the first colon counts
    // as the scheme, so "host:9091" is refused for the protocol "host". Ports 0 and 65536 lie just
    // outside the range whose ends, 1 and 65535, are accepted above.
    const std::pair<const char*, const char*> cases[] = {
        {"ftp://host:21", "Unsupported protocol: ftp"},
        {"https://host:443", "Unsupported protocol: https"},
        {"host:9091", "Unsupported protocol: host"},
        {"", "no scheme"},
        {"127.0.0.1", "no scheme"},
        {":9091", "no scheme"},
        {"ws:/host", "not an absolute address"},
        {"ws:host:80", "not an absolute address"},
        {"ws://", "no host"},
        {"ws://:80", "no host"},
        {"ws://host:", "bad port"},
        {"ws://host:0", "bad port"},
        {"ws://host:65536", "bad port"},
        {"ws://host:123456", "bad port"},
        {"ws://host:8o", "bad port"},
        {"ws://host:-1", "bad port"},
        {"ws://user@host:80", "user information"},
        {"ws://host/#part", "fragment"},
        {"ws://ho st:80", "bad host"},
        {"ws://host:80/a b", "bad path"},
        {"ws://host/%zz", "bad path"},
        {"ws://host/%2", "bad path"},
        {"ws://[::1:80", "unclosed IPv6"},
        {"ws://[nothost]:80", "bad IPv6"},
        {"ws://[::1]x", "after the IPv6"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        // Fresh for each case, so a reason left by an earlier text cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(WebSocketAddress::Parse(text, error).has_value());
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST(WebSocketAddressTest, HostHeaderAndAddressKinds) {
    std::string error;
    const auto v6 = WebSocketAddress::Parse("ws://[::1]:81", error);
    const auto v4 = WebSocketAddress::Parse("ws://127.0.0.2:82", error);
    const auto name = WebSocketAddress::Parse("wss://localhost:83", error);
    ASSERT_TRUE(v6 && v4 && name);
    // The brackets dropped from the host come back here, as the port's colon could not be told
    // from the address's own without them.
    EXPECT_EQ(v6->hostAndPort(), "[::1]:81");
    EXPECT_EQ(v4->hostAndPort(), "127.0.0.2:82");
    EXPECT_TRUE(v6->hostIsAddress());
    EXPECT_TRUE(v4->hostIsAddress());
    EXPECT_FALSE(name->hostIsAddress());
}

}  // namespace
}  // namespace engine
