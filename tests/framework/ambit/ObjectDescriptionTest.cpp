/*
 * Checks the text that GetDescription gives for enum values and strings. An enum value falls back
 * step by step, from its description to its name to its number, while a string comes back as it
 * is. The two enums supply the cases, one with registered names and partial descriptions, the
 * other with neither.
 */
#include "framework/ambit/ObjectDescription.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Quellix::testing {

enum class NoFillCause : std::int32_t { Waterfall = 0, Timeout = 1, Unknown = 2 };
VORNAK_ENUM_NAMES(NoFillCause, Waterfall, Timeout, Unknown)
VORNAK_ENUM_DESCRIPTIONS(NoFillCause, {NoFillCause::Waterfall, "waterfall_exhausted"},
                         {NoFillCause::Timeout, "load_timeout"})

enum class Unnamed : std::uint8_t { First = 1 };

namespace {

using Ambit::ObjectDescription;

TEST(ObjectDescriptionTest, MembersGiveTheirDescriptionElseTheirOwnText) {
    const struct {
        NoFillCause value;
        const char* text;
    } cases[] = {
        {NoFillCause::Waterfall, "waterfall_exhausted"},
        {NoFillCause::Timeout, "load_timeout"},
        {NoFillCause::Unknown, "Unknown"},   // no description: its name
        {static_cast<NoFillCause>(7), "7"},  // not a member: its number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ObjectDescription::GetDescription(c.value), c.text);
        // The second call must match the first, whether or not an answer is kept between them.
        EXPECT_EQ(ObjectDescription::GetDescription(c.value), c.text) << "asked again";
    }
    // The underlying type is a byte, yet the text is the digit "1" and not the character with code
    // 1.
    EXPECT_EQ(ObjectDescription::GetDescription(Unnamed::First), "1");
    EXPECT_EQ(ObjectDescription::GetDescription(std::string("plain text")), "plain text");
}

}  // namespace
}  // namespace Quellix::testing
