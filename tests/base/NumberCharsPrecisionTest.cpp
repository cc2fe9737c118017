// The fixed and scientific forms to a precision are made from the shortest
// digits where that is exact and by printf elsewhere; both must give printf's
// text for every value. The values gather where rounding the shortest digits
// could go wrong: decimal midpoints and their binary neighbours, nines that
// carry into a new digit, powers of ten, the ends of the range, and many
// random numbers of every scale and of few digits.
#include "base/BitCast.h"
#include "base/NumberChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace base {
namespace {

constexpr std::chars_format kFormats[] = {std::chars_format::fixed, std::chars_format::scientific};

std::string Printf(double value, std::chars_format format, int precision) {
    std::vector<char> text(1500);
    const int length =
        std::snprintf(text.data(), text.size(), format == std::chars_format::fixed ? "%.*f" : "%.*e", precision, value);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

std::string Ours(double value, std::chars_format format, int precision) {
    std::vector<char> text(1500);
    const auto result = ToChars(text.data(), text.data() + text.size(), value, format, precision);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(text.data(), result.ptr);
}

// Checks value and its negation in both forms; false once one differs.
bool SameAsPrintf(double value, int precision) {
    for (const double v : {value, -value}) {
        for (const std::chars_format format : kFormats) {
            const std::string expected = Printf(v, format, precision);
            const std::string got = Ours(v, format, precision);
            EXPECT_EQ(got, expected) << std::hexfloat << v << " precision " << precision
                                     << (format == std::chars_format::fixed ? " fixed" : " scientific");
            if (got != expected) return false;
        }
    }
    return true;
}

double Up(double v) { return std::nextafter(v, std::numeric_limits<double>::infinity()); }
double Down(double v) { return std::nextafter(v, 0.0); }

TEST(NumberCharsPrecision, EdgeValuesAsPrintfWritesThem) {
    const double edges[] = {
        0.0,
        0.5,
        1.5,
        2.5,
        0.125,
        0.375,
        0.005,
        0.015,
        0.025,
        0.045,
        1.005,
        2.675,
        1.115,
        8.345,
        9.995,
        99.995,
        999.9995,
        0.9999999999,
        9.5,
        99.5,
        0.95,
        0.095,
        1e-5,
        1e-7,
        1e15,
        1e16,
        1e17,
        1e21,
        1e22,
        1e23,
        123456789012345678.0,
        9007199254740991.0,
        9007199254740992.0,
        9007199254740993.0,
        4503599627370495.5,
        0.1,
        0.2,
        0.3,
        1.0 / 3.0,
        2.0 / 3.0,
        3.14159265358979,
        1234.5678,
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::epsilon(),
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    for (const double edge : edges) {
        for (const double v : {edge, Up(edge), Down(edge)}) {
            for (int precision = 0; precision <= 20; ++precision) {
                if (!SameAsPrintf(v, precision)) return;
            }
        }
    }
    // Powers of ten and two, and their neighbours.
    for (int e = -30; e <= 30; ++e) {
        const double ten = std::pow(10.0, e);
        const double two = std::ldexp(1.0, e * 3);
        for (const double v : {ten, Up(ten), Down(ten), two, Up(two), Down(two)}) {
            for (const int precision : {0, 1, 2, 3, 6, 10, 14, 15, 16, 17}) {
                if (!SameAsPrintf(v, precision)) return;
            }
        }
    }
}

TEST(NumberCharsPrecision, DecimalMidpointsAndTheirNeighbours) {
    // k + 1/2 in the last place kept: the nearest double lies just off the
    // midpoint (or on it, for short binary fractions), and its neighbours on
    // either side.
    std::mt19937_64 random(2);
    for (int precision = 0; precision <= 8; ++precision) {
        const double place = std::pow(10.0, -precision);
        std::uniform_int_distribution<std::int64_t> whole(0, 100000000);
        for (int i = 0; i < 3000; ++i) {
            const double midpoint = (static_cast<double>(whole(random)) + 0.5) * place;
            for (const double v : {midpoint, Up(midpoint), Down(midpoint), Up(Up(midpoint)), Down(Down(midpoint))}) {
                if (!SameAsPrintf(v, precision)) return;
            }
        }
        // Midpoints in significant digits, for the scientific form.
        std::uniform_int_distribution<std::int64_t> significand(1, 9);
        std::uniform_int_distribution<int> scale(-20, 20);
        for (int i = 0; i < 3000; ++i) {
            std::int64_t digits = significand(random);
            for (int d = 0; d < precision; ++d) digits = digits * 10 + significand(random) % 10;
            const double midpoint = (static_cast<double>(digits * 10 + 5)) * std::pow(10.0, scale(random));
            for (const double v : {midpoint, Up(midpoint), Down(midpoint)}) {
                if (!SameAsPrintf(v, precision)) return;
            }
        }
    }
}

TEST(NumberCharsPrecision, RandomNumbersOfEveryScaleAndFewDigits) {
    std::mt19937_64 random(19);
    std::uniform_int_distribution<int> anyPrecision(0, 20);
    // Any bit pattern: every binary scale.
    for (int i = 0; i < 40000; ++i) {
        const double v = base::BitCast<double>(random() & 0x7FFFFFFFFFFFFFFFull);
        if (!std::isfinite(v)) continue;
        if (!SameAsPrintf(v, anyPrecision(random))) return;
    }
    // Coordinates and timings, the everyday values: a uniform spread.
    std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
    std::uniform_int_distribution<int> small(0, 6);
    for (int i = 0; i < 40000; ++i) {
        const double v = coordinate(random) * std::pow(10.0, -small(random));
        if (!SameAsPrintf(v, small(random))) return;
    }
    // Few decimal digits (money, settings): the shortest digits end before
    // or right at the cut.
    std::uniform_int_distribution<std::int64_t> digits(0, 99999);
    for (int i = 0; i < 40000; ++i) {
        const double v = static_cast<double>(digits(random)) * std::pow(10.0, -small(random));
        if (!SameAsPrintf(v, small(random))) return;
    }
    // Floats, as they widen to double.
    std::uniform_int_distribution<std::uint32_t> floatBits(0, 0x7F7FFFFFu);
    for (int i = 0; i < 20000; ++i) {
        const float f = base::BitCast<float>(floatBits(random));
        const int precision = anyPrecision(random);
        for (const std::chars_format format : kFormats) {
            std::vector<char> text(1500);
            const auto result = ToChars(text.data(), text.data() + text.size(), f, format, precision);
            ASSERT_EQ(std::string(text.data(), result.ptr), Printf(static_cast<double>(f), format, precision))
                << std::hexfloat << f << " precision " << precision;
        }
    }
}

// Where the shortest digits cannot tell, every digit of the value decides:
// precisions far past them, the general form (which cuts and trims on the
// rounded exponent), and the widest texts a double has.
TEST(NumberCharsPrecision, ExactDigitsAsPrintfWritesThem) {
    const auto printfText = [](double value, const char* pattern, int precision) {
        std::vector<char> text(1500);
        const int length = std::snprintf(text.data(), text.size(), pattern, precision, value);
        return std::string(text.data(), static_cast<std::size_t>(length));
    };
    const struct {
        std::chars_format format;
        const char* pattern;
    } forms[] = {{std::chars_format::fixed, "%.*f"},
                 {std::chars_format::scientific, "%.*e"},
                 {std::chars_format::general, "%.*g"}};
    const auto expectSame = [&](double value, int precision) {
        for (const auto& form : forms) {
            const std::string got = Ours(value, form.format, precision);
            const std::string expected = printfText(value, form.pattern, precision);
            EXPECT_EQ(got, expected) << std::hexfloat << value << " " << form.pattern << " " << precision;
            if (got != expected) return false;
        }
        return true;
    };
    const double specials[] = {0.0,
                               -0.0,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               1e-5,
                               1e-4,
                               9.9995e-5,
                               0.00099999,
                               999999.5,
                               1e15,
                               1e300,
                               0.5,
                               1.5,
                               2.5};
    for (const double v : specials) {
        for (const int precision : {0, 1, 2, 5, 6, 15, 16, 17, 25, 40, 330, 767, 1074, 1100}) {
            if (!expectSame(v, precision)) return;
        }
    }
    std::mt19937_64 random(23);
    std::uniform_int_distribution<int> everyday(0, 15);
    std::uniform_int_distribution<int> wide(16, 800);
    for (int i = 0; i < 20000; ++i) {
        const double v = base::BitCast<double>(random());
        if (std::isnan(v)) continue;
        if (!expectSame(v, i % 8 == 0 ? wide(random) : everyday(random))) return;
    }
}

}  // namespace
}  // namespace base
