#include "engine/websocket/WebSocketAddress.h"

#include <arpa/inet.h>

#include <cctype>

namespace engine {

namespace {

bool IsUnreservedOrSubDelim(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_' ||
           c == '~' || c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' ||
           c == '*' || c == '+' || c == ',' || c == ';' || c == '=';
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Unreserved and sub-delimiter characters, percent escapes checked, and the extra characters given.
bool IsValidUriPart(std::string_view part, std::string_view extra) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            if (i + 2 >= part.size() || !IsHex(part[i + 1]) || !IsHex(part[i + 2])) return false;
            i += 2;
        } else if (!IsUnreservedOrSubDelim(c) && extra.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::optional<WebSocketAddress> Fail(std::string& error, std::string_view text, std::string_view reason) {
    error = "Malformed web-socket address '" + std::string(text) + "': " + std::string(reason);
    return std::nullopt;
}

}  // namespace

std::optional<WebSocketAddress> WebSocketAddress::Parse(std::string_view text, std::string& error) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return Fail(error, text, "no scheme");
    const std::string scheme = Lower(text.substr(0, colon));
    for (const char c : scheme) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.') {
            return Fail(error, text, "no scheme");
        }
    }
    if (scheme != "ws" && scheme != "wss") {
        error = "Unsupported protocol: " + scheme;
        return std::nullopt;
    }
    WebSocketAddress address;
    address.secure = scheme == "wss";

    std::string_view rest = text.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return Fail(error, text, "not an absolute address with a host");
    rest.remove_prefix(2);
    if (rest.find('#') != std::string_view::npos) return Fail(error, text, "a fragment is not allowed");

    const std::size_t authorityEnd = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view target = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) return Fail(error, text, "user information is not allowed");

    std::string_view portText;
    bool hasPort = false;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return Fail(error, text, "unclosed IPv6 address");
        address.host = std::string(authority.substr(1, close - 1));
        in6_addr parsed{};
        if (inet_pton(AF_INET6, address.host.c_str(), &parsed) != 1) return Fail(error, text, "bad IPv6 address");
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return Fail(error, text, "text after the IPv6 address");
            hasPort = true;
            portText = after.substr(1);
        }
    } else {
        const std::size_t portColon = authority.rfind(':');
        const std::string_view host = authority.substr(0, portColon);
        if (portColon != std::string_view::npos) {
            hasPort = true;
            portText = authority.substr(portColon + 1);
        }
        if (!IsValidUriPart(host, "")) return Fail(error, text, "bad host");
        address.host = Lower(host);
    }
    if (address.host.empty()) return Fail(error, text, "no host");

    if (hasPort) {
        if (portText.empty() || portText.size() > 5) return Fail(error, text, "bad port");
        unsigned value = 0;
        for (const char c : portText) {
            if (c < '0' || c > '9') return Fail(error, text, "bad port");
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value == 0 || value > 65535) return Fail(error, text, "bad port");
        address.port = static_cast<std::uint16_t>(value);
    } else {
        address.port = address.secure ? 443 : 80;
    }

    if (!IsValidUriPart(target, ":@/?")) return Fail(error, text, "bad path or query");
    address.target = target.empty() || target.front() == '?' ? "/" + std::string(target) : std::string(target);
    return address;
}

bool WebSocketAddress::hostIsAddress() const {
    in_addr v4{};
    in6_addr v6{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 || inet_pton(AF_INET6, host.c_str(), &v6) == 1;
}

std::string WebSocketAddress::hostAndPort() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace engine
