#pragma once
// One call of the hosting web page into the game: an operation name and its text argument.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct PageCall {
    std::string name;
    std::string argument;

    // "Name=Value" (the value may be empty or hold further "="); none without a name.
    static std::optional<PageCall> Parse(std::string_view text);
};

}  // namespace platform
