#pragma once
// The two float helpers other parts use.

#include <cstdint>

namespace Quellix::Ostrel {

class Floats {
public:
    // (actual - expected) / expected in double precision, or actual itself
    // when expected is 0; a fraction, not multiplied by 100.
    static float ErrorPercent(double actual, double expected) {
        return static_cast<float>(expected == 0.0 ? actual : (actual - expected) / expected);
    }
    // Rounded half away from zero.
    static int64_t Rounded(double val) { return static_cast<int64_t>(val < 0 ? val - 0.5 : val + 0.5); }
};

}  // namespace Quellix::Ostrel
