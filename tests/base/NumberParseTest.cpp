/*
 * Checks base::ParseNumber and base::TryParseNumber for integers and floating-point numbers under
 * various NumberStyles. Accepted texts are compared with their values, and refused ones go through
 * ParseError, which turns the exception into text so that type and message are checked together.
 * Later tests read back what base::ToString writes and run random texts through two symbol sets,
 * which must agree with each other and with strtod.
 */
#include "base/NumberParse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "base/BitCast.h"
#include "base/Exceptions.h"
#include "base/NumberFormat.h"

namespace {

using base::NumberStyles;
using base::ParseNumber;

// Gives the exception's type name and message as one text, or "no error" if the text was read. The
// parsed value is dropped. Without an explicit style the default of T applies, which differs
// between integers and floating-point types.
template <typename T>
std::string ParseError(std::string_view text, NumberStyles styles = base::DefaultNumberStyles<T>) {
    try {
        ParseNumber<T>(text, styles);
    } catch (const base::Exception& e) {
        return e.ToString();
    }
    return "no error";
}

constexpr const char* kFormatError = "System.FormatException: Input string was not in a correct format.";

TEST(NumberParse, IntegersReadAsTheRuntimeReadsThem) {
    EXPECT_EQ(ParseNumber<int>(" -123 "), -123);
    EXPECT_EQ(ParseNumber<int>("+7"), 7);
    EXPECT_EQ(ParseNumber<int>("\t0042\n"), 42);
    EXPECT_EQ(ParseNumber<int>("2147483647"), 2147483647);
    EXPECT_EQ(ParseNumber<int>("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(ParseNumber<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseNumber<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    // A minus sign is allowed for an unsigned type as long as the value is zero; "-1" is an
    // overflow, not a format error.
    EXPECT_EQ(ParseNumber<unsigned>("-0"), 0u);
    // The length is given explicitly because a view made from the literal alone would stop at the
    // first NUL.
    EXPECT_EQ(ParseNumber<int>(std::string_view("5\0\0", 3)), 5);  // trailing NULs are allowed
    // The default integer styles take no point, group separator or exponent, and no space between
    // sign and digits.
    for (const char* text : {"", " ", "1.0", "1,000", "0x10", "- 1", "1 2", "1e3", "+-1", "abc", "12a"}) {
        EXPECT_EQ(ParseError<int>(text), kFormatError) << '"' << text << '"';
    }
    // A malformed text is a format error even when its digits overflow.
    EXPECT_EQ(ParseError<int>("99999999999x"), kFormatError);
}

TEST(NumberParse, OverflowNamesTheType) {
    const std::string prefix = "System.OverflowException: Value was either too large or too small for ";
    // These texts lie just past a limit, apart from "40000". The article and the name in the
    // message depend on the type.
    EXPECT_EQ(ParseError<int>("2147483648"), prefix + "an Int32.");
    EXPECT_EQ(ParseError<int>("-2147483649"), prefix + "an Int32.");
    EXPECT_EQ(ParseError<unsigned>("-1"), prefix + "a UInt32.");
    EXPECT_EQ(ParseError<std::int64_t>("9223372036854775808"), prefix + "an Int64.");
    EXPECT_EQ(ParseError<std::uint64_t>("18446744073709551616"), prefix + "a UInt64.");
    EXPECT_EQ(ParseError<std::int16_t>("40000"), prefix + "an Int16.");
    EXPECT_EQ(ParseError<std::uint16_t>("65536"), prefix + "a UInt16.");
    EXPECT_EQ(ParseError<std::int8_t>("-129"), prefix + "a signed byte.");
    EXPECT_EQ(ParseError<std::uint8_t>("256"), prefix + "an unsigned byte.");
    // The negative range reaches one further than the positive, so 128 with a minus fits while
    // -129 does not.
    EXPECT_EQ(ParseNumber<std::int8_t>("-128"), -128);
}

TEST(NumberParse, OtherIntegerStyles) {
    // Zeros after the point leave a whole number, so they are accepted.
    EXPECT_EQ(ParseNumber<int>("1,234.00", NumberStyles::Any), 1234);
    // Parentheses stand for a minus, and so does a trailing sign under this style.
    EXPECT_EQ(ParseNumber<int>("(12)", NumberStyles::Any), -12);
    EXPECT_EQ(ParseNumber<int>("12-", NumberStyles::Any), -12);
    // The exponent is applied before the check for a whole number: 1 moves three places and gives
    // 1000.
    EXPECT_EQ(ParseNumber<int>("1e3", NumberStyles::Any), 1000);
    // The literal is split because a hex escape takes in all hex digits that follow, and "\xA45"
    // would be read as one escape.
    EXPECT_EQ(ParseNumber<int>("\xC2\xA4"
                               "5",
                               NumberStyles::Any),
              5);  // the invariant currency sign
    // Fraction digits other than zeros do not fit an integer.
    EXPECT_EQ(ParseError<int>("1.5", NumberStyles::Any),
              "System.OverflowException: Value was either too large or too small for an Int32.");
    // An opening parenthesis has to be closed.
    EXPECT_EQ(ParseError<int>("(12", NumberStyles::Any), kFormatError);
    // Hexadecimal reads the bits of the type's width.
    EXPECT_EQ(ParseNumber<int>("FF", NumberStyles::HexNumber), 255);
    EXPECT_EQ(ParseNumber<int>(" 1a ", NumberStyles::HexNumber), 26);
    EXPECT_EQ(ParseNumber<int>("FFFFFFFF", NumberStyles::HexNumber), -1);
    EXPECT_EQ(ParseNumber<std::int8_t>("FF", NumberStyles::HexNumber), -1);
    EXPECT_EQ(ParseNumber<std::uint8_t>("FF", NumberStyles::HexNumber), 255);
    EXPECT_EQ(ParseNumber<std::int64_t>("48DC0A5C9900C000", NumberStyles::HexNumber), std::int64_t{0x48DC0A5C9900C000});
    EXPECT_EQ(ParseNumber<std::int64_t>("FFFFFFFFFFFFFFFF", NumberStyles::HexNumber), -1);
    // Nine hex digits need more than 32 bits, even though the lower eight alone would read as -1.
    EXPECT_EQ(ParseError<int>("1FFFFFFFF", NumberStyles::HexNumber),
              "System.OverflowException: Value was either too large or too small for an Int32.");
    EXPECT_EQ(ParseError<int>("-1", NumberStyles::HexNumber), kFormatError);
    // The text is valid in itself; it is the combination of styles that is refused.
    EXPECT_EQ(ParseError<int>("1", NumberStyles::HexNumber | NumberStyles::AllowLeadingSign),
              "System.ArgumentException: With the AllowHexSpecifier bit set in the enum bit field, the only "
              "other valid bits that can be combined into the enum value must be a subset of those in "
              "HexNumber. (Parameter 'style')");
}

TEST(NumberParse, FloatingPointReadsAsTheRuntimeReadsIt) {
    // Unlike for integers, group separators and exponents belong to the default style here.
    EXPECT_EQ(ParseNumber<double>("1,234.5"), 1234.5);
    EXPECT_EQ(ParseNumber<double>(" -1.5e-3 "), -0.0015);
    EXPECT_EQ(ParseNumber<double>(".5"), 0.5);
    EXPECT_EQ(ParseNumber<double>("5."), 5.0);
    EXPECT_EQ(ParseNumber<double>("1E+20"), 1e20);
    EXPECT_EQ(ParseNumber<double>("0.1"), 0.1);
    EXPECT_EQ(ParseNumber<double>("0.30000000000000004"), 0.1 + 0.2);
    EXPECT_EQ(ParseNumber<float>("0.1"), 0.1f);
    EXPECT_EQ(ParseNumber<float>("3.4028235E+38"), std::numeric_limits<float>::max());
    // Too large a value gives an infinity with the text's sign, and too small a one gives zero;
    // neither is an error, in contrast to integer overflow.
    EXPECT_EQ(ParseNumber<double>("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseNumber<double>("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseNumber<float>("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ParseNumber<double>("1e-400"), 0.0);
    // The sign is checked by its bit, since -0.0 and 0.0 compare equal.
    EXPECT_TRUE(std::signbit(ParseNumber<double>("-0")));
    EXPECT_TRUE(std::signbit(ParseNumber<double>("-0.0e5")));
    EXPECT_TRUE(std::isnan(ParseNumber<double>("NaN")));
    EXPECT_TRUE(std::isnan(ParseNumber<double>(" nan ")));
    EXPECT_TRUE(std::isnan(ParseNumber<float>("-NaN")));
    EXPECT_EQ(ParseNumber<double>("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseNumber<double>("+INFINITY"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseNumber<double>("-infinity"), -std::numeric_limits<double>::infinity());
    // Halfway between two doubles decides on digits far past the seventeenth.
    EXPECT_EQ(ParseNumber<double>("9007199254740993"), 9007199254740992.0);
    EXPECT_EQ(ParseNumber<double>("9007199254740993.0000000000000000000000000000001"), 9007199254740994.0);
    // Past the 768 digits kept, only whether anything non-zero follows counts.
    const std::string zeros(800, '0');
    // The exact midpoint between 0.1 and the next double above it.
    const std::string halfAbovePointOne = "0.100000000000000012490009027033011079765856266021728515625";
    EXPECT_EQ(ParseNumber<double>(halfAbovePointOne + zeros), 0.1);  // a tie: to even
    // The final 1 stands behind more than 800 digits, yet it must break the tie upwards.
    EXPECT_EQ(ParseNumber<double>(halfAbovePointOne + zeros + "1"), std::nextafter(0.1, 1.0));
    // This text stops short of the midpoint, whose digits go on with 0009 after 1249, so the far 1
    // changes nothing.
    EXPECT_EQ(ParseNumber<double>("0.10000000000000001249" + zeros + "1"), 0.1);
    for (const char* text : {"", "1e", "e5", ".", "1.2.3", "- 1", "Inf", "1,2.3.4", "0x1p3", "1 000"}) {
        EXPECT_EQ(ParseError<double>(text), kFormatError) << '"' << text << '"';
    }
    // For floating-point types the style is refused even though "1" is a number.
    EXPECT_EQ(ParseError<double>("1", NumberStyles::HexNumber),
              "System.ArgumentException: The number style AllowHexSpecifier is not supported on floating "
              "point data types. (Parameter 'style')");
}

TEST(NumberParse, TryParseGivesZeroOnFailure) {
    // Starts at 5 so that the zero seen after the failure must have been written by the call.
    int value = 5;
    EXPECT_FALSE(base::TryParseNumber("12x", value));
    EXPECT_EQ(value, 0);
    // An overflow is reported by the return value as well, without an exception.
    EXPECT_FALSE(base::TryParseNumber("3000000000", value));
    EXPECT_TRUE(base::TryParseNumber(" 12 ", value));
    EXPECT_EQ(value, 12);
    double real = 1;
    EXPECT_FALSE(base::TryParseNumber("abc", real));
    EXPECT_EQ(real, 0.0);
    EXPECT_TRUE(base::TryParseNumber("2.5", real));
    EXPECT_EQ(real, 2.5);
}

TEST(NumberParse, ReadsBackWhatTheFormatterWrites) {
    for (const double value : {0.1, -1234.5678, 1e-300, 6.02214076e23, 5e-324, 1.7976931348623157e308}) {
        EXPECT_EQ(ParseNumber<double>(base::ToString(value)), value);
        EXPECT_EQ(ParseNumber<double>(base::ToString(value, "R")), value);
        // 16 places make 17 significant digits, enough to tell any two doubles apart.
        EXPECT_EQ(ParseNumber<double>(base::ToString(value, "E16")), value);
    }
    // "N2" writes "1,234,567.25", so this also needs the group separators to be read; the value
    // has two decimals and loses nothing.
    EXPECT_EQ(ParseNumber<double>(base::ToString(1234567.25, "N2")), 1234567.25);
}

// The common forms are read by a shorter way than the full grammar. Texts
// in another culture's symbols (',' for the point, '.' between groups) take
// the full grammar alone, so each text and its swapped twin must give the
// same value or the same error; and the value must be strtod's.
TEST(NumberParse, CommonFormsReadAsTheFullGrammarAndStrtodRead) {
    base::NumberFormatInfo swapped = base::NumberFormatInfo::Invariant();
    swapped.decimalSeparator = ",";
    swapped.groupSeparator = ".";
    const auto swap = [](std::string text) {
        // Both symbols change in one pass; replacing one after the other would turn them all into
        // the same character.
        for (char& c : text) c = c == '.' ? ',' : c == ',' ? '.' : c;
        return text;
    };
    std::mt19937_64 random(17);
    const auto pick = [&](std::initializer_list<const char*> pieces) {
        // Repeated empty pieces raise the chance that a part is left out.
        return std::string(pieces.begin()[random() % pieces.size()]);
    };
    // Gives from zero up to `most` digits, so parts can be missing and texts such as "." or "e"
    // without digits come up too.
    const auto digits = [&](int most) {
        std::string text;
        for (int n = static_cast<int>(random() % static_cast<unsigned>(most + 1)); n > 0; --n) {
            text += static_cast<char>('0' + random() % 10);
        }
        return text;
    };
    // The last choice allows neither signs nor spaces, so refusals are compared as well as values.
    const NumberStyles styleChoices[] = {base::DefaultNumberStyles<double>, NumberStyles::Float, NumberStyles::Any,
                                         NumberStyles::Number,
                                         NumberStyles::AllowDecimalPoint | NumberStyles::AllowExponent};
    int accepted = 0;
    for (int i = 0; i < 40000; ++i) {
        // Mostly well formed; every fourth has a piece put anywhere.
        const bool bad = i % 4 == 0;
        // Every tenth text may have up to 40 integer digits, more than 64 bits hold, and every
        // fiftieth an exponent of up to five digits, enough to overflow. The operands of + may be
        // evaluated in either order, so the texts for one seed can differ between compilers.
        std::string text = pick({"", "", " ", "\t "}) + pick({"", "", "-", "+"}) + pick({"", "", "0", "000"}) +
                           digits(i % 10 == 0 ? 40 : 9) + pick({"", "", "", ",123"}) + pick({"", ".", ".", "."}) +
                           digits(12) + pick({"", "", "e", "E", "e-", "E+", "e+0"}) + digits(i % 50 == 0 ? 5 : 3) +
                           pick({"", "", "", " ", "\n", std::string(1, '\0').c_str()});
        if (bad) {
            // The range includes text.size(), so the piece can also go to the very end.
            const std::size_t at = random() % (text.size() + 1);
            text.insert(at, pick({"x", "-", "+", "(", ")", ",", ".", "e", " ", "\xC2\xA4", "--",
                                  std::string(1, '\0').c_str()}));
        }
        // Trailing NULs may follow a number. swap leaves them as they are, and strtod stops at the
        // first.
        if (i % 7 == 0) text += std::string(2, '\0');
        const NumberStyles styles = styleChoices[random() % std::size(styleChoices)];
        // Both start at 1, a value that a failed read replaces by zero; the comparison below
        // therefore covers failures too.
        double common = 1;
        double full = 1;
        const bool readCommon = base::TryParseNumber(text, common, styles);
        const bool readFull = base::TryParseNumber(swap(text), full, styles, swapped);
        ASSERT_EQ(readCommon, readFull) << '"' << text << '"';
        // Comparing bits tells -0.0 from 0.0, which == would not.
        ASSERT_EQ(base::BitCast<std::uint64_t>(common), base::BitCast<std::uint64_t>(full)) << '"' << text << '"';
        float single = 1;
        float singleFull = 1;
        ASSERT_EQ(base::TryParseNumber(text, single, styles),
                  base::TryParseNumber(swap(text), singleFull, styles, swapped));
        ASSERT_EQ(base::BitCast<std::uint32_t>(single), base::BitCast<std::uint32_t>(singleFull)) << '"' << text << '"';
        if (!readCommon) continue;
        ++accepted;
        std::string plain;
        for (const char c : text) {
            // strtod reads neither group separators nor parentheses, so they are taken out first.
            if (c != ',' && c != '(' && c != ')') plain += c;
        }
        // A currency sign would stop strtod, so such a text is compared between the two symbol
        // sets alone.
        if (plain.find('\xC2') != std::string::npos) continue;
        // The sign may come from parentheses or a trailing sign, which strtod does not read.
        ASSERT_EQ(std::fabs(common), std::fabs(std::strtod(plain.c_str(), nullptr))) << '"' << text << '"';
        // strtof rounds directly to float, so a parser that read a double and then narrowed it
        // could fail here.
        ASSERT_EQ(std::fabs(single), std::fabs(std::strtof(plain.c_str(), nullptr))) << '"' << text << '"';
    }
    // The generator must mostly make numbers, or the comparison says little.
    EXPECT_GT(accepted, 15000);
}

}  // namespace
