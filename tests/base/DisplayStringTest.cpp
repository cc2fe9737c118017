/*
 * Fixes the exact text ToDisplayString gives for numbers, flags, characters, strings and
 * enumerations, each compared with a literal.
 */
#include "base/DisplayString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

enum class Small : char { A = 65 };
enum Plain { Zero, One };

TEST(DisplayString, GivesTheRuntimesTextsOfSimpleValues) {
    using base::ToDisplayString;
    EXPECT_EQ(ToDisplayString(42), "42");
    EXPECT_EQ(ToDisplayString(std::int64_t{-9'000'000'000}), "-9000000000");
    EXPECT_EQ(ToDisplayString(std::uint8_t{200}), "200");  // a byte is a number
    EXPECT_EQ(ToDisplayString(true), "True");
    EXPECT_EQ(ToDisplayString('x'), "x");
    // One UTF-16 unit outside ASCII becomes two UTF-8 bytes.
    EXPECT_EQ(ToDisplayString(u'\u00E9'), "\xC3\xA9");
    EXPECT_EQ(ToDisplayString("text"), "text");
    EXPECT_EQ(ToDisplayString(std::string_view("view")), "view");
    EXPECT_EQ(ToDisplayString(Small::A), "65");  // enumerations are numbers, not characters
    EXPECT_EQ(ToDisplayString(One), "1");
    EXPECT_EQ(ToDisplayString(0.1), "0.1");
    // The float must be formatted at its own precision; widened to double first, it would show
    // digits such as 0.10000000149.
    EXPECT_EQ(ToDisplayString(0.1f), "0.1");
    EXPECT_EQ(ToDisplayString(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(ToDisplayString(2.5), "2.5");
    EXPECT_EQ(ToDisplayString(90.0f), "90");
    // Large magnitudes switch to an exponent with an explicit plus sign.
    EXPECT_EQ(ToDisplayString(1e20), "1E+20");
    EXPECT_EQ(ToDisplayString(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(ToDisplayString(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
