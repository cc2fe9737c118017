// Load-balancer replies: any bytes are read as a server, as nothing, or
// refused with the JSON error, never a crash; a server that is used names a
// plain host and a port in range.
#include "base/Exceptions.h"
#include "game/net/balancers/ServerGetResponse.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

bool ChangesTheAddress(char c) {
    return c == '@' || c == '/' || c == '?' || c == '#' || c == ':' || static_cast<unsigned char>(c) <= 0x20 ||
           static_cast<unsigned char>(c) >= 0x7F;
}

[[noreturn]] void Fail(const char* what) {
    std::fputs(what, stderr);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<Vornak::Network::ServerGetResponse> response;
    try {
        response = Vornak::Network::ServerGetResponse::Read(std::span<const std::uint8_t>(data, size));
    } catch (const base::JsonException&) {
        return 0;
    }
    if (!response) {
        if (size > Vornak::Network::ServerGetResponse::kHeaderLength) Fail("a long reply read as nothing\n");
        return 0;
    }
    if (!response->NamesUsableServer()) return 0;
    if (response->port < 1 || response->port > 65535) Fail("a port out of range\n");
    const std::string& host = response->address;
    // Only a bracketed IPv6 address holds colons.
    const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
    const std::string_view inside = bracketed ? std::string_view(host).substr(1, host.size() - 2) : host;
    for (const char c : inside) {
        if (ChangesTheAddress(c) && !(bracketed && c == ':')) Fail("a host that changes the address\n");
    }
    return 0;
}
