#pragma once
// Integer helpers.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/ChangeType.h"
#include "core/text/Floats.h"

namespace Quellix::Ostrel {

class Integers {
public:
    // prefix, then the value as exactly 16 upper-case hexadecimal digits (two's complement).
    static std::string ToHexString(int64_t self, std::string_view prefix);

    static int32_t AtLeast(int32_t self, int32_t min) { return self < min ? min : self; }
    static int64_t AtLeast(int64_t self, int64_t min) { return self < min ? min : self; }
    static int32_t AtMost(int32_t self, int32_t max) { return self > max ? max : self; }
    static int64_t AtMost(int64_t self, int64_t max) { return self > max ? max : self; }

    // An index wrapped into 0 to sz - 1; sz must be positive.
    static int32_t WrapIndex(int32_t i, int32_t sz) { return ((i % sz) + sz) % sz; }

    static bool IsRelatively(int64_t self, int64_t other, float errorPct) {
        const float error = Floats::ErrorPercent(static_cast<double>(self), static_cast<double>(other));
        return (error < 0 ? -error : error) <= errorPct;
    }
    static bool IsBetween(int64_t self, int64_t minInclusive, int64_t maxExclusive) {
        return minInclusive <= self && self < maxExclusive;
    }
    // self >= 0, the collection is present, and self < its count.
    template <class Collection>
    static bool IsIndexTo(int64_t self, const Collection* collection) {
        return self >= 0 && collection != nullptr && self < static_cast<int64_t>(std::size(*collection));
    }
    static int32_t ToInt(bool self) { return self ? 1 : 0; }

    template <ConvertibleKind T, ConvertibleKind From>
    static T Cast(const From& self) {
        return ChangeType<T>(self);
    }
};

}  // namespace Quellix::Ostrel
