// Every digit of a double, checked against the C library's printf, which
// writes a binary number's exact decimal value when asked for enough places;
// and the rounding of those digits, where ties and carries decide.
#include "base/ExactDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/BitCast.h"

namespace {

using base::detail::ExactDecimal;

// printf's 800 significant digits, without trailing zeros, and the scale
// of 0.ddd × 10^scale.
std::string PrintfDigits(double value, int& scale) {
    std::vector<char> text(900);
    std::snprintf(text.data(), text.size(), "%.799e", std::fabs(value));
    std::string digits;
    const char* p = text.data();
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    scale = std::atoi(p + 1) + 1;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
}

void ExpectExact(double value) {
    const ExactDecimal exact(value);
    int scale = 0;
    const std::string expected = PrintfDigits(value, scale);
    ASSERT_EQ(std::string(exact.digits, static_cast<std::size_t>(exact.count)), expected) << std::hexfloat << value;
    ASSERT_EQ(exact.scale, scale) << std::hexfloat << value;
}

TEST(ExactDecimal, EveryDigitAsPrintfWritesThem) {
    std::vector<double> values = {0.1,
                                  0.5,
                                  1.0,
                                  3.0,
                                  1e23,
                                  123456789.125,
                                  -2.5,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::epsilon()};
    for (int e = -1074; e <= 1023; e += 7) values.push_back(std::ldexp(1.0, e));
    std::mt19937_64 random(11);
    for (int i = 0; i < 3000; ++i) {
        const double v = base::BitCast<double>(random() & 0x7FFFFFFFFFFFFFFFull);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (const double v : values) ExpectExact(v);

    const ExactDecimal zero(-0.0);
    EXPECT_EQ(zero.count, 0);
    EXPECT_EQ(zero.scale, 0);
    // The smallest subnormal: 1074 places after the point, 751 of them significant.
    EXPECT_EQ(ExactDecimal(std::numeric_limits<double>::denorm_min()).count, 751);
}

TEST(ExactDecimal, RoundsToNearestWithTiesToEven) {
    const struct {
        double value;
        int kept;
        const char* digits;
        int scale;
    } cases[] = {
        {0.125, 2, "12", 0},      // a tie: the even digit stays
        {0.375, 2, "38", 0},      // a tie: up to even
        {0.1251, 2, "13", 0},     // past the tie
        {2.5, 1, "2", 1},         // a tie below an even digit
        {3.5, 1, "4", 1},         // a tie below an odd one
        {0.5, 0, "", 0},          // a tie with nothing kept rounds to zero
        {0.75, 0, "1", 1},        // above it, to one unit of the next place up
        {9.96, 2, "1", 2},        // 9.96 to two digits carries into 10
        {999.5, 3, "1", 4},       // and 999.5 into 1000 (999 is odd)
        {1234.0, 10, "1234", 4},  // fewer digits than kept: unchanged
        {0.004, -1, "", 0},       // a cut above the first digit: zero
        {12.0, 1, "1", 2},        // the trailing zero goes
    };
    for (const auto& c : cases) {
        ExactDecimal exact(c.value);
        exact.RoundToEven(c.kept);
        EXPECT_EQ(std::string(exact.digits, static_cast<std::size_t>(exact.count)), c.digits)
            << c.value << " kept " << c.kept;
        EXPECT_EQ(exact.scale, c.scale) << c.value << " kept " << c.kept;
    }
}

}  // namespace
