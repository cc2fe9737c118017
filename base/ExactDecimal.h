#pragma once
// Every decimal digit of a binary floating-point number. A double's exact
// value is a finite decimal: m × 2^e is m × 5^-e / 10^-e when e is negative.
// The texts that need more digits than the shortest ones can tell (a
// precision far past them, or digits that lie on a rounding midpoint) are
// cut from these, so they are right for every value and every build.

#include <cstdint>

namespace base::detail {

struct ExactDecimal {
    // 767 significant digits at most (the smallest subnormals' 5^1074 part),
    // and a whole number has at most 309.
    static constexpr int Capacity = 800;

    // value = 0.d1d2...dn × 10^scale; no leading or trailing zeros, none at
    // all for zero.
    char digits[Capacity];
    int count = 0;
    int scale = 0;

    // For a finite value; the sign is ignored.
    explicit ExactDecimal(double value);

    // Keeps the first `kept` digits (none or fewer when that is below
    // zero), rounding the rest to nearest, ties to an even last digit as
    // printf does. A carry out of the first digit raises the scale.
    void RoundToEven(int kept);
};

}  // namespace base::detail
