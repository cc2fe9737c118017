#pragma once
// Parsing helpers; they report failure by their result and never throw for bad text.

#include <cstdint>
#include <string_view>

#include "engine/math/Color32.h"

namespace Quellix::Ostrel {

class Parsing {
public:
    // Opaque magenta.
    static constexpr engine::Color32 DefaultColor32{255, 0, 255, 255};

    // Any number style (white space, signs, parentheses, point, thousands,
    // exponent, currency symbol), invariant culture.
    static bool TryParseInt32(std::string_view str, int32_t& val);
    // Hexadecimal digits without prefix, white space around allowed.
    static bool TryParseHex(std::string_view str, int64_t& val);
};

}  // namespace Quellix::Ostrel
