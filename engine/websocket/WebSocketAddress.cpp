/*
 * Turns address text into checked parts, and those parts back into host text. Parse works from
 * left to right through scheme, authority and target, and stops at the first fault, whose reason
 * goes out through the error string. The character tests above it decide what may stand in a name
 * or target. The host is stored without brackets, and both later queries rely on that form.
 */
#include "engine/websocket/WebSocketAddress.h"

#include <arpa/inet.h>

#include <cctype>

#include "engine/web/HostPort.h"

namespace engine {

namespace {

// The cast matters: a byte above 0x7F can be a negative char, which isalnum must not be given.
bool IsUnreservedOrSubDelim(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_' || c == '~' ||
           c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' || c == ',' ||
           c == ';' || c == '=';
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Unreserved and sub-delimiter characters, percent escapes checked, and the extra characters given.
bool IsValidUriPart(std::string_view part, std::string_view extra) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            // Both digits must exist before they are read: "%4" has size 2, so 0 + 2 >= 2 refuses
            // it, while "%41" passes and the loop skips its digits.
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

// The address as the refusal shows it: a control byte reads "\xHH", so none reaches a log line.
std::string Shown(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            // High half first: a line feed, 0x0A, gives 0 and then A, shown as "\x0A".
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::optional<WebSocketAddress> Fail(std::string& error, std::string_view text, std::string_view reason) {
    error = "Malformed web-socket address '" + Shown(text) + "': " + std::string(reason);
    return std::nullopt;
}

}  // namespace

std::optional<WebSocketAddress> WebSocketAddress::Parse(std::string_view text, std::string& error) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return Fail(error, text, "no scheme");
    const std::string scheme = Lower(text.substr(0, colon));
    // This runs before the scheme is quoted below without Shown, so no control byte can get into
    // that message. "localhost:8080" passes here and is refused as the unsupported protocol
    // "localhost".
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

    // A query may follow the host directly: "h?x=1" splits into "h" and "?x=1".
    const std::size_t authorityEnd = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view target =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // Only the authority is searched, so an "@" in the path or query is still accepted.
    if (authority.find('@') != std::string_view::npos) return Fail(error, text, "user information is not allowed");

    const HostPort parts = SplitHostPort(authority, IPv6Zone::Refused);
    switch (parts.hostFault) {
        case HostPort::HostFault::None: break;
        case HostPort::HostFault::UnclosedBracket: return Fail(error, text, "unclosed IPv6 address");
        case HostPort::HostFault::BadIPv6: return Fail(error, text, "bad IPv6 address");
        case HostPort::HostFault::TextAfterBracket: return Fail(error, text, "text after the IPv6 address");
        case HostPort::HostFault::BadName: return Fail(error, text, "bad host");
    }
    if (parts.bracketed) {
        address.host = std::string(parts.host);
    } else {
        // A second ":" would leave a colon in the host, which no host name holds; names are
        // plain ASCII here (no international name is sent as it stands).
        if (parts.portText.find(':') != std::string_view::npos || !IsValidUriPart(parts.host, "")) {
            return Fail(error, text, "bad host");
        }
        address.host = Lower(parts.host);
    }
    // An empty name passes the character check, which has nothing to refuse, so it has to be
    // caught here.
    if (address.host.empty()) return Fail(error, text, "no host");

    if (!parts.hasPort) {
        address.port = address.secure ? 443 : 80;
    } else if (parts.portFault != HostPort::PortFault::None || parts.portText.size() > 5) {
        // The length limit also refuses zero-padded ports such as "000080", whatever their value.
        return Fail(error, text, "bad port");
    } else {
        address.port = parts.port;
    }

    if (!IsValidUriPart(target, ":@/?")) return Fail(error, text, "bad path or query");
    // The request needs a leading slash: an empty target becomes "/" and "?a=1" becomes "/?a=1".
    // Emptiness is tested first because front() needs a character.
    address.target = target.empty() || target.front() == '?' ? "/" + std::string(target) : std::string(target);
    return address;
}

// inet_pton only parses text, so no name is looked up. It takes IPv6 without brackets, as host
// holds it.
bool WebSocketAddress::hostIsAddress() const {
    in_addr v4{};
    in6_addr v6{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 || inet_pton(AF_INET6, host.c_str(), &v6) == 1;
}

std::string WebSocketAddress::hostAndPort() const {
    // Parse refuses a colon in a name, so one here means IPv6: "::1" with port 443 gives
    // "[::1]:443".
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace engine
