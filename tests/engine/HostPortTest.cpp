/*
 * Feeds a table of authority strings to SplitHostPort and compares the fields of the returned
 * HostPort with the expected row. The two faults are separate: a row with a host fault expects an
 * empty host and no port, while a row with a port fault keeps its host, has hasPort set and a port
 * of 0. The zone argument decides whether an IPv6 zone after %25 is accepted, and an accepted zone
 * stays in the host undecoded.
 */
#include "engine/web/HostPort.h"

#include <gtest/gtest.h>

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
    // "a:80:81" splits at the first colon, so the port text is "80:81" and fails as NotDigits. The
    // twenty nines do not fit in 64 bits and must still read as OutOfRange, not wrap to some small
    // port. Leading zeros do not count as length: "000080" is 80.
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
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as the checks share the same lines.
        SCOPED_TRACE(c.authority);
        const HostPort parts = SplitHostPort(c.authority, c.zone);
        EXPECT_EQ(parts.hostFault, c.hostFault);
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.hasPort, c.hasPort);
        EXPECT_EQ(parts.portFault, c.portFault);
        EXPECT_EQ(parts.port, c.port);
    }
}

}  // namespace
}  // namespace engine
