#pragma once
// A web-socket address: "ws://host[:port][/path][?query]" or the same with
// "wss". The host is a name, an IPv4 address or a bracketed IPv6 address; no
// port means 80 (ws) or 443 (wss); no path means "/". Addresses with user
// information or a fragment are refused, as RFC 6455 requires.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WebSocketAddress {
    bool secure = false;
    std::string host;  // without the brackets of an IPv6 address
    std::uint16_t port = 0;
    std::string target;  // path and query, at least "/"

    // The address, or none with the reason in `error`.
    static std::optional<WebSocketAddress> Parse(std::string_view text, std::string& error);

    // Whether the host is an IP address (no name to send or check by name).
    bool hostIsAddress() const;
    // "host:port", with brackets around an IPv6 host: the Host header's value.
    std::string hostAndPort() const;
};

}  // namespace engine
