/*
 * Separates reading a balancer's reply from judging it, so that a malformed reply throws while a
 * well-formed but unusable address only makes NamesUsableServer false.
 */
#include "game/net/balancers/ServerGetResponse.h"

#include "base/Utf.h"
#include "engine/json/JsonConvert.h"
#include "engine/web/HostPort.h"

#include <algorithm>

namespace Vornak::Network {

std::optional<ServerGetResponse> ServerGetResponse::Read(std::span<const std::uint8_t> reply) {
    // A reply of exactly 6 bytes has no text, so it gives none instead of a JSON error.
    if (reply.size() <= kHeaderLength) return std::nullopt;
    const std::span<const std::uint8_t> json = reply.subspan(kHeaderLength);
    const std::string text =
        base::ToValidUtf8(std::string_view(reinterpret_cast<const char*>(json.data()), json.size()));
    return engine::json::JsonConvert::DeserializeObject<ServerGetResponse>(text);
}

bool ServerGetResponse::NamesUsableServer() const { return IsServerHost(address) && port >= 1 && port <= 65535; }

bool IsServerHost(std::string_view address) {
    const engine::HostPort parts = engine::SplitHostPort(address, engine::IPv6Zone::Refused);
    // An address such as "host:9091" is refused, because the port has a field of its own.
    if (parts.hostFault != engine::HostPort::HostFault::None || parts.hasPort || parts.host.empty()) return false;
    if (parts.bracketed) return true;
    // Plain ASCII, as the game server's web-socket address takes no international name.
    return std::all_of(parts.host.begin(), parts.host.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace Vornak::Network
