#pragma once
// The lean reader: a recursive-descent parser that reads exactly one JSON
// value and builds maps and lists with the facade's makers, 64-bit integers,
// doubles, bools, texts and none (an empty std::any).
//
// It is lenient as the original is: text after the first value is ignored,
// commas are optional, unknown words read as none, a member name loses its
// first character when it is not quoted. The words NaN and Infinity, which
// the writer writes for those doubles, read back as them. A text that ends early, or nests
// deeper than MaxDepth, gives none without a log line. A \u escape that is
// not hexadecimal raises base::FormatException.

#include <any>
#include <cstdint>
#include <istream>
#include <string_view>

namespace Quellix::Ostrel {

class LeanJsonParser {
public:
    enum class TOKEN : int32_t {
        NONE = 0,
        CURLY_OPEN = 1,
        CURLY_CLOSE = 2,
        SQUARED_OPEN = 3,
        SQUARED_CLOSE = 4,
        COLON = 5,
        COMMA = 6,
        STRING = 7,
        NUMBER = 8,
        TRUE = 9,
        FALSE = 10,
        NULL_ = 11,  // NULL is a macro in C++
    };

    // Objects and arrays nested deeper than this make the whole parse none.
    static constexpr int32_t MaxDepth = 256;

    // One value from the text; none for an empty text.
    static std::any Parse(std::string_view text);
    // One value from the reader, which is closed afterwards (a file reader)
    // whatever the outcome.
    static std::any Parse(std::istream& stream);
};

}  // namespace Quellix::Ostrel
