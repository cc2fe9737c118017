/*
 * Splits an authority into host and port without copying: host and portText are views into the
 * caller's text and must not outlive it. SplitHostPort tells the bracketed from the plain form,
 * checks the host with IsIPv6 or IsHostNameChar, and calls ReadPort only once the host has passed.
 * A port fault leaves the host filled in, so a caller can still accept such an address.
 */
#include "engine/web/HostPort.h"

#include <arpa/inet.h>

#include <algorithm>
#include <string>

#include "engine/web/HeaderName.h"

namespace engine {
namespace {

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z'); }

bool IsIPv6Char(char c) {
    return (c >= '0' && c <= '9') || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f') || c == ':' || c == '.';
}

// The text between the brackets; a zone ("%25eth0") is a host name's characters.
// Every byte is checked before the system reads the address, which stops at a NUL.
bool IsIPv6(std::string_view text, IPv6Zone zone) {
    std::string_view address = text;
    // With the zone refused, the "%" stays in the address and fails the character check below.
    // Allowed, "fe80::1%25eth0" splits into "fe80::1" and "eth0".
    if (const std::size_t mark = address.find("%25"); zone == IPv6Zone::Allowed && mark != std::string_view::npos) {
        const std::string_view name = address.substr(mark + 3);
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsHostNameChar)) return false;
        address = address.substr(0, mark);
    }
    if (!std::all_of(address.begin(), address.end(), IsIPv6Char)) return false;
    in6_addr parsed{};
    // inet_pton needs a NUL-terminated string, which a view is not, hence the copy.
    return inet_pton(AF_INET6, std::string(address).c_str(), &parsed) == 1;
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
        // Held at 65536, so a long run of digits cannot overflow and still ends out of range,
        // while later characters are still checked: "70000x" is NotDigits.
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
        // The first colon ends the host: "a:b:c" gives host "a" and port text "b:c", which is
        // NotDigits. An empty host passes without a fault.
        const std::size_t colon = authority.find(':');
        const std::string_view host = authority.substr(0, colon);
        if (!std::all_of(host.begin(), host.end(), IsHostNameChar)) {
            parts.hostFault = HostPort::HostFault::BadName;
            return parts;
        }
        parts.host = host;
        parts.hasPort = colon != std::string_view::npos;
        if (parts.hasPort) parts.portText = authority.substr(colon + 1);
    }
    if (parts.hasPort) ReadPort(parts);
    return parts;
}

}  // namespace engine
