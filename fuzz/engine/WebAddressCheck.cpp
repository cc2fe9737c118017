// Every web request's address passes this check before anything goes out.
// The check first meets its own table of known answers; then, for any text:
// what it accepts is an http or https address without a blank or control
// byte anywhere, with a host of host-name bytes (or a bracketed IPv6
// address); the scheme's case changes nothing; and whatever the web-socket
// check accepts as "ws://rest" (whose rules are stricter) it accepts as
// "http://rest" too, so the two never disagree about a host.
#include "engine/web/HostPort.h"
#include "engine/web/WebAddress.h"
#include "engine/websocket/WebSocketAddress.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct KnownAnswer {
    std::string_view url;
    const char* problem;  // none: accepted
};

constexpr std::string_view kNul("http://a\0b/", 11);
const KnownAnswer kKnown[] = {
    {"http://example.com", nullptr},
    {"HTTPS://Example.COM:443/path/?q=a:b@c#part", nullptr},
    {"http://[::1]:8080/", nullptr},
    {"http://[fe80::1%25eth0]/", nullptr},
    {"http://b\xC3\xA4r.example/", nullptr},
    {"", "the address is empty"},
    {"http://exa mple.com/", "the address holds a blank or a control character"},
    {kNul, "the address holds a blank or a control character"},
    {"ftp://host/", "only http and https addresses are requested"},
    {"http://:80/", "the address has no host"},
    {"http://host:65536/", "the address has a port outside 1 to 65535"},
    {"http://ho%41st/", "the address is malformed"},
    {"http://a@b@host/", "the address is malformed"},
    {"http://[::1%0a]/", "the address is malformed"},
};

void CheckKnownAnswers() {
    for (const KnownAnswer& known : kKnown) {
        const std::optional<std::string> problem = engine::WebAddress::Problem(known.url);
        if (problem.has_value() != (known.problem != nullptr)) std::abort();
        if (problem && *problem != known.problem) std::abort();
    }
}

void CheckAccepted(std::string_view url) {
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) std::abort();
    }
    std::string scheme(url.substr(0, url.find("//")));
    for (char& c : scheme) c = static_cast<char>(c | 0x20);
    if (scheme != "http:" && scheme != "https:") std::abort();
    std::string_view authority = url.substr(url.find("//") + 2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.find('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.starts_with('[')) return;  // the split read it as an IPv6 address
    const std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty()) std::abort();
    for (const char c : host) {
        if (!engine::IsHostNameChar(c)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool known = (CheckKnownAnswers(), true);
    (void)known;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> problem = engine::WebAddress::Problem(text);
    if (!problem) CheckAccepted(text);

    std::string flipped(text);
    for (std::size_t i = 0; i < flipped.size() && i < 5 && flipped[i] != ':'; ++i) {
        if ((flipped[i] | 0x20) >= 'a' && (flipped[i] | 0x20) <= 'z') flipped[i] = static_cast<char>(flipped[i] ^ 0x20);
    }
    if (engine::WebAddress::Problem(flipped).has_value() != problem.has_value()) std::abort();

    std::string error;
    const std::string ws = "ws://" + std::string(text);
    if (engine::WebSocketAddress::Parse(ws, error) && engine::WebAddress::Problem("http://" + std::string(text))) {
        std::abort();
    }
    return 0;
}
