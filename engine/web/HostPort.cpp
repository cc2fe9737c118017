#include "engine/web/HostPort.h"

#include <arpa/inet.h>

#include <algorithm>
#include <string>

#include "engine/web/HeaderName.h"

namespace engine {
namespace {

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z'); }

// The text between the brackets; a zone ("%25eth0") is a host name's characters.
bool IsIPv6(std::string_view text, IPv6Zone zone) {
    std::string address(text);
    if (const std::size_t mark = address.find("%25"); zone == IPv6Zone::Allowed && mark != std::string::npos) {
        const std::string_view name = std::string_view(address).substr(mark + 3);
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsHostNameChar)) return false;
        address.resize(mark);
    }
    in6_addr parsed{};
    return inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

void ReadPort(HostPort& parts) {
    if (parts.portText.empty()) {
        parts.portFault = HostPort::PortFault::Empty;
        return;
    }
    long number = 0;
    for (const char c : parts.portText) {
        if (c < '0' || c > '9') {
            parts.portFault = HostPort::PortFault::NotDigits;
            return;
        }
        number = std::min(number * 10 + (c - '0'), 65536L);
    }
    if (number < 1 || number > 65535) {
        parts.portFault = HostPort::PortFault::OutOfRange;
        return;
    }
    parts.port = static_cast<std::uint16_t>(number);
}

}  // namespace

bool IsHostNameChar(char c) {
    return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || static_cast<unsigned char>(c) >= 0x80;
}

HostPort SplitHostPort(std::string_view authority, IPv6Zone zone) {
    HostPort parts;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            parts.hostFault = HostPort::HostFault::UnclosedBracket;
            return parts;
        }
        const std::string_view host = authority.substr(1, close - 1);
        if (!IsIPv6(host, zone)) {
            parts.hostFault = HostPort::HostFault::BadIPv6;
            return parts;
        }
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') {
            parts.hostFault = HostPort::HostFault::TextAfterBracket;
            return parts;
        }
        parts.host = host;
        parts.bracketed = true;
        parts.hasPort = !after.empty();
        if (parts.hasPort) parts.portText = after.substr(1);
    } else {
        const std::size_t colon = authority.find(':');
        parts.host = authority.substr(0, colon);
        parts.hasPort = colon != std::string_view::npos;
        if (parts.hasPort) parts.portText = authority.substr(colon + 1);
    }
    if (parts.hasPort) ReadPort(parts);
    return parts;
}

}  // namespace engine
