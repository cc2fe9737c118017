/*
 * Checks an address in steps, from its bytes to its scheme, host and port, and returns the text of
 * the first step that fails. Each step relies on the ones before it.
 */
#include "engine/web/WebAddress.h"

#include "engine/web/HeaderName.h"
#include "engine/web/HostPort.h"

namespace engine {

std::optional<std::string> WebAddress::Problem(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return "the address holds a blank or a control character";
    }
    std::string lower(url.substr(0, 8));
    for (char& c : lower) c = AsciiLower(c);
    if (!lower.starts_with("http://") && !lower.starts_with("https://"))
        return "only http and https addresses are requested";

    std::string_view authority = url.substr(url.find("//") + 2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // A second "@" leaves open which part is the host: such an address is refused.
    if (const std::size_t at = authority.find('@'); at != std::string_view::npos) {
        if (authority.find('@', at + 1) != std::string_view::npos) return "the address is malformed";
        authority.remove_prefix(at + 1);
    }

    const HostPort parts = SplitHostPort(authority, IPv6Zone::Allowed);
    if (parts.hostFault != HostPort::HostFault::None) return "the address is malformed";
    if (parts.host.empty()) return "the address has no host";

    // "host:" names no port, so the scheme's own is used.
    if (parts.portFault == HostPort::PortFault::NotDigits) return "the address is malformed";
    if (parts.portFault == HostPort::PortFault::OutOfRange) return "the address has a port outside 1 to 65535";
    return std::nullopt;
}

}  // namespace engine
