/*
 * Splits at the first "=": "Go=a=b" gives "Go" and "a=b", "Go" alone an empty argument, "=5"
 * nothing.
 */
#include "platform/page/PageCall.h"

namespace platform {

std::optional<PageCall> PageCall::Parse(std::string_view text) {
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    if (name.empty()) return std::nullopt;
    return PageCall{std::string(name),
                    equals == std::string_view::npos ? std::string() : std::string(text.substr(equals + 1))};
}

}  // namespace platform
