/*
 * Runs the text, integer, rounding and parsing helpers over small tables of inputs and single
 * assertions. The tests share no state and can run in any order. They concentrate on the edges:
 * malformed tags, null and empty arguments, negative indexes, ties in rounding, and numbers too
 * large for their type.
 */
#include "core/text/Strings.h"

#include <gtest/gtest.h>

#include "core/text/Floats.h"
#include "core/text/Integers.h"
#include "core/text/Parsing.h"

namespace Quellix::Ostrel {
namespace {

TEST(Strings, RemoveHypertextTags) {
    // An opening tag is paired with the first closing tag after it, whatever the names. In
    // "<b><i>x</i></b>" the pair removed is <b> and </i>, which leaves "<i>x</b>". A tag without a
    // partner stays in the text.
    const std::pair<const char*, const char*> cases[] = {
        {"ab", "ab"},
        {"<color=\"orange\">[Qonsole]</color>", "[Qonsole]"},
        {"<b>Reached!</b>", "Reached!"},
        {"a<b>x</b>c<i>y</i>d", "axcyd"},
        {"<b><i>x</i></b>", "<i>x</b>"},  // one level only
        {"x</b>y", "x</b>y"},
        {"abc<def", "abc<def"},
        {"ab<", "ab<"},
        {"<b>open", "<b>open"},  // never closed: kept as it stands
        {"no tags", "no tags"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Strings::RemoveHypertextTags(text), expected) << text;
}

TEST(Strings, ContainsOnly) {
    struct Case {
        const char* str;
        std::optional<std::string_view> set;
        bool expected;
    };
    // Empty text passes only when the set is empty or absent; against DIGITS it fails, so a true
    // result with a real set also means there was something to test. The two bytes of a UTF-8
    // accented letter do not count as ALPHA.
    const Case cases[] = {
        {"1.2.3", Strings::DIGITS, false},
        {"1.2.3", ".0123456789", true},
        {"x64", ".0123456789v", false},
        {"", Strings::DIGITS, false},
        {"", "", true},
        {"", std::nullopt, true},
        {"a", std::nullopt, false},
        {"Ab9", Strings::ALPHANUM, true},
        {"\xC3\xA9", Strings::ALPHA, false},
        {"fF0", Strings::HEXADECIMAL, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings::ContainsOnly(c.str, c.set), c.expected) << c.str;
}

TEST(Strings, SmallHelpers) {
    EXPECT_EQ(Strings::MakeISO6391(40), "ZH-CN");
    EXPECT_EQ(Strings::MakeISO6391(3), "BY");
    EXPECT_EQ(Strings::MakeISO6391(39), "VI");
    // Numbers without a code, here 42 and -1, give an empty text instead of an exception.
    EXPECT_EQ(Strings::MakeISO6391(42), "");
    EXPECT_EQ(Strings::MakeISO6391(-1), "");
    const std::string guid = Strings::MakeGUID();
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_TRUE(Strings::ContainsOnly(guid, "0123456789abcdef"));
    EXPECT_NE(guid, Strings::MakeGUID());
    EXPECT_EQ(Strings::NullCoerce(std::string()), std::nullopt);
    EXPECT_EQ(Strings::NullCoerce(std::string("a")), "a");
    EXPECT_TRUE(Strings::IsEmpty(std::optional<std::string>()));
    EXPECT_EQ(Strings::ToInvariant(true), "True");
    EXPECT_EQ(Strings::ToInvariant(0.1), "0.1");
    EXPECT_EQ(Strings::ToInvariant(1.5f), "1.5");
    EXPECT_EQ(Strings::ToInvariant(int64_t{-42}), "-42");
    // A typed null pointer is needed to reach the pointer form, which throws instead of producing
    // an empty text.
    const int* absent = nullptr;
    EXPECT_THROW(Strings::ToInvariant(absent), base::NullReferenceException);
    EXPECT_EQ(Strings::ToBytes("\xC3\xA9", TextEncoding::UTF8NoBOM()), (std::vector<uint8_t>{0xC3, 0xA9}));
    // UTF-16 is written low byte first, so 'A' becomes 0x41 followed by 0.
    EXPECT_EQ(Strings::ToBytes("A", TextEncoding::Unicode()), (std::vector<uint8_t>{0x41, 0}));
    EXPECT_TRUE(TextEncoding::UTF8NoBOM().GetPreamble().empty());
    EXPECT_EQ(TextEncoding::UTF8().GetPreamble().size(), 3u);
}

TEST(Integers, Helpers) {
    // The C++ remainder of -1 and 5 is -1, so negative results have to be moved up into 0 to 4.
    // For -10 the remainder is already 0 and must not end up as 5.
    EXPECT_EQ(Integers::WrapIndex(-1, 5), 4);
    EXPECT_EQ(Integers::WrapIndex(7, 5), 2);
    EXPECT_EQ(Integers::WrapIndex(-10, 5), 0);
    // The value is widened to 64 bits, so there are 16 digits whatever the input, and -1 shows as
    // all F.
    EXPECT_EQ(Integers::ToHexString(-1, "0x"), "0xFFFFFFFFFFFFFFFF");
    EXPECT_EQ(Integers::ToHexString(255, ""), "00000000000000FF");
    // The tolerance is a fraction of the second argument and inclusive: 5 % of 100 is 5, so 105
    // passes and 106 does not.
    EXPECT_TRUE(Integers::IsRelatively(105, 100, 0.05f));
    EXPECT_FALSE(Integers::IsRelatively(106, 100, 0.05f));
    EXPECT_FALSE(Integers::IsRelatively(3, 0, 2.5f));
    // The lower bound belongs to the range and the upper one does not.
    EXPECT_TRUE(Integers::IsBetween(3, 3, 4));
    EXPECT_FALSE(Integers::IsBetween(4, 3, 4));
    const std::vector<int> two = {1, 2};
    const std::vector<int>* absent = nullptr;
    EXPECT_TRUE(Integers::IsIndexTo(1, &two));
    EXPECT_FALSE(Integers::IsIndexTo(2, &two));
    EXPECT_FALSE(Integers::IsIndexTo(0, absent));
    EXPECT_EQ(Integers::AtLeast(int64_t{3}, int64_t{5}), 5);
    EXPECT_EQ(Integers::AtMost(3, 1), 1);
    EXPECT_EQ(Integers::ToInt(true), 1);
    EXPECT_EQ(Integers::Cast<int32_t>(std::string("41")), 41);
    EXPECT_EQ(Integers::Cast<int32_t>(2.5), 2);  // half to even
    EXPECT_EQ(Integers::Cast<int32_t>(3.5), 4);
    // 2^40 does not fit in 32 bits; the cast throws instead of cutting off the high bits.
    EXPECT_THROW(Integers::Cast<int32_t>(int64_t{1} << 40), base::OverflowException);
    // Halves move away from zero here, unlike in Cast above: 2.5 gives 3 here and 2 there.
    EXPECT_EQ(Floats::Rounded(-2.5), -3);
    EXPECT_EQ(Floats::Rounded(2.5), 3);
    EXPECT_FLOAT_EQ(Floats::ErrorPercent(110, 100), 0.1f);
    // With a reference of zero there is nothing to divide by, and the value itself comes back.
    EXPECT_FLOAT_EQ(Floats::ErrorPercent(7, 0), 7.0f);
}

TEST(Parsing, NumberForms) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // Parentheses and a trailing minus both mean negative, and an exponent or a decimal point is
    // accepted as long as the value is whole. 2.5 is refused, not rounded, and 99999999999 is
    // refused because it exceeds 32 bits.
    const Case ints[] = {{" 42 ", true, 42},        {"(5)", true, -5}, {"5-", true, -5},  {"1,000", true, 1000},
                         {"1e3", true, 1000},       {"2.0", true, 2},  {"2.5", false, 0}, {"abc", false, 0},
                         {"99999999999", false, 0}, {"", false, 0}};
    for (const auto& c : ints) {
        // Starting from -1 shows that a failed parse still writes 0 to its output.
        int32_t value = -1;
        EXPECT_EQ(Parsing::TryParseInt32(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int64_t hex = 0;
    EXPECT_TRUE(Parsing::TryParseHex(" ff ", hex));
    EXPECT_EQ(hex, 255);
    // Sixteen digits fill all 64 bits, so this reads as -1. A seventeenth digit is refused, and so
    // is a "0x" prefix.
    EXPECT_TRUE(Parsing::TryParseHex("FFFFFFFFFFFFFFFF", hex));
    EXPECT_EQ(hex, -1);
    EXPECT_FALSE(Parsing::TryParseHex("0x10", hex));
    EXPECT_FALSE(Parsing::TryParseHex("10000000000000000", hex));
    EXPECT_EQ(Parsing::DefaultColor32, engine::Color32(255, 0, 255, 255));
}

}  // namespace
}  // namespace Quellix::Ostrel
