/*
 * Checks the conversions between UTF-8 and UTF-16, the repair and validation of UTF-8, and a
 * string comparison that orders by UTF-16 units. One table of byte strings feeds decoding, length,
 * repair and validity together, so these functions must agree on where each malformed sequence
 * ends. Malformed input in either encoding is replaced by U+FFFD and is not an error.
 */
#include "base/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The strings are built from literals and so end at the first zero byte; a row with U+0000 would
// need an explicit length.
struct DecodeCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Malformed sequences become one U+FFFD per maximal subpart.
const std::vector<DecodeCase>& DecodeCases() {
    // A maximal subpart is the longest run of bytes that could still begin a valid character. F0
    // 9F 98 is such a run and gives one replacement. C0 can begin nothing, so C0 AF gives two.
    // After E0 the next byte must be at least A0, and after ED at most 9F, so E0 80 AF and ED A0
    // 80 break after their first byte and give three each.
    static const std::vector<DecodeCase> cases = {
        {"ascii", "abc", u"abc"},
        {"two three four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600"},
        {"range ends", "\x7F\xC2\x80\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\u007F\u0080\u07FF\uFFFF\U0010FFFF"},
        {"last before surrogates", "\xED\x9F\xBF", u"\uD7FF"},
        {"real replacement character", "\xEF\xBF\xBD", u"\uFFFD"},
        // The Unicode standard's own example (table 3-8).
        {"standard example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
        {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"never valid bytes", "\xF5\xFF\xFEx", u"\uFFFD\uFFFD\uFFFDx"},
        {"truncated at the end", "x\xF0\x9F\x98", u"x\uFFFD"},
        {"truncated before ascii", "\xE2\x82z", u"\uFFFDz"},
        {"lead after lead", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
        {"lone continuation", "\x80", u"\uFFFD"},
        {"empty", "", u""},
    };
    return cases;
}

TEST(Utf, DecodesAndReplacesMaximalSubparts) {
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::Utf8ToUtf16(c.utf8), c.utf16);
        // The length counts UTF-16 units, not characters: U+1F600 adds 2.
        EXPECT_EQ(base::Utf16Length(c.utf8), c.utf16.size());
        const std::string repaired = base::ToValidUtf8(c.utf8);
        // Direct repair must give the same bytes as decoding to UTF-16 and encoding again.
        EXPECT_EQ(repaired, base::Utf16ToUtf8(c.utf16));
        EXPECT_TRUE(base::IsValidUtf8(repaired));
        // Valid text is exactly the text whose repair changes nothing.
        EXPECT_EQ(base::IsValidUtf8(c.utf8), repaired == c.utf8);
    }
    EXPECT_TRUE(base::IsValidUtf8("\xEF\xBF\xBD"));
    EXPECT_FALSE(base::IsValidUtf8("\xC0\xAF"));
}

TEST(Utf, DecodeStepsThroughCodePoints) {
    const std::string text = "a\xF0\x9F\x98\x80\xE0\x80z";
    std::vector<char32_t> points;
    std::vector<std::size_t> ends;
    // DecodeUtf8 moves the index itself, and the loop relies on it advancing even on bad bytes.
    // The emoji takes it from 1 to 5; then E0 and 80 are replaced separately, ending at 6 and 7.
    for (std::size_t i = 0; i < text.size();) {
        points.push_back(base::DecodeUtf8(text, i));
        ends.push_back(i);
    }
    EXPECT_EQ(points, (std::vector<char32_t>{U'a', U'\U0001F600', 0xFFFD, 0xFFFD, U'z'}));
    EXPECT_EQ(ends, (std::vector<std::size_t>{1, 5, 6, 7, 8}));
}

TEST(Utf, EncodesAndReplacesLoneSurrogates) {
    EXPECT_EQ(base::Utf16ToUtf8(u"h\u00E9\U0001F600"), "h\xC3\xA9\xF0\x9F\x98\x80");
    // A lone surrogate unit, high or low, anywhere: one U+FFFD each.
    const std::u16string lone = {0xD83D, u'x', 0xDE00, 0xDE00, 0xD83D};
    EXPECT_EQ(base::Utf16ToUtf8(lone), "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // A low surrogate followed by a high one is not a pair, so both units are replaced.
    const std::u16string reversed = {0xDE00, 0xD83D};
    EXPECT_EQ(base::Utf16ToUtf8(reversed), "\xEF\xBF\xBD\xEF\xBF\xBD");

    std::string out;
    // AppendUtf8 also accepts values that are not characters: the surrogate D800 and 110000, one
    // past the last code point, are each written as U+FFFD.
    for (char32_t c : {U'A', char32_t{0x7FF}, char32_t{0xD800}, char32_t{0x110000}, U'\U0010FFFF'}) {
        base::AppendUtf8(out, c);
    }
    EXPECT_EQ(out, "A\xDF\xBF\xEF\xBF\xBD\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
}

TEST(Utf, RoundTripsEveryScalarValue) {
    std::string all;
    std::u16string expected;
    // Visits each value below 0x800, where encodings take one or two bytes, then one value in
    // seven. The surrogates skipped below have no UTF-8 form and would come back as U+FFFD.
    for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 7)) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        base::AppendUtf8(all, c);
        // Each character is also decoded alone, so the comparison with the whole text shows that
        // decoding does not depend on the neighbours.
        std::string one;
        base::AppendUtf8(one, c);
        expected += base::Utf8ToUtf16(one);
    }
    EXPECT_TRUE(base::IsValidUtf8(all));
    const std::u16string utf16 = base::Utf8ToUtf16(all);
    EXPECT_EQ(utf16, expected);
    EXPECT_EQ(base::Utf16Length(all), utf16.size());
    EXPECT_EQ(base::Utf16ToUtf8(utf16), all);
}

TEST(Utf, OrdinalComparisonFollowsUtf16Units) {
    EXPECT_EQ(base::CompareOrdinal("abc", "abc"), 0);
    EXPECT_LT(base::CompareOrdinal("ab", "abc"), 0);
    EXPECT_GT(base::CompareOrdinal("b", "abc"), 0);
    EXPECT_LT(base::CompareOrdinal("B", "a"), 0);  // ordinal, not culture-aware
    // U+1F600 is D83D DE00 in UTF-16, so it sorts before U+FF5E although its
    // UTF-8 bytes sort after.
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string fullwidthTilde = "\xEF\xBD\x9E";
    EXPECT_LT(base::CompareOrdinal(emoji, fullwidthTilde), 0);
    EXPECT_GT(base::CompareOrdinal(fullwidthTilde, emoji), 0);
    // Plain byte order gives the opposite answer, since F0 is above EF, so CompareOrdinal cannot
    // be replaced by std::string::compare.
    EXPECT_GT(std::string(emoji).compare(fullwidthTilde), 0);
}

}  // namespace
