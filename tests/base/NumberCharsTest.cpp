/*
 * Checks the shortest decimal digits of a double and the conversions between numbers and
 * characters. ExpectShortestAndClosest sends a value through ShortestDecimalOf and judges the
 * result with snprintf and strtod, by way of ReadsBack, Rounded and SomeDecimalOfLengthReadsBack.
 * The ToChars tests go through the Text overloads and compare with fixed texts, while the
 * FromChars test compares value, error code and length read. The last test joins the two
 * directions. Random input comes from fixed seeds.
 */
#include "base/NumberChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace base {
namespace {

// Writes the pair as text, 25 and -1 as "25e-1", and has strtod turn it back into a double. The
// comparison is exact, so a decimal that lands one double away does not count.
bool ReadsBack(std::uint64_t digits, int exponent, double d) {
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(digits), exponent);
    return std::strtod(text, nullptr) == d;
}

// printf's correctly rounded `count` significant digits of d.
ShortestDecimal Rounded(double d, int count) {
    // d has to be positive and finite: the loop below runs until it meets an 'e', which "inf" and
    // "nan" lack, and a minus sign would end up among the digits.
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, d);
    std::string digits;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    // printf's exponent belongs to the first digit, the returned one to the last. For 2.5 and
    // count 2 the text is "2.5e+00": digits 25, exponent 0 - 2 + 1 = -1.
    return {std::stoull(digits), std::atoi(p + 1) - count + 1};
}

// Whether any decimal of `count` digits reads back as d: the correctly
// rounded one or, where the interval below a power of two is the narrower,
// its neighbours.
bool SomeDecimalOfLengthReadsBack(double d, int count) {
    const ShortestDecimal r = Rounded(d, count);
    // With digits 1 the lower neighbour would be zero, which cannot read back as a positive d.
    return ReadsBack(r.digits, r.exponent, d) || ReadsBack(r.digits + 1, r.exponent, d) ||
           (r.digits > 1 && ReadsBack(r.digits - 1, r.exponent, d));
}

// Shortest, reads back, closest: checked against the C library alone, so
// that the check holds on every build.
void ExpectShortestAndClosest(double d) {
    // The ASSERT macros return from this function alone, so after a failure the caller's loop goes
    // on with its next value.
    const ShortestDecimal got = ShortestDecimalOf(d);
    // A trailing zero belongs in the exponent: 100 is digits 1, exponent 2. Left in the digits it
    // would also make the count below too large.
    ASSERT_NE(got.digits % 10, 0u) << std::hexfloat << d;
    ASSERT_TRUE(ReadsBack(got.digits, got.exponent, d)) << std::hexfloat << d;
    const int count = static_cast<int>(std::to_string(got.digits).size());
    if (count > 1) {
        // One digit less is enough to check, since a still shorter decimal padded with zeros has
        // count - 1 digits too.
        ASSERT_FALSE(SomeDecimalOfLengthReadsBack(d, count - 1)) << std::hexfloat << d;
    }
    // The rounded decimal is the closest of its length, so where it reads back the result must be
    // that very one. Where it does not, a neighbour has to serve and the checks above are the
    // whole test.
    const ShortestDecimal rounded = Rounded(d, count);
    if (ReadsBack(rounded.digits, rounded.exponent, d)) {
        ASSERT_EQ(got.digits, rounded.digits) << std::hexfloat << d;
        ASSERT_EQ(got.exponent, rounded.exponent) << std::hexfloat << d;
    }
}

TEST(ShortestDecimal, EdgesOfTheBinaryAndDecimalScales) {
    // Among these are the smallest and largest subnormal, the smallest normal and the largest
    // double. 9007199254740993 is 2^53 + 1, halfway between two doubles, and is stored as
    // 9007199254740992.
    std::vector<double> values = {5e-324,
                                  1e-323,
                                  1.5e-323,
                                  9.9e-323,
                                  2.2250738585072014e-308,
                                  2.2250738585072009e-308,
                                  1.7976931348623157e308,
                                  9007199254740992.0,
                                  9007199254740993.0,
                                  123456789012345680.0,
                                  0.1,
                                  0.3,
                                  2.5,
                                  1e23,
                                  5e22,
                                  8.41e21};
    // Every power of two a double can hold. Below 2^-1074 the neighbour is zero, which the last
    // loop drops; at 2^1023 the product 2 * d is infinity and serves as a direction.
    for (int e = -1074; e <= 1023; ++e) {
        const double d = std::ldexp(1.0, e);  // the interval below is half as wide
        values.push_back(d);
        values.push_back(std::nextafter(d, 0.0));
        values.push_back(std::nextafter(d, 2 * d));
    }
    // 1e-323 is the smallest power of ten that does not round to zero.
    for (int e = -323; e <= 308; ++e) {
        const double d = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        values.push_back(d);
        values.push_back(std::nextafter(d, 0.0));
        values.push_back(std::nextafter(d, 2 * d));
    }
    // In this range the bit pattern n stands for n * 2^-1074.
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
        if (d > 0 && std::isfinite(d)) ExpectShortestAndClosest(d);
    }
}

TEST(ShortestDecimal, RandomDoubles) {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> coordinates(0, 180);
    for (int i = 0; i < 100000; ++i) {
        // Clearing the top bit makes the number non-negative. Patterns with all exponent bits set
        // are infinities and NaNs, skipped below.
        const uint64_t bits = random() & 0x7FFFFFFFFFFFFFFFull;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (d > 0 && std::isfinite(d)) ExpectShortestAndClosest(d);
        // Random bits spread over the whole range of exponents, so few of those values have an
        // everyday size; these do.
        ExpectShortestAndClosest(coordinates(random));
    }
}

// The text ends at ptr, not at a terminating zero. EXPECT stands here because ASSERT needs a
// function that returns void.
std::string Text(double value) {
    char buffer[64];
    const auto result = ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

// Needs its own overload, as widening changes the shortest digits: 0.1f taken as a double is
// 0.10000000149011612.
std::string Text(float value) {
    char buffer[64];
    const auto result = ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

std::string Text(double value, std::chars_format format, int precision) {
    // Holds the longest text asked for here, 5e-324 with 1074 places, which takes 1076 characters.
    char buffer[1500];
    const auto result = ToChars(buffer, buffer + sizeof buffer, value, format, precision);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

// The texts std::to_chars writes (fixed on a tie in length; a whole number
// in fixed form is the exact value, beyond 2^53 more than the shortest digits).
TEST(NumberChars, ShortestFormAsTheStandardLibraryWritesIt) {
    // The shorter form wins: 0.0001 takes six characters in fixed form and five as "1e-04",
    // whereas 0.001 takes five either way and stays fixed. 1.2345678901234567e21 is such a tie
    // too, at 22 characters, and so shows the exact value.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {100.0, "100"},
        {123456.0, "123456"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {1.5e-7, "1.5e-07"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {1e23, "1e+23"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {9007199254740993.0, "9007199254740992"},
        {1152921504606846976.0, "1152921504606846976"},
        {1.2345678901234567e21, "1234567890123456774144"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;

    // 16777217 is 2^24 + 1, which a float cannot hold, and becomes 16777216. 123456792 is the
    // exact value of its float, not the shortest digits padded with a zero.
    const struct {
        float value;
        const char* text;
    } floats[] = {{0.1f, "0.1"},
                  {1e10f, "1e+10"},
                  {16777217.0f, "16777216"},
                  {123456789.0f, "123456792"},
                  {1e-45f, "1e-45"},
                  {3.4028235e38f, "3.4028235e+38"}};
    for (const auto& c : floats) EXPECT_EQ(Text(c.value), c.text) << c.text;
}

TEST(NumberChars, PrecisionFormsAreExactAndTiesGoToEven) {
    // 0.125 lies exactly between 0.12 and 0.13 and goes to the even 2; 0.375 goes to the even 8.
    EXPECT_EQ(Text(0.125, std::chars_format::fixed, 2), "0.12");
    EXPECT_EQ(Text(0.375, std::chars_format::fixed, 2), "0.38");
    EXPECT_EQ(Text(0.125, std::chars_format::scientific, 1), "1.2e-01");
    EXPECT_EQ(Text(1e23, std::chars_format::fixed, 0), "99999999999999991611392");
    EXPECT_EQ(Text(0.1, std::chars_format::scientific, 20), "1.00000000000000005551e-01");
    // "0." and 1074 places, the last of which is the final digit of the exact value.
    EXPECT_EQ(Text(5e-324, std::chars_format::fixed, 1074).size(), 1076u);
}

TEST(NumberChars, TooSmallABufferIsReported) {
    char buffer[4];
    // "0.125" and "12345" both need five characters, one more than there are.
    EXPECT_EQ(ToChars(buffer, buffer + sizeof buffer, 0.125).ec, std::errc::value_too_large);
    EXPECT_EQ(ToChars(buffer, buffer + sizeof buffer, 12345.0, std::chars_format::fixed, 0).ec,
              std::errc::value_too_large);
    // Exactly filled: printf's terminating zero has no room, the text has.
    const auto filled = ToChars(buffer, buffer + sizeof buffer, 1234.0, std::chars_format::fixed, 0);
    ASSERT_EQ(filled.ec, std::errc());
    EXPECT_EQ(std::string(buffer, filled.ptr), "1234");
}

TEST(NumberChars, ReadsAsTheStandardLibraryReads) {
    // `used` is how far ptr moves from the start. An 'e' without digits is not taken, so "1e" uses
    // one character. A result that would round to zero is out of range, as with
    // 2.4703282292062327e-324, just below half the smallest double; a zero with a huge exponent is
    // not.
    const struct {
        const char* text;
        std::errc ec;
        int used;
        double value;  // 42 where the value is left as it was
    } cases[] = {
        {"1.5", std::errc(), 3, 1.5},
        {"-0", std::errc(), 2, -0.0},
        {"1.", std::errc(), 2, 1.0},
        {".5", std::errc(), 2, 0.5},
        {"1e", std::errc(), 1, 1.0},
        {"2.5e+3x", std::errc(), 6, 2500.0},
        {"1e-310", std::errc(), 6, 1e-310},
        {"3e-324", std::errc(), 6, 5e-324},
        {"0e999999", std::errc(), 8, 0.0},
        {"inf", std::errc(), 3, std::numeric_limits<double>::infinity()},
        {"1e400", std::errc::result_out_of_range, 5, 42},
        {"-1e400", std::errc::result_out_of_range, 6, 42},
        {"1e-400", std::errc::result_out_of_range, 6, 42},
        {"2.4703282292062327e-324", std::errc::result_out_of_range, 23, 42},
        {"+1", std::errc::invalid_argument, 0, 42},
        {" 1", std::errc::invalid_argument, 0, 42},
        {"", std::errc::invalid_argument, 0, 42},
    };
    for (const auto& c : cases) {
        double value = 42;
        const auto result = FromChars(c.text, c.text + std::strlen(c.text), value);
        EXPECT_EQ(result.ec, c.ec) << c.text;
        EXPECT_EQ(result.ptr - c.text, c.used) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        // -0.0 == 0.0 holds, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
    }
    float single = 0;
    const char text[] = "0.1";
    ASSERT_EQ(FromChars(text, text + 3, single).ec, std::errc());
    EXPECT_EQ(single, 0.1f);
}

TEST(NumberChars, EveryShortestTextReadsBack) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // A NaN is unequal to itself and could not pass the comparison below.
        if (!std::isfinite(d)) continue;
        const std::string text = Text(d);
        double back = 0;
        ASSERT_EQ(FromChars(text.data(), text.data() + text.size(), back).ec, std::errc()) << text;
        ASSERT_EQ(back, d) << text;
    }
}

}  // namespace
}  // namespace base
