/*
 * Checks a version type that keeps its text, a list of numeric parts and an optional tag, and how
 * those are parsed, compared, hashed, printed and stored as JSON. Missing parts count as zero, so
 * "1.2" and "1.2.0" are equal, and hashing has to follow the same rule for map lookups to work.
 * The parts and tag are derived from the text, which is the form that is written out and restored.
 * The last test picks a version out of operating system descriptions.
 */
#include "core/time/SerialVersion.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/collections/HashMap.h"
#include "core/json/LeanJson.h"

namespace Quellix::Ostrel {
namespace {

TEST(SerialVersion, Parsing) {
    struct Case {
        const char* text;
        const char* stored;
        std::vector<int32_t> parts;
        const char* tag;
    };
    // The text is trimmed at its ends only: "(1.2)" loses both parentheses, but "1.2 (45)" keeps
    // the inner one, in the text and in the tag. In 2021.3.5f1 the f separates the tag, which is
    // "1". A part that is empty, unreadable or too large for 32 bits becomes -1 and keeps its
    // place, so later parts do not shift. Text without a digit, such as "abc", still counts as
    // valid and gets the single part 1.
    const Case cases[] = {
        {"v1.2.3", "1.2.3", {1, 2, 3}, ""},
        {"1.2.3-beta", "1.2.3-beta", {1, 2, 3}, "beta"},
        {"2021.3.5f1", "2021.3.5f1", {2021, 3, 5}, "1"},
        {"1.2.x", "1.2.x", {1, 2, -1}, ""},
        {"1..2", "1..2", {1, -1, 2}, ""},
        {"(1.2)", "1.2", {1, 2}, ""},
        {"1.2 (45)", "1.2 (45", {1, 2}, "(45"},
        {"abc", "abc", {1}, ""},
        {"1.2-", "1.2", {1, 2}, ""},  // a delimiter at the end starts no tag (and is trimmed)
        {"release 7", "release 7", {7}, ""},
        {" 1,000.2", " 1,000.2", {1000, 2}, ""},  // any number style
        {"99999999999.1", "99999999999.1", {-1, 1}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SerialVersion v(c.text);
        EXPECT_EQ(v.ToString(), c.stored);
        // The length has to match before the loop indexes the parts, so a mismatch stops the test
        // here.
        ASSERT_EQ(v.Length(), static_cast<int32_t>(c.parts.size()));
        for (size_t i = 0; i < c.parts.size(); ++i) EXPECT_EQ(v[static_cast<int32_t>(i)], c.parts[i]);
        // Item accepts an index past the last part and gives 0, in line with treating missing
        // parts as zero.
        EXPECT_EQ(v.Item(v.Length()), 0);
        EXPECT_EQ(v.Tag(), c.tag);
        EXPECT_EQ(v.HasTag(), *c.tag != '\0');
        EXPECT_TRUE(v.IsValid());
    }
    // These consist only of characters that are trimmed away, so nothing is left and the version
    // is invalid, unlike "abc" above.
    for (const char* empty : {"", "vV", "()", "-+"}) {
        const SerialVersion v(empty);
        EXPECT_FALSE(v.IsValid());
        EXPECT_EQ(v.Length(), 0);
        EXPECT_EQ(v.ToString(), "");
    }
    EXPECT_EQ(SerialVersion::None().ToString(), "0");
    EXPECT_EQ(SerialVersion(std::vector<int32_t>{4, 0, 1}).ToString(), "4.0.1");
    EXPECT_FALSE(SerialVersion(std::vector<int32_t>{}).IsValid());
}

TEST(SerialVersion, ComparisonAndEquality) {
    // Parts compare as numbers: 10 is above 9, although "1.2.10" sorts before "1.2.9" as text.
    EXPECT_GT(SerialVersion("1.2.10").CompareTo(SerialVersion("1.2.9")), 0);
    // An untagged version sorts below a tagged one, the reverse of the pre-release order in
    // Semantic Versioning. Passing true to the deep forms leaves the tag out.
    EXPECT_LT(SerialVersion("1.2.3").CompareTo(SerialVersion("1.2.3-beta")), 0);
    EXPECT_LT(SerialVersion("1.2.3-alpha").CompareTo(SerialVersion("1.2.3-beta")), 0);
    EXPECT_EQ(SerialVersion("1.2.3-a").DeepCompareTo(SerialVersion("1.2.3-b"), true), 0);
    EXPECT_EQ(SerialVersion("1").CompareTo(nullptr), 1);
    EXPECT_TRUE(SerialVersion("1.2").Equals(SerialVersion("1.2.0")));
    EXPECT_FALSE(SerialVersion("1.2-x").Equals(SerialVersion("1.2")));
    EXPECT_TRUE(SerialVersion("1.2-x").DeepEquals(SerialVersion("1.2"), true));
    // An invalid version equals null, while a valid one does not and sorts above it.
    EXPECT_TRUE(SerialVersion("").Equals(nullptr));
    EXPECT_FALSE(SerialVersion("1").Equals(nullptr));
    EXPECT_TRUE(SerialVersion("1.2.3").Equals(std::string_view("1.2.3")));
    // Against a plain text the trailing zero matters, although the same text as a SerialVersion
    // would be equal.
    EXPECT_FALSE(SerialVersion("1.2.3").Equals(std::string_view("1.2.3.0")));
}

TEST(SerialVersion, EqualVersionsHashAlike) {
    EXPECT_EQ(SerialVersion("1.2").GetHashCode(), SerialVersion("1.2.0").GetHashCode());
    // Past the third part the original mixed trailing zeros in as well, so
    // that equal versions hashed apart and maps could not find them.
    EXPECT_EQ(SerialVersion("1.2").GetHashCode(), SerialVersion("1.2.0.0").GetHashCode());
    EXPECT_EQ(SerialVersion("1.2.0-x").GetHashCode(), SerialVersion("1.2-x").GetHashCode());
    // The first three parts take the hexadecimal digits at bits 24, 20 and 16. The low half stays
    // zero without further parts or a tag.
    EXPECT_EQ(SerialVersion("3.4.5").GetHashCode(), 0x03450000 | 0x0000);
    EXPECT_NE(SerialVersion("1.2.3.4").GetHashCode(), SerialVersion("1.2.3.5").GetHashCode());
    HashMap<SerialVersion, int32_t> map;
    map.Set(SerialVersion("2.0.0.0"), 7);
    EXPECT_EQ(map[SerialVersion("2")], 7);
}

TEST(SerialVersion, Texts) {
    EXPECT_EQ(SerialVersion("2021.3.5f1").ToSemverString(false), "2021.3.5f1");
    EXPECT_EQ(SerialVersion("2021.3.5f1").ToSemverString(true), "2021.3.5");
    // Missing parts are filled with zeros up to three. The argument true in the check above drops
    // the tag and its separator.
    EXPECT_EQ(SerialVersion("7").ToSemverString(false), "7.0.0");
    EXPECT_EQ(SerialVersion("v1.2.3-rc").ToString(true), "1.2.3");
    EXPECT_EQ(SerialVersion("v1.2.3-rc").ToString(), "1.2.3-rc");
    EXPECT_EQ(static_cast<std::string>(SerialVersion("v4")), "4");
    EXPECT_EQ(SerialVersion::ToText(nullptr), "");
}

TEST(SerialVersion, Json) {
    // One object takes all the reads below, so each successful read must replace what the earlier
    // one left.
    SerialVersion v;
    EXPECT_TRUE(v.ReadJson(int64_t{7}));
    EXPECT_EQ(v.ToString(), "7");
    EXPECT_EQ(v.Length(), 1);
    // A text that trims down to nothing is a failure, but an empty text is accepted as no version.
    EXPECT_FALSE(v.ReadJson(std::string("vV")));
    EXPECT_TRUE(v.ReadJson(std::string("")));
    EXPECT_TRUE(v.ReadJson(std::string("1.5")));
    EXPECT_FALSE(v.ReadJson(true));
    EXPECT_FALSE(v.ReadJson(LeanJson::Deserialize(R"({"other": "1"})")));
    EXPECT_TRUE(v.ReadJson(LeanJson::Deserialize(R"({"m_String": "v2.1"})")));
    EXPECT_EQ(v.ToString(), "2.1");
    // A null text is read successfully and clears the 2.1 held before, which leaves the version
    // invalid.
    EXPECT_TRUE(v.ReadJson(LeanJson::Deserialize(R"({"m_String": null})")));
    EXPECT_FALSE(v.IsValid());

    EXPECT_EQ(SerialVersion("1.2 \"q\"").WriteJson(true), R"("1.2 \"q\"")");
    // Through the lean reader and writer, as a field or as a value held in a map.
    EXPECT_EQ(LeanJson::Serialize(std::vector<SerialVersion>{SerialVersion("1.0")}, false), R"(["1.0"])");
    auto map = JsonObjectPtr::Make();
    map->Set("v", SerialVersion("3.1"));
    EXPECT_EQ(LeanJson::Serialize(map, false), R"({"v":"3.1"})");
    EXPECT_EQ(LeanJson::ConvertValue<SerialVersion>(std::string("5.4")).Item(1), 4);
}

TEST(SerialVersion, RestoresFromItsStoredText) {
    // The two calls must run in this order, as the second rebuilds the parts and tag from the
    // text.
    SerialVersion v("1.2.3-rc");
    v.OnBeforeSerialize();
    v.OnAfterDeserialize();
    EXPECT_EQ(v.Tag(), "rc");
    EXPECT_EQ(v.Length(), 3);
}

TEST(SerialVersion, ExtractOSVersion) {
    struct Case {
        const char* description;
        const char* text;
        std::vector<int32_t> parts;
    };
    // An Android API level is preferred to the release number, so "Android OS 9 / API-28" gives
    // 28, and for Windows the bracketed build number wins over the plain 10. Words of the system's
    // name may stay in the text without becoming parts. When no usable piece is found the result
    // is version 1, so callers get a valid version even for an empty description. The long Linux
    // number has 23 characters and is skipped for that reason.
    const Case cases[] = {
        {"Android OS 9 / API-28 (PKQ1)", "Android API-28 (PKQ1", {28}},
        {"Android OS 9 / API-28", "API-28", {28}},
        {"iOS 14.4", "14.4", {14, 4}},
        {"Mac OS X 10.15.7", "MacOSX 10.15.7", {10, 15, 7}},
        {"Windows 10  (10.0.19041) 64bit", "Windows 10.0.19041", {10, 0, 19041}},
        {"Linux 6.1 x86_64", "6.1", {6, 1}},
        {"  \t ", "1", {1}},
        {"", "1", {1}},
        {"Linux x", "1", {1}},                        // 'x' lies above "v" and never passes the character-set test
        {"Linux 1.2.3.4.5.6.7.8.9.10.11", "1", {1}},  // pieces over 20 characters are skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const SerialVersion v = SerialVersion::ExtractOSVersion(c.description);
        EXPECT_EQ(v.ToString(), c.text);
        ASSERT_EQ(v.Length(), static_cast<int32_t>(c.parts.size()));
        for (size_t i = 0; i < c.parts.size(); ++i) EXPECT_EQ(v[static_cast<int32_t>(i)], c.parts[i]);
    }
}

}  // namespace
}  // namespace Quellix::Ostrel
