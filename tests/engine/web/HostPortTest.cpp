/*
 * Checks how an authority string is split into host and port, and how the address checks for http
 * and WebSocket treat bytes that have no place in an address. The first test runs a table through
 * SplitHostPort and compares each field of the result. The second feeds the same malformed
 * remainders to both address types behind their schemes and expects a refusal from each. The tests
 * share no state, and a failing row is named by its trace.
 */
#include "engine/web/HostPort.h"

#include "engine/web/WebAddress.h"
#include "engine/websocket/WebSocketAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using HostFault = HostPort::HostFault;
using PortFault = HostPort::PortFault;

TEST(HostPort, SplitsHostAndPortAndNamesTheFault) {
    struct Case {
        const char* authority;
        IPv6Zone zone;
        HostFault hostFault;
        const char* host;
        bool hasPort;
        PortFault portFault;
        std::uint16_t port;
    };
    constexpr IPv6Zone kNoZone = IPv6Zone::Refused;
    constexpr IPv6Zone kZone = IPv6Zone::Allowed;
    // A host fault voids the whole result: "a!b:1" yields no host and no port, although a port is
    // written. A port fault keeps the host and hasPort and leaves the port at 0. An empty host, as
    // in ":80", is not a fault here. The name ends at the first colon, so "a:80:81" leaves "80:81"
    // as the port, which is not all digits. Leading zeros are accepted, and a number of twenty
    // digits must count as out of range and not wrap round to a valid port.
    const Case cases[] = {
        {"host", kNoZone, HostFault::None, "host", false, PortFault::None, 0},
        {"host:8080", kNoZone, HostFault::None, "host", true, PortFault::None, 8080},
        {"host:", kNoZone, HostFault::None, "host", true, PortFault::Empty, 0},
        {":80", kNoZone, HostFault::None, "", true, PortFault::None, 80},
        {"a:80:81", kNoZone, HostFault::None, "a", true, PortFault::NotDigits, 0},
        {"host:0", kNoZone, HostFault::None, "host", true, PortFault::OutOfRange, 0},
        {"host:65536", kNoZone, HostFault::None, "host", true, PortFault::OutOfRange, 0},
        {"host:99999999999999999999", kNoZone, HostFault::None, "host", true, PortFault::OutOfRange, 0},
        {"host:000080", kNoZone, HostFault::None, "host", true, PortFault::None, 80},
        {"[::1]", kNoZone, HostFault::None, "::1", false, PortFault::None, 0},
        {"[::1]:443", kNoZone, HostFault::None, "::1", true, PortFault::None, 443},
        {"[::1]:", kNoZone, HostFault::None, "::1", true, PortFault::Empty, 0},
        {"[fe80::1%25eth0]", kZone, HostFault::None, "fe80::1%25eth0", false, PortFault::None, 0},
        {"[fe80::1%25eth0]", kNoZone, HostFault::BadIPv6, "", false, PortFault::None, 0},
        {"[fe80::1%25]", kZone, HostFault::BadIPv6, "", false, PortFault::None, 0},
        {"[fe80::1%25e<]", kZone, HostFault::BadIPv6, "", false, PortFault::None, 0},
        {"[]", kZone, HostFault::BadIPv6, "", false, PortFault::None, 0},
        {"[::1", kNoZone, HostFault::UnclosedBracket, "", false, PortFault::None, 0},
        {"[::1]x", kNoZone, HostFault::TextAfterBracket, "", false, PortFault::None, 0},
        {"[::ffff:1.2.3.4]", kNoZone, HostFault::None, "::ffff:1.2.3.4", false, PortFault::None, 0},
        {"b\xC3\xA4r:1", kNoZone, HostFault::None, "b\xC3\xA4r", true, PortFault::None, 1},
        {"ho%41st", kNoZone, HostFault::BadName, "", false, PortFault::None, 0},
        {"a!b:1", kNoZone, HostFault::BadName, "", false, PortFault::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.authority);
        const HostPort parts = SplitHostPort(c.authority, c.zone);
        EXPECT_EQ(parts.hostFault, c.hostFault);
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.hasPort, c.hasPort);
        EXPECT_EQ(parts.portFault, c.portFault);
        EXPECT_EQ(parts.port, c.port);
    }
}

// Both address checks read their host through the split, so a byte outside the
// host grammar anywhere in the address is refused by both: nothing of it can
// reach a request line, a Host header or a certificate check.
TEST(HostPort, BothAddressChecksRefuseBytesOutsideTheHostGrammar) {
    using namespace std::string_literals;
    // The s suffix keeps the length of each literal. As plain C strings they would end at the
    // first NUL, and "host\0.example/" would be tested as just "host". The last rows have a
    // well-formed host and carry the bad byte in the path or query.
    const std::string afterScheme[] = {
        "[::1\0\r\nX-Injected: yes\r\nX-Pad: ]:8080/"s,  // NUL inside the brackets
        "[::1\0]/"s,
        "host\0.example/"s,  // NUL outside them
        "ho\rst/"s,
        "ho\nst/"s,
        "ho st/"s,
        "ho\tst/"s,
        "ho%41st/"s,  // an escape could hide any byte
        "ho%0d%0ast/"s,
        "[::1%0a]/"s,
        "[::1 ]/"s,
        "ho\x7Fst/"s,
        "host:80\0/"s,
        "host/\0"s,
        "host/a\r\nX-Injected: yes"s,
        "host/?q=\n"s,
    };
    for (const std::string& rest : afterScheme) {
        // PrintToString escapes control bytes, so the trace stays readable and shows where the NUL
        // stands.
        SCOPED_TRACE(::testing::PrintToString(rest));
        // Problem returns a value when it objects to the address, whereas Parse returns none when
        // it refuses, hence the opposite expectations.
        EXPECT_TRUE(WebAddress::Problem("http://" + rest).has_value());
        std::string error;
        EXPECT_FALSE(WebSocketAddress::Parse("ws://" + rest, error).has_value());
        EXPECT_FALSE(WebSocketAddress::Parse("wss://" + rest, error).has_value());
        // The refusal names the address without its control bytes.
        EXPECT_EQ(error.find_first_of("\r\n\0"s), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
