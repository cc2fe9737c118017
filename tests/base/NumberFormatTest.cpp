/*
 * Checks the text that base::ToString and base::AppendNumber give for numbers under standard and
 * custom format strings. Tables pair a value and a format with the expected text, and further
 * tests cover rounding of ties, other symbols, bad specifiers and the precision limit. The later
 * tests compare by rule: shortest texts must read back to the same bits' value, precision formats
 * must match ReferenceFixed, which rounds printf's exact digits, and the direct and general ways
 * of writing the shortest text must agree.
 */
#include "base/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/BitCast.h"
#include "base/Exceptions.h"

namespace {

// The value keeps its own type up to the call, because the type decides the digits: 0.1f gives
// "0.1" as a float and "0.10000000149011612" as a double.
template <typename T>
struct Case {
    T value;
    const char* format;
    const char* expected;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

// Texts as the runtime (.NET Core 3.0 and later, invariant culture) writes them.
const Case<double> kDoubleCases[] = {
    // Shortest round-trip text; exponent form once the integer digits outnumber
    // both the shortest digits and 15, and below 1E-04.
    {0.1, "", "0.1"},
    {0.1 + 0.2, "", "0.30000000000000004"},
    {1.0 / 3, "", "0.3333333333333333"},
    {static_cast<double>(0.1f), "", "0.10000000149011612"},
    {100.0, "", "100"},
    {-60.0, "", "-60"},
    {12345.678, "", "12345.678"},
    {1e14, "", "100000000000000"},
    {1e15, "", "1E+15"},
    {12345678901234567.0, "", "12345678901234568"},
    {1e17, "", "1E+17"},
    {1e20, "", "1E+20"},
    {123456789012345680000.0, "", "1.2345678901234568E+20"},
    {0.0001, "", "0.0001"},
    {1e-5, "", "1E-05"},
    {0.0, "", "0"},
    {-0.0, "", "-0"},
    {std::numeric_limits<double>::max(), "", "1.7976931348623157E+308"},
    {std::numeric_limits<double>::denorm_min(), "", "5E-324"},
    {std::numeric_limits<double>::quiet_NaN(), "", "NaN"},
    {kInf, "", "Infinity"},
    {-kInf, "", "-Infinity"},
    {kInf, "F2", "Infinity"},
    {0.1, "R", "0.1"},
    {-0.0, "R", "-0"},
    {static_cast<double>(0.1f), "R", "0.10000000149011612"},
    {1e20, "G", "1E+20"},
    {1e20, "g", "1e+20"},
    {0.1, "G17", "0.10000000000000001"},
    {1234.5, "G3", "1.23E+03"},
    {0.000123456, "G3", "0.000123"},
    {2.5, "G0", "2.5"},
    // Fixed point: rounded on the exact binary value.
    {2.675, "F2", "2.67"},  // really 2.67499999999999982236431605997495353221893310546875
    {1.005, "F2", "1.00"},
    {0.35, "F1", "0.3"},  // really 0.34999999999999997779...
    {0.05, "F1", "0.1"},
    {1.4, "F0", "1"},
    {-0.001, "F2", "-0.00"},
    {-0.0, "F2", "-0.00"},
    {1234.5, "F", "1234.50"},
    {1e-7, "F3", "0.000"},
    {0.1, "F20", "0.10000000000000000555"},
    {1e23, "F0", "99999999999999991611392"},
    {1234567.891, "N2", "1,234,567.89"},
    {-1234.56, "N1", "-1,234.6"},
    {0.5, "N", "0.50"},
    {123.0, "N1", "123.0"},
    {1234.5678, "E", "1.234568E+003"},
    {0.0, "E2", "0.00E+000"},
    {-0.0, "E1", "-0.0E+000"},
    {12346.0, "e3", "1.235e+004"},
    {16.0, "E0", "2E+001"},
    {1e-10, "E2", "1.00E-010"},
    {0.5, "P", "50.00 %"},
    {0.1234, "P1", "12.3 %"},
    {-0.25, "P0", "-25 %"},
    {12.3456, "P0", "1,235 %"},
    // Custom formats: 15 significant digits first, then half away from zero.
    {2.675, "0.00", "2.68"},
    {9.6, "00", "10"},
    {4.2, "00", "04"},
    {2.25, "0.#", "2.3"},
    {2.0, "0.#", "2"},
    {0.5, "0%", "50%"},
    {0.123, "0%", "12%"},
    {1234567.0, "#,##0", "1,234,567"},
    {-1234.5, "#,##0.00", "-1,234.50"},
    {1234.5, "0.00E+00", "1.23E+03"},
    {0.00012, "0.0e0", "1.2e-4"},
    {1.5, "0;(0);zero", "2"},
    {-1.5, "0;(0);zero", "(2)"},
    {0.0, "0;(0);zero", "zero"},
    {0.001, "0.0;(0.0);zero", "zero"},  // rounds to zero: the zero section
    {1234567.0, "0,,", "1"},
    {0.0, "#", ""},
    {12.5, "'Value: '0.0", "Value: 12.5"},
    {5.0, "\\#0", "#5"},
    {0.5, "0.00\xE2\x80\xB0", "500.00\xE2\x80\xB0"},  // per mille
};

TEST(NumberFormat, DoublesAsTheRuntimeWritesThem) {
    for (const auto& c : kDoubleCases) {
        // EXPECT lets the loop run on, so one run reports all the rows that fail; the message
        // names the row by value and format.
        EXPECT_EQ(base::ToString(c.value, c.format), c.expected) << c.value << " \"" << c.format << "\"";
    }
}

// Exact ties (the binary value ends in a 5 just past the cut) go away from
// zero, the project's rule for precision formats.
TEST(NumberFormat, ExactBinaryTiesRoundAwayFromZero) {
    // ToChars with a precision sends this same tie to the even digit and gives "0.12", so the two
    // must not be swapped for each other.
    EXPECT_EQ(base::ToString(0.125, "F2"), "0.13");
    EXPECT_EQ(base::ToString(0.375, "F2"), "0.38");
    EXPECT_EQ(base::ToString(0.25, "F1"), "0.3");
    EXPECT_EQ(base::ToString(2.5, "F0"), "3");
    EXPECT_EQ(base::ToString(0.5, "F0"), "1");
    EXPECT_EQ(base::ToString(-2.5, "F0"), "-3");
    // Away from zero means a larger magnitude, so a negative number moves down.
    EXPECT_EQ(base::ToString(-1234.5, "N0"), "-1,235");
    EXPECT_EQ(base::ToString(0.125, "P1"), "12.5 %");
    // The tie is judged after the factor of 100: 0.0625 is 6.25 percent, which goes to 6.3.
    EXPECT_EQ(base::ToString(0.0625, "P1"), "6.3 %");
    // The tie may lie among the integer digits: 1.2345 with three places goes to 1.235.
    EXPECT_EQ(base::ToString(12345.0, "E3"), "1.235E+004");
    EXPECT_EQ(base::ToString(0.125, "E1"), "1.3E-001");
    EXPECT_EQ(base::ToString(0.125f, "F2"), "0.13");
}

// For float the plain form reaches to 7 integer digits instead of 15: 1e7f has 8 and one shortest
// digit, so it takes the exponent, while 16777216 has 8 of both and stays plain. "F10" works on
// the float's exact value, 0.10000000149..., but the custom format first cuts to 7 digits and
// fills the rest with zeros.
const Case<float> kFloatCases[] = {
    // float's own shortest text, not the double's.
    {0.1f, "", "0.1"},
    {1.1f, "", "1.1"},
    {1.0f / 3, "", "0.33333334"},
    {16777216.0f, "", "16777216"},
    {1e10f, "", "1E+10"},
    {1e7f, "", "1E+07"},
    {1234567.0f, "", "1234567"},
    {std::numeric_limits<float>::max(), "", "3.4028235E+38"},
    {std::numeric_limits<float>::denorm_min(), "", "1E-45"},
    {-0.0f, "", "-0"},
    {0.1f, "R", "0.1"},
    {0.1f, "F10", "0.1000000015"},
    {2.675f, "F2", "2.67"},  // really 2.6749999523162841796875
    // Custom formats take 7 significant digits.
    {2.675f, "0.00", "2.68"},
    {0.1f, "0.000000000", "0.100000000"},
};

TEST(NumberFormat, FloatsUseTheirOwnPrecision) {
    for (const auto& c : kFloatCases) {
        EXPECT_EQ(base::ToString(c.value, c.format), c.expected) << c.value << " \"" << c.format << "\"";
    }
}

TEST(NumberFormat, IntegersAsTheRuntimeWritesThem) {
    EXPECT_EQ(base::ToString(0), "0");
    // The magnitude of the smallest signed value does not fit its own type, so plain negation
    // before writing would overflow.
    EXPECT_EQ(base::ToString(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(base::ToString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(base::ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(base::ToString(std::int8_t{-5}), "-5");     // sbyte: a number
    EXPECT_EQ(base::ToString(std::uint8_t{200}), "200");  // byte: a number
    // The precision counts digits, not the sign: three digits and the minus make four characters.
    EXPECT_EQ(base::ToString(-5, "D3"), "-005");
    EXPECT_EQ(base::ToString(123, "d"), "123");
    // A precision of zero does not drop the digit.
    EXPECT_EQ(base::ToString(7, "D0"), "7");
    // Hexadecimal is the two's complement at the type's own width.
    EXPECT_EQ(base::ToString(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(base::ToString(std::int8_t{-1}, "X"), "FF");
    EXPECT_EQ(base::ToString(std::int16_t{-1}, "x"), "ffff");
    EXPECT_EQ(base::ToString(std::int64_t{-1}, "X16"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(base::ToString(std::int64_t{0x1234}, "X16"), "0000000000001234");
    EXPECT_EQ(base::ToString(255, "x4"), "00ff");
    // Binary 101, filled with zeros up to eight digits.
    EXPECT_EQ(base::ToString(5, "B8"), "00000101");
    EXPECT_EQ(base::ToString(1234, "N"), "1,234.00");
    EXPECT_EQ(base::ToString(1234567, "N0"), "1,234,567");
    EXPECT_EQ(base::ToString(-1234, "N0"), "-1,234");
    EXPECT_EQ(base::ToString(5, "F2"), "5.00");
    EXPECT_EQ(base::ToString(-5, "E"), "-5.000000E+000");
    EXPECT_EQ(base::ToString(1234, "E2"), "1.23E+003");
    // The precision counts significant digits here. 12345 has five integer digits, more than
    // three, so the exponent form is used: 1.2345 becomes 1.23, and 12355 below becomes 1.24.
    EXPECT_EQ(base::ToString(12345, "G3"), "1.23E+04");
    EXPECT_EQ(base::ToString(12355, "G3"), "1.24E+04");
    EXPECT_EQ(base::ToString(42, "P0"), "4,200 %");
    EXPECT_EQ(base::ToString(42, "0000"), "0042");
    EXPECT_EQ(base::ToString(1234567, "#,##0"), "1,234,567");
    EXPECT_EQ(base::ToString(5, "#,##0"), "5");
    // '#' shows no digit for a zero, so the whole text is empty.
    EXPECT_EQ(base::ToString(0, "#"), "");
    // The second section serves negative numbers and receives the magnitude; the sign has to come
    // from the section's own text.
    EXPECT_EQ(base::ToString(-5, "0;minus 0"), "minus 5");
    // A comma right before the point divides by a thousand.
    EXPECT_EQ(base::ToString(1500, "0,.0"), "1.5");
    EXPECT_EQ(base::ToString(1500, "0.0,"), "1500.0");  // a comma after the point does not scale
    EXPECT_EQ(base::ToString(5, "Qx"), "Qx");           // a letter and more: a custom format
    EXPECT_EQ(base::ToString(true), "True");
    EXPECT_EQ(base::ToString(false), "False");
}

TEST(NumberFormat, OtherSymbolsThroughAFormatDescription) {
    base::NumberFormatInfo spaces = base::NumberFormatInfo::Invariant();
    // Only the symbol written changes: in a custom format text ',' and '.' keep their meaning, as
    // "#,##0.0" shows below.
    spaces.groupSeparator = " ";
    EXPECT_EQ(base::ToString(1234567, "N0", spaces), "1 234 567");
    EXPECT_EQ(base::ToString(-1234, "n0", spaces), "-1 234");
    EXPECT_EQ(base::ToString(1234567.5, "#,##0.0", spaces), "1 234 567.5");
    base::NumberFormatInfo comma = base::NumberFormatInfo::Invariant();
    // Point and comma trade places here, so a formatter that replaced one after the other in the
    // finished text would mix them up.
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    EXPECT_EQ(base::ToString(1234.5, "N1", comma), "1.234,5");
}

TEST(NumberFormat, AppendsToTheCallersText) {
    std::string text = "fps=";
    // The number goes behind what the string already holds. 59.996 carries through both nines of
    // the fraction into the integer part and gives 60.00.
    base::AppendNumber(text, 59.996, "F2");
    text += ' ';
    base::AppendNumber(text, std::uint16_t{65535}, "X");
    EXPECT_EQ(text, "fps=60.00 FFFF");
}

TEST(NumberFormat, UnknownStandardLettersAreErrors) {
    // Control reaches ADD_FAILURE when the call returns normally. Another exception type is not
    // caught here and fails the test through the framework.
    const auto expectBadSpecifier = [](auto call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const base::FormatException& e) {
            EXPECT_STREQ(e.what(), "Format specifier was invalid.");
        }
    };
    // "D" and "X" are for integers, so floating-point values refuse them.
    expectBadSpecifier([] { base::ToString(1.5, "D2"); });
    expectBadSpecifier([] { base::ToString(1.5f, "X"); });
    expectBadSpecifier([] { base::ToString(1.5, "Q"); });
    expectBadSpecifier([] { base::ToString(5, "Q"); });
    // A letter followed by digits counts as a standard format even if the letter is unknown,
    // unlike "Qx" above, which is custom.
    expectBadSpecifier([] { base::ToString(5, "Z12"); });
}

TEST(NumberFormat, PrecisionGoesUpTo99) {
    // At the limit every standard format writes all the digits asked for.
    EXPECT_EQ(base::ToString(1.5, "F99"), "1.5" + std::string(98, '0'));
    EXPECT_EQ(base::ToString(0.5f, "E99"), "5." + std::string(99, '0') + "E-001");
    EXPECT_EQ(base::ToString(7, "D99"), std::string(98, '0') + "7");
    // Leading zeros in the precision are allowed: 099 is 99, here 97 zeros and the two digits of
    // FF.
    EXPECT_EQ(base::ToString(std::uint8_t{255}, "X099"), std::string(97, '0') + "FF");
    // Above it a short format text would ask for megabytes: an error, not a
    // custom format. A text with more after the digits stays custom.
    for (const char* format : {"F100", "E100", "e00100", "N100", "P100", "G100", "R100", "F99999999", "Q100"}) {
        SCOPED_TRACE(format);
        // The unary plus turns both lambdas into plain function pointers of one type. Without it
        // their types differ and the braces could not form a list to loop over.
        for (const auto& call :
             {+[](const char* f) { base::ToString(1.5, f); }, +[](const char* f) { base::ToString(1.5f, f); }}) {
            try {
                call(format);
                ADD_FAILURE() << "no exception";
            } catch (const base::FormatException& e) {
                EXPECT_STREQ(e.what(), "Format specifier was invalid.");
            }
        }
    }
    for (const char* format : {"D100", "X100", "B100", "F100", "C100"}) {
        SCOPED_TRACE(format);
        // The limit holds for integer formats and for the floating-point letters applied to an
        // integer.
        EXPECT_THROW(base::ToString(std::int64_t{-1}, format), base::FormatException);
    }
    // The trailing x makes this a custom format, so the 100 is text and digits to show rather than
    // a precision.
    EXPECT_NO_THROW(base::ToString(1.5, "F100x"));
}

TEST(NumberFormat, ShortestTextReadsBackToTheSameValue) {
    // A spread of bit patterns: normal, subnormal, huge and tiny values.
    std::uint64_t state = 0x9E3779B97F4A7C15;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps modulo 2^64, which gives the same sequence of patterns on
        // every run and platform.
        state = state * 6364136223846793005 + 1442695040888963407;
        double value = 0;
        static_assert(sizeof value == sizeof state);
        std::memcpy(&value, &state, sizeof value);
        if (!std::isfinite(value)) continue;
        const std::string text = base::ToString(value);
        // The two zeros compare equal here, so this check does not tell their signs apart.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        float single = 0;
        // The upper half is used because the low bits of such a generator repeat with short
        // periods.
        const auto bits = static_cast<std::uint32_t>(state >> 32);
        std::memcpy(&single, &bits, sizeof single);
        if (!std::isfinite(single)) continue;
        const std::string singleText = base::ToString(single);
        // strtof rounds once, straight to float; going through strtod would round twice and could
        // land on a neighbour.
        EXPECT_EQ(std::strtof(singleText.c_str(), nullptr), single) << singleText;
    }
}

// The precision formats against their rule applied plainly: printf writes
// every digit of a double's value when given enough places, and the format
// rounds those half away from zero ("P" after moving the point two places).
std::string ReferenceFixed(double value, char format, int places) {
    // The largest double has 309 integer digits; with the point, 1100 places and the terminating
    // zero that makes 1411 characters. No double needs more than 1074 places, so printf's text is
    // exact and has not been rounded itself.
    std::vector<char> text(1500);
    const int length = std::snprintf(text.data(), text.size(), "%.1100f", std::fabs(value));
    const std::string exact(text.data(), static_cast<std::size_t>(length));
    const std::size_t point = exact.find('.');
    const int shift = format == 'P' ? 2 : 0;
    // For "P" the first two fraction digits join the integer part. 0.0625 with one place: whole is
    // "006", digits is "0062", and the next digit, 5, raises it to "0063", later split into 6 and
    // 3.
    std::string whole = exact.substr(0, point) + exact.substr(point + 1, static_cast<std::size_t>(shift));
    std::string digits = whole + exact.substr(point + 1 + shift, static_cast<std::size_t>(places));
    // One digit decides, since the text is exact: 5 or more means at least half, and a tie goes up
    // in magnitude. The sign was taken off by fabs and comes back below.
    if (exact[point + 1 + shift + places] >= '5') {
        // Carries through trailing nines: "0999" becomes "1000". If there are nothing but nines,
        // "99" becomes "00" and gets a 1 in front.
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    // Split from the end, because the carry may have added a digit at the front.
    whole = digits.substr(0, digits.size() - static_cast<std::size_t>(places));
    // If the part is all zeros, find_first_not_of gives npos and min keeps the last zero, so "000"
    // becomes "0" and not an empty text.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    if (format != 'F') {
        // Working from the right keeps the positions still to come valid: 1234567 gets a comma at
        // 4, then at 1.
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), ",");
    }
    // signbit keeps the minus of -0.0 and of values that round to zero, such as -0.001, which
    // gives "-0.00".
    std::string result = (std::signbit(value) ? "-" : "") + whole;
    if (places > 0) result += "." + digits.substr(digits.size() - static_cast<std::size_t>(places));
    return format == 'P' ? result + " %" : result;
}

TEST(NumberFormat, PrecisionFormsMatchTheExactDigitsRoundedHalfAwayFromZero) {
    std::mt19937_64 random(5);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  2.5,
                                  0.125,
                                  -0.125,
                                  2.675,
                                  1.005,
                                  0.045,
                                  1e-20,
                                  5e-324,
                                  1e15,
                                  1e17,
                                  1.8e17,
                                  1e19,
                                  1e21,
                                  1e23,
                                  std::numeric_limits<double>::max(),
                                  9.995,
                                  99.995,
                                  0.995,
                                  -0.005,
                                  1.45,
                                  1e-7,
                                  4503599627370495.5};
    // Midpoints of every place up to 15 and their neighbours, then any scale.
    for (int places = 0; places <= 15; ++places) {
        std::uniform_int_distribution<std::int64_t> whole(0, 99999999);
        for (int i = 0; i < 200; ++i) {
            // 12 with two places gives 12.5 * 0.01 = 0.125, halfway between 0.12 and 0.13. Few
            // such midpoints exist exactly in binary; the others lie a little to one side, and the
            // exact digits decide.
            const double midpoint = (static_cast<double>(whole(random)) + 0.5) * std::pow(10.0, -places);
            values.insert(values.end(), {midpoint, std::nextafter(midpoint, 0.0), std::nextafter(midpoint, 1e300)});
        }
    }
    std::uniform_int_distribution<int> scale(-25, 25);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int i = 0; i < 6000; ++i) values.push_back(mantissa(random) * std::pow(10.0, scale(random)));
    for (int i = 0; i < 2000; ++i) {
        // Random bits cover exponents far beyond the scale used above.
        const double v = base::BitCast<double>(random());
        if (std::isfinite(v)) values.push_back(v);
    }
    std::uniform_int_distribution<int> anyPlaces(0, 20);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        // A quarter of the values get a random number of places up to 20; the others take it from
        // their index, at most 15.
        const int places = i % 4 == 0 ? anyPlaces(random) : static_cast<int>(i % 16);
        for (const char format : {'F', 'N', 'P'}) {
            const std::string specifier = format + std::to_string(places);
            const std::string expected = ReferenceFixed(v, format, places);
            ASSERT_EQ(base::ToString(v, specifier), expected) << std::hexfloat << v << " " << specifier;
            // The bound keeps the cast within float's range, outside of which the conversion is
            // undefined. The reference takes a double, and widening the float to it is exact.
            if (format == 'F' && std::fabs(v) < 1e30f) {
                const auto single = static_cast<float>(v);
                ASSERT_EQ(base::ToString(single, specifier), ReferenceFixed(single, format, places))
                    << std::hexfloat << single << " " << specifier;
            }
        }
    }
}

// The shortest text is written straight from the shortest digits; symbols
// too long for that go the general way, which must give the same text.
TEST(NumberFormat, ShortestTextIsTheSameOnBothWays) {
    // Each name is long and occurs in no number, so narrowed can put the usual symbol back without
    // touching anything else.
    base::NumberFormatInfo wide = base::NumberFormatInfo::Invariant();
    wide.decimalSeparator = "<decimal-point>";
    wide.negativeSign = "<negative-sign>";
    wide.positiveSign = "<positive-sign>";
    const auto narrowed = [](std::string text) {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"<decimal-point>", "."},
                                       {"<negative-sign>", "-"},
                                       {"<positive-sign>", "+"}}) {
            // The replacements do not contain the names they replace, so searching again from the
            // same place comes to an end.
            for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
                text.replace(at, from.size(), to);
            }
        }
        return text;
    };
    const auto expectSame = [&](auto value) {
        // These formats all ask for the shortest digits, as G0 counts as no precision.
        for (const char* format : {"", "R", "G", "g", "r", "G0"}) {
            ASSERT_EQ(base::ToString(value, format), narrowed(base::ToString(value, format, wide)))
                << std::hexfloat << value << " \"" << format << '"';
        }
    };
    std::mt19937_64 random(3);
    // Reaches past both ends of the plain form, which stops below 1E-04 and, for short digits,
    // from 1E+15 on.
    std::uniform_int_distribution<int> scale(-8, 22);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int i = 0; i < 10000; ++i) {
        const double v = base::BitCast<double>(random());
        if (std::isfinite(v)) expectSame(v);
        const double everyday = mantissa(random) * std::pow(10.0, scale(random));
        expectSame(everyday);
        // Whole numbers have no fraction to write and may need zeros after their last significant
        // digit.
        expectSame(std::round(everyday));
        expectSame(static_cast<float>(everyday));
        const float single = base::BitCast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(single)) expectSame(single);
    }
    // Values on both sides of the switch to an exponent, such as 1e-4 and 9.9999e-5, with both
    // zeros and both signs.
    for (const double v : {0.0, -0.0, 1e-4, 1e-5, 9.9999e-5, 1e14, 1e15, 1e16, 123456789012345680.0, 5e-324}) {
        expectSame(v);
        expectSame(-v);
        expectSame(static_cast<float>(v));
    }
}

}  // namespace
