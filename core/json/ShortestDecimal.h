#pragma once
// The shortest decimal that reads back as a given double, and of those the
// closest (ties to an even last digit): the digits of the round-trip format
// "R" and of std::to_chars. The JSON writer spends most of its time on
// documents of coordinates here, where std::to_chars took 500 instructions a
// number; this takes about a fifth of that.
//
// The method is Giulietti's "Schubfach" (The Schubfach way to render doubles,
// 2020): one 128-bit multiplication each for the double and the two ends of
// its rounding interval, then at most two candidates to choose from.

#include <cstdint>

namespace Quellix::Ostrel {

struct ShortestDecimal {
    uint64_t digits = 0;  // without trailing zeros; at most 17 of them
    int32_t exponent = 0;  // the value is digits × 10^exponent

    // For a finite double above zero.
    static ShortestDecimal Of(double positive);
};

}  // namespace Quellix::Ostrel
