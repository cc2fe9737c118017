/*
 * Checks how GUIDs are generated, printed and parsed. ToString is expected to write lower-case
 * digits in each form, while Parse also takes upper case and surrounding white space. Each bad
 * text goes through both TryParse, which returns false, and Parse, which throws.
 */
#include "base/Guid.h"

#include "base/Exceptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Guid, NewGuidsAreRandomVersion4) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const base::Guid guid = base::Guid::NewGuid();
        const std::string n = guid.ToString("N");
        ASSERT_EQ(n.size(), 32u);
        EXPECT_EQ(n.find_first_not_of("0123456789abcdef"), std::string::npos) << n;
        // In the N form, which has no hyphens, the thirteenth digit is the version.
        EXPECT_EQ(n[12], '4') << n;
        // The top two bits of this digit are the variant, binary 10, which leaves only 8, 9, a and
        // b.
        EXPECT_NE(std::string("89ab").find(n[16]), std::string::npos) << n;
        EXPECT_FALSE(guid.IsEmpty());
        seen.insert(n);
    }
    // A repeat among 200 values with 122 random bits each is too unlikely to make this test flaky.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Guid, TextForms) {
    const base::Guid guid = base::Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(guid.ToString("N"), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(guid.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(guid.ToString("d"), guid.ToString(""));
    EXPECT_EQ(guid.ToString("B"), "{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(guid.ToString("P"), "(0f8fad5b-d9cb-469f-a165-70867728950e)");
    EXPECT_EQ(guid.ToString("X"), "{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}");
    EXPECT_THROW((void)guid.ToString("Q"), base::FormatException);
    // The whole specifier must match: a valid first letter is not enough.
    EXPECT_THROW((void)guid.ToString("NN"), base::FormatException);

    const base::Guid empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.ToString("N"), std::string(32, '0'));
    EXPECT_EQ(empty, base::Guid::Parse("00000000-0000-0000-0000-000000000000"));
    EXPECT_NE(empty, guid);
}

TEST(Guid, ParsesEachFormAndRefusesTheRest) {
    const base::Guid expected = base::Guid::Parse("0f8fad5bd9cb469fa16570867728950e");
    for (const char* text : {"0f8fad5b-d9cb-469f-a165-70867728950e", "{0F8FAD5B-D9CB-469F-A165-70867728950E}",
                             "(0f8fad5b-d9cb-469f-a165-70867728950e)", "  0f8fad5bd9cb469fa16570867728950e\n"}) {
        EXPECT_EQ(base::Guid::Parse(text), expected) << text;
    }
    // Besides wrong lengths, these hold a non-hex digit, a misplaced hyphen, unlike brackets and
    // plus signs. The last has the right length of 32, so only a check of each character refuses
    // it.
    for (const char* text : {"", "0f8fad5bd9cb469fa16570867728950", "0f8fad5bd9cb469fa16570867728950e0",
                             "0f8fad5b-d9cb-469f-a165-70867728950g", "0f8fad5bd-9cb-469f-a165-70867728950e",
                             "{0f8fad5b-d9cb-469f-a165-70867728950e)", "0f8fad5b-d9cb-469f-a165+70867728950e",
                             "+f8fad5bd9cb469fa16570867728950e"}) {
        // Starts from a non-empty value to show that a failed TryParse leaves the result
        // untouched.
        base::Guid result = expected;
        EXPECT_FALSE(base::Guid::TryParse(text, result)) << text;
        EXPECT_EQ(result, expected);
        EXPECT_THROW(base::Guid::Parse(text), base::FormatException) << text;
    }
}

}  // namespace
