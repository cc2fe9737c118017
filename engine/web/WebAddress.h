#pragma once
// The check every address passes before a request goes out: an absolute
// http or https address with a host, no blanks or control bytes, and an
// optional port from 1 to 65535. Anything else is refused with the reason.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WebAddress {
    // None when the address may be requested; otherwise why not.
    static std::optional<std::string> Problem(std::string_view url);
};

}  // namespace engine
