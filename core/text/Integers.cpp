/*
 * Formats integers as fixed-width hexadecimal: prefix "0x" and 255 give "0x00000000000000FF".
 */
#include "core/text/Integers.h"

#include "base/Format.h"

namespace Quellix::Ostrel {

std::string Integers::ToHexString(int64_t self, std::string_view prefix) {
    return base::Format("{0}{1:X16}", prefix, self);
}

}  // namespace Quellix::Ostrel
