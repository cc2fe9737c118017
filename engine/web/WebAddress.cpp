#include "engine/web/WebAddress.h"

#include <arpa/inet.h>

#include <algorithm>

#include "engine/web/HeaderName.h"

namespace engine {
namespace {

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z'); }

// Letters, digits, "-._~", and the bytes of international names (sent as they stand).
bool IsHostNameChar(char c) {
    return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || static_cast<unsigned char>(c) >= 0x80;
}

// "[v6]" with an optional zone ("%25eth0"), the brackets included.
bool IsBracketedV6(std::string_view host) {
    std::string address(host.substr(1, host.size() - 2));
    if (const std::size_t zone = address.find("%25"); zone != std::string::npos) {
        const std::string_view name = std::string_view(address).substr(zone + 3);
        if (name.empty()) return false;
        for (const char c : name) {
            if (!IsHostNameChar(c)) return false;
        }
        address.resize(zone);
    }
    in6_addr parsed{};
    return inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

}  // namespace

std::optional<std::string> WebAddress::Problem(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return "the address holds a blank or a control character";
    }
    std::string lower(url.substr(0, 8));
    for (char& c : lower) c = AsciiLower(c);
    if (!lower.starts_with("http://") && !lower.starts_with("https://")) return "only http and https addresses are requested";

    std::string_view authority = url.substr(url.find("//") + 2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // A second "@" leaves open which part is the host: such an address is refused.
    if (const std::size_t at = authority.find('@'); at != std::string_view::npos) {
        if (authority.find('@', at + 1) != std::string_view::npos) return "the address is malformed";
        authority.remove_prefix(at + 1);
    }

    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return "the address is malformed";
        const std::string_view after = host.substr(close + 1);
        if (!after.empty() && after.front() != ':') return "the address is malformed";
        hasPort = !after.empty();
        port = hasPort ? after.substr(1) : std::string_view();
        host = host.substr(0, close + 1);
        if (!IsBracketedV6(host)) return "the address is malformed";
    } else {
        const std::size_t colon = host.find(':');
        hasPort = colon != std::string_view::npos;
        port = hasPort ? host.substr(colon + 1) : std::string_view();
        host = host.substr(0, colon);
        for (const char c : host) {
            if (!IsHostNameChar(c)) return "the address is malformed";
        }
    }
    if (host.empty()) return "the address has no host";

    // "host:" names no port, so the scheme's own is used.
    if (hasPort && !port.empty()) {
        long number = 0;
        for (const char c : port) {
            if (c < '0' || c > '9') return "the address is malformed";
            number = std::min(number * 10 + (c - '0'), 65536L);
        }
        if (number < 1 || number > 65535) return "the address has a port outside 1 to 65535";
    }
    return std::nullopt;
}

}  // namespace engine
