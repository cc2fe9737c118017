// Web-socket addresses come from outside (load-balancer replies, page calls).
// Whatever parses has a host, a port and a target starting with "/", no
// blank or control byte in its host or target (both go into the handshake's
// lines), and the address written back from its parts parses to the same
// parts.
#include "engine/websocket/WebSocketAddress.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto address = engine::WebSocketAddress::Parse(text, error);
    if (!address) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (address->host.empty() || address->port == 0 || address->target.empty() || address->target.front() != '/') {
        std::abort();
    }
    for (const std::string* part : {&address->host, &address->target}) {
        for (const char c : *part) {
            if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) std::abort();
        }
    }
    const std::string again =
        std::string(address->secure ? "wss://" : "ws://") + address->hostAndPort() + address->target;
    const auto reparsed = engine::WebSocketAddress::Parse(again, error);
    if (!reparsed || reparsed->host != address->host || reparsed->port != address->port ||
        reparsed->target != address->target || reparsed->secure != address->secure) {
        std::abort();
    }
    return 0;
}
