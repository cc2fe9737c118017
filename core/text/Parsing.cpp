/*
 * Turns text into integers through base::TryParseNumber; the two methods differ only in result
 * width and accepted number style.
 */
#include "core/text/Parsing.h"

#include "base/NumberParse.h"

namespace Quellix::Ostrel {

bool Parsing::TryParseInt32(std::string_view str, int32_t& val) {
    return base::TryParseNumber<int32_t>(str, val, base::NumberStyles::Any);
}

bool Parsing::TryParseHex(std::string_view str, int64_t& val) {
    return base::TryParseNumber<int64_t>(str, val, base::NumberStyles::HexNumber);
}

}  // namespace Quellix::Ostrel
