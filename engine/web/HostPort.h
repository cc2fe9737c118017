#pragma once
// The host and port of an address's authority (the text between "//" and the
// path, user information already taken off): "host", "host:port", "[v6]" or
// "[v6]:port". The split and the checks every address needs are made here,
// the host grammar among them (no byte of the host can be a NUL, a blank, a
// control byte or an escape); what else a caller refuses, and what each fault
// is called, stay with the caller.

#include <cstdint>
#include <string_view>

namespace engine {

// Letters, digits, "-._~", and the bytes of international names (sent as they stand).
bool IsHostNameChar(char c);

// Whether "[fe80::1%25eth0]" (an IPv6 address with its zone) is taken.
enum class IPv6Zone { Refused, Allowed };

struct HostPort {
    enum class HostFault {
        None,
        UnclosedBracket,   // "[" without "]"
        BadIPv6,           // the bracketed text is no IPv6 address
        TextAfterBracket,  // "]" followed by something other than ":"
        BadName,           // a host name with a byte outside the host grammar
    };
    enum class PortFault {
        None,
        Empty,  // "host:" names no port
        NotDigits,
        OutOfRange,  // not 1 to 65535
    };

    HostFault hostFault = HostFault::None;
    std::string_view host;  // up to the first ":"; an IPv6 address without its brackets
    bool bracketed = false;
    bool hasPort = false;       // a ":" ended the host
    std::string_view portText;  // after that ":"
    PortFault portFault = PortFault::None;
    std::uint16_t port = 0;  // when a port was written and read without a fault
};

// The parts of `authority`; with a host fault, the rest is left empty.
HostPort SplitHostPort(std::string_view authority, IPv6Zone zone);

}  // namespace engine
