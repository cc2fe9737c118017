#pragma once
// A load balancer's answer to the get-server request: a frame whose first six
// bytes are the message's header and whose remaining bytes are the UTF-8 JSON
// text {"address": string, "port": int}, read with the JSON defaults.
//
// The address comes from outside and becomes the game server's address, so
// it is used only when it is a host name, an IPv4 address or a bracketed IPv6
// address, with a port from 1 to 65535: "@", "/", "?", "#" or a ":" of its own
// would change what the address names.

#include "base/FieldTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Vornak::Network {

struct ServerGetResponse {
    // The bytes in front of the JSON text.
    static constexpr std::size_t kHeaderLength = 6;

    std::string address;
    std::int32_t port = 0;

    // The reply's JSON; none for a reply of kHeaderLength bytes or fewer.
    // Text that is not a JSON object of this shape throws base::JsonException
    // (bytes that are not UTF-8 read as U+FFFD first).
    static std::optional<ServerGetResponse> Read(std::span<const std::uint8_t> reply);

    // Whether the address and port name a server that can be connected to.
    bool NamesUsableServer() const;
};
VORNAK_FIELDS(ServerGetResponse, address, port)

// Whether `address` is a host name, an IPv4 address or a bracketed IPv6 address, and nothing more.
bool IsServerHost(std::string_view address);

}  // namespace Vornak::Network
