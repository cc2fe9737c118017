#pragma once
// The services' shared error line: "Error::<code>::<message>", optionally
// followed by ";;;" and more.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quellix {

struct ServerError {
    std::int32_t Code = 0;
    std::string Message;

    // None for text without the convention, and for a code that is not a
    // decimal 32-bit integer.
    static std::optional<ServerError> Create(std::string_view responseString);
};

}  // namespace Quellix
