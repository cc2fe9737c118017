#pragma once
// The runtime's Math.Round family. Half to even is the default, as in the
// runtime (and in the engine's Mathf.Round); the other modes are asked for
// by name. Rounding to digits scales by a power of ten first, in the value's
// own precision, so it reproduces the runtime's results bit for bit,
// including its well-known surprises (1.005 to 2 digits is 1.0).

namespace base {

enum class MidpointRounding {
    ToEven = 0,
    AwayFromZero = 1,
    ToZero = 2,
    ToNegativeInfinity = 3,
    ToPositiveInfinity = 4,
};

// To a whole number. Signed zeros, infinities and NaN come back unchanged.
double Round(double value, MidpointRounding mode = MidpointRounding::ToEven);
float Round(float value, MidpointRounding mode = MidpointRounding::ToEven);

// To `digits` decimal places: 0 to 15 for double, 0 to 6 for float, else
// ArgumentOutOfRangeException. Values too large to have such digits
// (1e16 and above for double, 1e8 for float) come back unchanged.
double Round(double value, int digits, MidpointRounding mode = MidpointRounding::ToEven);
float Round(float value, int digits, MidpointRounding mode = MidpointRounding::ToEven);

}  // namespace base
