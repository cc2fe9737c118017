/*
 * Compares ShortestDecimal::Of with the standard library's shortest round-trip output for positive
 * finite doubles. Reference turns the text from std::to_chars into an integer and a power of ten,
 * and ExpectAsReference compares both parts. One test feeds it values around binary and decimal
 * boundaries, the other random bit patterns and ordinary coordinates.
 */
#include "core/json/ShortestDecimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Quellix::Ostrel {
namespace {

// The digits and exponent of std::to_chars' shortest scientific form, trailing zeros dropped.
ShortestDecimal Reference(double d) {
    char text[64] = {};
    // The last byte is held back from to_chars and stays zero, so atoi below always meets a
    // terminator.
    const char* const end = std::to_chars(text, text + sizeof text - 1, d, std::chars_format::scientific).ptr;
    std::string digits;
    const char* p = text;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    // The digits are read as a whole number, so the exponent drops by the digits after the point:
    // 2.5 prints as 2.5e+00, giving digits 25 and exponent 0 - 2 + 1 = -1.
    int exponent = std::atoi(p + 1) - static_cast<int>(digits.size()) + 1;
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    return {std::stoull(digits), exponent};
}

void ExpectAsReference(double d) {
    const ShortestDecimal expected = Reference(d);
    const ShortestDecimal got = ShortestDecimal::Of(d);
    // A failed ASSERT leaves only this helper; the caller's loop goes on to the next value.
    // Hexfloat prints the exact double.
    ASSERT_EQ(got.digits, expected.digits) << std::hexfloat << d;
    ASSERT_EQ(got.exponent, expected.exponent) << std::hexfloat << d;
}

TEST(ShortestDecimal, EdgesOfTheBinaryAndDecimalScales) {
    std::vector<double> values = {5e-324, 1e-323, 1.5e-323, 9.9e-323, 2.2250738585072014e-308,
                                  2.2250738585072009e-308, 1.7976931348623157e308, 9007199254740992.0,
                                  9007199254740993.0, 123456789012345680.0, 0.1, 0.3, 2.5, 1e23, 5e22, 8.41e21};
    // Covers each power of two a double can hold, from the smallest subnormal up, with both
    // neighbours. The lower neighbour of the smallest is 0, which the filter below drops.
    for (int e = -1074; e <= 1023; ++e) {
        const double d = std::ldexp(1.0, e);  // the interval below is half as wide
        values.push_back(d);
        values.push_back(std::nextafter(d, 0.0));
        values.push_back(std::nextafter(d, 2 * d));
    }
    for (int e = -323; e <= 308; ++e) {
        const double d = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        values.push_back(d);
        values.push_back(std::nextafter(d, 0.0));
        values.push_back(std::nextafter(d, 2 * d));
    }
    for (uint64_t bits = 1; bits < 2000; ++bits) {  // the smallest subnormals
        double d;
        std::memcpy(&d, &bits, sizeof d);
        values.push_back(d);
    }
    for (int i = 1; i < 5000; ++i) {
        values.push_back(i);
        values.push_back(i / 1000.0);
        values.push_back(i * 1e15);
    }
    for (const double d : values) {
        if (d > 0 && std::isfinite(d)) ExpectAsReference(d);
    }
}

TEST(ShortestDecimal, RandomDoublesAgreeWithToChars) {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> coordinates(0, 180);
    for (int i = 0; i < 300000; ++i) {
        // Clears the sign bit; infinities and NaNs can still come up and are skipped below.
        const uint64_t bits = random() & 0x7FFFFFFFFFFFFFFFull;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (d > 0 && std::isfinite(d)) ExpectAsReference(d);
        ExpectAsReference(coordinates(random));
    }
}

}  // namespace
}  // namespace Quellix::Ostrel
