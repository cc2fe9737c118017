/*
 * Covers the lean JSON dialect on its own: a forgiving reader that turns text into std::any trees,
 * a strict-format writer, and the typed layer that fills records from such trees. The helpers Map,
 * List, As and Member unpack a tree and throw when a value has another type, so a wrong kind fails
 * the test just as a wrong value does. Reading tests come first, then writing, then round trips
 * and typed conversion. The container makers are global, and the one test that swaps them puts the
 * defaults back itself.
 */
#include "core/json/LeanJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

#include "base/DateTime.h"
#include "base/Dictionary.h"
#include "base/NumberFormat.h"
#include "core/json/JsonMakers.h"

namespace lean_json_test {

// The values leave a gap at 3, so that a number without a name can be tested; 3 is written as "3"
// and Green as "Green".
enum class Colour : int32_t { Red = 1, Green = 2, Blue = 4 };
VORNAK_ENUM_NAMES(Colour, Red, Green, Blue)

// A class marked serializable: public fields plus marked non-public ones.
struct Marked {
    int32_t x = 0;
    std::string y;
    int32_t z = 0;  // non-public, without the serialize mark
};
// The Serializable mark is what keeps the hidden z out of the written text; Plain has the same
// fields without the mark and writes all three.
VORNAK_FIELD_TABLE(Marked, VORNAK_FIELD(x), VORNAK_FIELD(y), VORNAK_HIDDEN_FIELD(z), ::base::Serializable)

// A plain value record: every field is written.
struct Plain {
    int32_t x = 0;
    std::string y;
    int32_t z = 0;
};
VORNAK_FIELD_TABLE(Plain, VORNAK_FIELD(x), VORNAK_FIELD(y), VORNAK_HIDDEN_FIELD(z))

struct Typed {
    // One field for each kind the typed layer converts, with a nested record and one field kept
    // out of JSON.
    bool flag = false;
    char16_t letter = 0;
    uint8_t small = 0;
    int32_t count = 0;
    int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string name;
    Colour colour = Colour::Red;
    base::DateTime when;
    std::vector<int32_t> list;
    std::optional<int32_t> maybe;
    Plain inner;
    // The default of 7 shows after a round trip whether the field was really left alone.
    int32_t skipped = 7;
};
VORNAK_FIELD_TABLE(Typed, VORNAK_FIELD(flag), VORNAK_FIELD(letter), VORNAK_FIELD(small), VORNAK_FIELD(count),
                   VORNAK_FIELD(big), VORNAK_FIELD(ratio), VORNAK_FIELD(precise), VORNAK_FIELD(name),
                   VORNAK_FIELD(colour), VORNAK_FIELD(when), VORNAK_FIELD(list), VORNAK_FIELD(maybe),
                   VORNAK_FIELD(inner), VORNAK_FIELD(skipped).NotSerialized())

class Versionish : public Quellix::Ostrel::IWriteJson {
public:
    // The result goes into the output as it is, so it has to be complete JSON, quotes included.
    std::string WriteJson(bool pretty) const override { return pretty ? "\"pretty\"" : "\"compact\""; }
};

}  // namespace lean_json_test

namespace Quellix::Ostrel {
namespace {

using namespace lean_json_test;

// The reference points into the map that the any holds, so the any must outlive it. That is why
// tests keep the parsed value in a named variable before taking the map or list.
const JsonObject& Map(const std::any& value) {
    const JsonObjectPtr* map = AsJsonObject(value);
    if (map == nullptr) throw std::runtime_error("not a map");
    return **map;
}
const JsonArray& List(const std::any& value) {
    const JsonArrayPtr* list = AsJsonArray(value);
    if (list == nullptr) throw std::runtime_error("not a list");
    return **list;
}
// Asks for the exact held type and converts nothing: As<int32_t> on a parsed 1 throws, because the
// reader makes int64_t. Each use thus checks the kind along with the value.
template <class T>
T As(const std::any& value) {
    const T* held = std::any_cast<T>(&value);
    if (held == nullptr) throw std::runtime_error(std::string("holds ") + value.type().name());
    return *held;
}
// A missing key throws, while a key holding null returns an empty any, so the two can't be
// confused in a test.
std::any Member(const std::any& map, const std::string& key) {
    const std::any* found = Map(map).FindPtr(key);
    if (found == nullptr) throw std::runtime_error("no member " + key);
    return *found;
}

// ---- reading ---------------------------------------------------------------

TEST(LeanJsonRead, TextsWithoutAValueGiveNone) {
    // Empty text, blanks alone (the third text is a no-break space in UTF-8), containers that
    // aren't closed, wrong separators and broken words: all give an empty result, not an
    // exception.
    for (const char* text : {"", " \t\r\n ", "\xC2\xA0", "[1,2", "[1,2  ", "[1:2]", "{\"a\" 1}", "{\"a\":1",
                             "\"abc\\u00", "[true, maybe", "nul"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LeanJson::Deserialize(std::string_view(text)).has_value());
    }
}

TEST(LeanJsonRead, AViewEndsTheTextWhereverItsBufferGoesOn) {
    // Blank runs of every length around the eight-byte steps end exactly on
    // the end of a view; the buffer behind it holds more blanks and the rest
    // of a value, which must not be read.
    for (const std::string opening : {"[", "[1", "{\"a\":", "{\"a\":1"}) {
        // Zero to 17 blanks covers runs shorter than eight, exactly eight and sixteen, and one
        // more than sixteen.
        for (size_t blanks = 0; blanks <= 17; ++blanks) {
            // With the opening "[1" and three blanks the view is five characters long, while the
            // buffer goes on with eight blanks and "2]}". A reader that skipped past the end would
            // find the 2 and a closed list.
            const std::string buffer = opening + std::string(blanks, ' ') + "        2]}";
            const std::string_view view(buffer.data(), opening.size() + blanks);
            SCOPED_TRACE(std::string(view) + "|");
            EXPECT_FALSE(LeanJson::Deserialize(view).has_value());
        }
    }
}

TEST(LeanJsonRead, ObjectMembersOfEveryKind) {
    const std::any parsed = LeanJson::Deserialize(R"({"a": 1, "b": 2.5, "c": true, "d": null, "e": "\""})");
    EXPECT_EQ(Map(parsed).Count(), 5);
    EXPECT_EQ(As<int64_t>(Member(parsed, "a")), 1);
    EXPECT_EQ(As<double>(Member(parsed, "b")), 2.5);
    EXPECT_TRUE(As<bool>(Member(parsed, "c")));
    // The null member is present, else Member would throw; it just holds no value.
    EXPECT_FALSE(Member(parsed, "d").has_value());
    EXPECT_EQ(As<std::string>(Member(parsed, "e")), "\"");
}

TEST(LeanJsonRead, TextAfterTheFirstValueIsIgnored) {
    const std::any parsed = LeanJson::Deserialize("{} x");
    EXPECT_EQ(Map(parsed).Count(), 0);
    // Reading stops after the 1, so the rest of the text is never checked.
    EXPECT_EQ(As<int64_t>(LeanJson::Deserialize("1 2 3")), 1);
}

TEST(LeanJsonRead, LenientStructure) {
    // Commas are optional and may repeat; a stray '}' in an array adds none.
    const std::any parsed = LeanJson::Deserialize("[1,,2 3,]");
    const JsonArray& list = List(parsed);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(As<int64_t>(list[2]), 3);
    const std::any strayParsed = LeanJson::Deserialize("[1},2]");
    const JsonArray& stray = List(strayParsed);
    ASSERT_EQ(stray.size(), 3u);
    // The stray brace takes a place of its own in the list: 1, an empty value, 2.
    EXPECT_FALSE(stray[1].has_value());
    // A name is read from whatever character stands first, so an unquoted
    // one loses that character (and a word as a name makes the object none);
    // a later duplicate wins.
    const std::any unquoted = LeanJson::Deserialize("{5x\":1, \"k\":1, \"k\":2}");
    EXPECT_EQ(As<int64_t>(Member(unquoted, "x")), 1);
    EXPECT_EQ(As<int64_t>(Member(unquoted, "k")), 2);
    EXPECT_FALSE(LeanJson::Deserialize("{abc:1}").has_value());
    // A word as a member value is none and the object goes on; as an element
    // it ends the array as none.
    const std::any words = LeanJson::Deserialize(R"({"a": undefined, "b": 1})");
    EXPECT_FALSE(Member(words, "a").has_value());
    EXPECT_EQ(As<int64_t>(Member(words, "b")), 1);
    // The inner array becomes none because of the word, while the outer one survives and holds
    // that none as its first element.
    EXPECT_FALSE(List(LeanJson::Deserialize("[[foo], 1]"))[0].has_value());
    // Unicode white space separates tokens as ASCII white space does.
    EXPECT_EQ(List(LeanJson::Deserialize("[1,\xE3\x80\x80"
                                         "2\xE2\x80\xA8]"))
                  .size(),
              2u);
}

// The kind matters as much as the value: a word with a point is a double even when it is
// malformed, so "1.2.3" gives 0.0 and "12abc" the integer 0.
TEST(LeanJsonRead, Numbers) {
    struct Case {
        const char* word;
        bool isDouble;
        double value;
    };
    // The limits sit on both sides of int64_t: -9223372036854775808 still fits, while
    // 9223372036854775808 is one above the maximum and becomes a double.
    const Case cases[] = {
        {"12", false, 12},
        {"-0", false, 0},
        {"007", false, 7},
        {"-9223372036854775808", false, -9223372036854775807.0 - 1},
        {"-0.5", true, -0.5},
        {"1.5e3", true, 1500},
        {"1.", true, 1},
        // Without a point, but not a 64-bit integer: read as the double it
        // stands for ("1E+20" and "1E-05" are how the writer writes doubles).
        {"1E+20", true, 1e20},
        {"1E-05", true, 1e-05},
        {"2e3", true, 2000},
        {"9223372036854775808", true, 9223372036854775808.0},
        {"-Infinity", true, -std::numeric_limits<double>::infinity()},
        // The words the writer writes for NaN and infinity read back.
        {"Infinity", true, std::numeric_limits<double>::infinity()},
        {"1E+400", true, std::numeric_limits<double>::infinity()},
        // Words that are no number at all stay 0 of their kind.
        {"12abc", false, 0},
        {"-", false, 0},
        {"1.2.3", true, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // The word stands in a list, so it is ended by the bracket and not by the end of the text.
        const std::any parsed = LeanJson::Deserialize(std::string("[") + c.word + "]");
        const std::any& number = List(parsed).at(0);
        if (c.isDouble) {
            EXPECT_EQ(As<double>(number), c.value);
        } else {
            // The table has one column of doubles for both kinds; the integers in it are all exact
            // as doubles, so the cast loses nothing.
            EXPECT_EQ(static_cast<double>(As<int64_t>(number)), c.value);
        }
    }
}

TEST(LeanJsonRead, StringEscapes) {
    // An unknown escape such as \q adds nothing to the result, neither the backslash nor the
    // letter.
    EXPECT_EQ(As<std::string>(LeanJson::Deserialize(R"("\u00e9\/\\\b\f\n\r\t\q")")), "\xC3\xA9/\\\b\f\n\r\t");
    // A pair of escaped halves is one character; a lone half is U+FFFD.
    EXPECT_EQ(As<std::string>(LeanJson::Deserialize(R"("\ud83d\ude00")")), "\xF0\x9F\x98\x80");
    EXPECT_EQ(As<std::string>(LeanJson::Deserialize(R"("a\ud800b")")),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(As<std::string>(LeanJson::Deserialize(R"("\udc00")")), "\xEF\xBF\xBD");
    // Malformed UTF-8 reads as U+FFFD, as decoding the text would give it.
    EXPECT_EQ(As<std::string>(LeanJson::Deserialize("\"a\xFF"
                                                    "b\"")),
              "a\xEF\xBF\xBD"
              "b");
    // The end of the text ends a string.
    EXPECT_EQ(As<std::string>(LeanJson::Deserialize("\"open")), "open");
    // A backslash as the last character is dropped, and what was read before it is kept.
    EXPECT_EQ(As<std::string>(LeanJson::Deserialize("\"open\\")), "open");
    // Wrong hex digits throw, even inside a list. That differs from a text that ends within the
    // digits, which gives none in TextsWithoutAValueGiveNone.
    EXPECT_THROW(LeanJson::Deserialize(R"("\uzz12")"), base::FormatException);
    EXPECT_THROW(LeanJson::Deserialize(R"(["\u12x4"])"), base::FormatException);
}

TEST(LeanJsonRead, NestingIsCapped) {
    const auto nested = [](int depth) {
        return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
    };
    // MaxDepth levels are still accepted and one more gives none for the whole text, so callers
    // get no partial tree.
    EXPECT_TRUE(LeanJson::Deserialize(nested(LeanJsonParser::MaxDepth)).has_value());
    EXPECT_FALSE(LeanJson::Deserialize(nested(LeanJsonParser::MaxDepth + 1)).has_value());
    EXPECT_FALSE(LeanJson::Deserialize(std::string(100000, '[')).has_value());
    EXPECT_FALSE(LeanJson::Deserialize(std::string(100000, '{')).has_value());
}

TEST(LeanJsonRead, StreamsAreReadWhole) {
    std::istringstream stream(R"({"a":[1,2]})");
    const std::any parsed = LeanJson::DeserializeStream(stream);
    EXPECT_EQ(List(Member(parsed, "a")).size(), 2u);
}

TEST(LeanJsonRead, ScopedMakersBuildTheContainers) {
    int objects = 0;
    int arrays = 0;
    // The lambdas refer to local counters, so the default makers have to be back in place before
    // this function returns.
    JsonMakers::ExchangeObjMaker([&](int32_t capacity) {
        ++objects;
        // The capacities are fixed starting sizes, 16 for objects and 4 for arrays, even for the
        // empty containers in this text.
        EXPECT_EQ(capacity, 16);
        return JsonMakers::DefaultObjMaker(capacity);
    });
    JsonMakers::ExchangeArrMaker([&](int32_t capacity) {
        ++arrays;
        EXPECT_EQ(capacity, 4);
        return JsonMakers::DefaultArrMaker(capacity);
    });
    LeanJson::Deserialize(R"({"a":[{}, []]})");
    JsonMakers::ExchangeObjMaker(&JsonMakers::DefaultObjMaker);
    JsonMakers::ExchangeArrMaker(&JsonMakers::DefaultArrMaker);
    // The outer object and the {} make two objects; the list under "a" and the [] make two arrays.
    EXPECT_EQ(objects, 2);
    EXPECT_EQ(arrays, 2);
}

// ---- writing ---------------------------------------------------------------

std::map<std::string, std::any> SampleMap() {
    // Holds a bool, an empty value and a text, so the writing tests meet a null inside a list. The
    // std::map around it keeps its keys sorted, which makes the exact expected texts possible.
    auto list = JsonArrayPtr::Make(JsonArray{true, std::any(), std::string("x")});
    return {{"a", int64_t{1}}, {"b", list}};
}

TEST(LeanJsonWrite, CompactHasNoWhiteSpace) {
    EXPECT_EQ(LeanJson::Serialize(SampleMap(), false), R"({"a":1,"b":[true,null,"x"]})");
}

TEST(LeanJsonWrite, PrettyIndentsByTwo) {
    EXPECT_EQ(LeanJson::Serialize(SampleMap(), true),
              "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    null,\n    \"x\"\n  ]\n}");
}

TEST(LeanJsonWrite, EmptyContainers) {
    const std::map<std::string, std::any> empty;
    const std::map<std::string, std::any> holder = {{"e", JsonObjectPtr::Make()}};
    EXPECT_EQ(LeanJson::Serialize(empty, false), "{}");
    // Pretty output breaks the line after the opening and before the closing bracket even with
    // nothing between them, hence the blank line. In a nested container the closing bracket is
    // indented to its own level.
    EXPECT_EQ(LeanJson::Serialize(empty, true), "{\n\n}");
    EXPECT_EQ(LeanJson::Serialize(std::vector<int>{}, true), "[\n\n]");
    EXPECT_EQ(LeanJson::Serialize(holder, true), "{\n  \"e\": {\n\n  }\n}");
}

TEST(LeanJsonWrite, StringRule) {
    // The accented letter becomes an escape with lower-case hex digits, while the slash stays as
    // it is.
    EXPECT_EQ(LeanJson::Serialize(std::string("\t\xC3\xA9/"), false), R"("\t\u00e9/")");
    EXPECT_EQ(LeanJson::Serialize(std::string("\"\\\b\f\n\r\x01\x7F~"), false), R"("\"\\\b\f\n\r\u0001\u007f~")");
    // Beyond the 16-bit range: two escaped halves; malformed bytes: U+FFFD.
    EXPECT_EQ(LeanJson::Serialize(std::string("\xF0\x9F\x98\x80\xFF"), false), R"("\ud83d\ude00\ufffd")");
    // Three-byte characters, up to U+D7FF, the last one before the surrogate range, followed by a
    // lead byte without its second byte.
    EXPECT_EQ(LeanJson::Serialize(std::string("\xE2\x82\xAC\xE0\xA4\x85\xED\x9F\xBF\xC3"), false),
              R"("\u20ac\u0905\ud7ff\ufffd")");
    // Two bytes of a three-byte character that breaks off count as one malformed character, not
    // two.
    EXPECT_EQ(LeanJson::Serialize(std::string("\xE2\x82"), false), R"("\ufffd")");
}

TEST(LeanJsonWrite, NumbersAndOtherKinds) {
    struct Case {
        std::string written;
        const char* expected;
    };
    const base::DateTime when(2020, 1, 2, 3, 4, 5, base::DateTimeKind::Utc);
    // Some rows show a conversion on the way out: 0.1f is widened to double first, which brings
    // out its extra digits, a TimeSpan is written as its tick count, a LayerMask of 0x21 as 33,
    // and the integer key 2 as a quoted name.
    const Case cases[] = {
        {LeanJson::Serialize(1.5, false), "1.5"},
        {LeanJson::Serialize(0.1f, false), "0.10000000149011612"},
        {LeanJson::Serialize(1e20, false), "1E+20"},
        {LeanJson::Serialize(1e-5, false), "1E-05"},
        {LeanJson::Serialize(-0.0, false), "-0"},
        {LeanJson::Serialize(std::nan(""), false), "NaN"},
        {LeanJson::Serialize(-std::numeric_limits<double>::infinity(), false), "-Infinity"},
        {LeanJson::Serialize(int64_t{-9007199254740993}, false), "-9007199254740993"},
        {LeanJson::Serialize(uint64_t{18446744073709551615u}, false), "18446744073709551615"},
        {LeanJson::Serialize(Colour::Green, false), "\"Green\""},
        {LeanJson::Serialize(static_cast<Colour>(3), false), "\"3\""},
        {LeanJson::Serialize('"', false), "\"\"\""},
        {LeanJson::Serialize(when, false), "\"2020-01-02T03:04:05.0000000Z\""},
        {LeanJson::Serialize(base::TimeSpan(12345), false), "12345"},
        {LeanJson::Serialize(std::optional<int>(), false), "null"},
        {LeanJson::Serialize(std::any(), false), "null"},
        {LeanJson::Serialize(Versionish(), true), "\"pretty\""},
        {LeanJson::Serialize(std::vector<Versionish>(1), false), "[\"compact\"]"},
        {LeanJson::Serialize(std::map<int, bool>{{2, true}}, false), "{\"2\":true}"},
        {LeanJson::Serialize(engine::LayerMask(0x21), false), "33"},
    };
    // The texts were already made while the table was built, so a failure here shows the written
    // and expected text side by side.
    for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(LeanJsonWrite, DoublesMatchTheRuntimesRoundTripFormat) {
    // The writer lays out digits itself; it must agree with base's "R".
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  0.1,
                                  1e14,
                                  1e15,
                                  123456789012345.6,
                                  1234567890123456.7,
                                  1e-4,
                                  1.5e-4,
                                  1e-5,
                                  5e-324,
                                  1.7976931348623157e308,
                                  2.2250738585072014e-308,
                                  100,
                                  1e21,
                                  0.30000000000000004,
                                  -65.613616999999977};
    // A fixed start makes each run test the same numbers. It must not be zero, because shifts and
    // exclusive-ors of zero stay zero.
    uint64_t bits = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        double d;
        // Copying the bytes reads the same 64 bits as a double, which gives numbers of every
        // magnitude; NaN and infinity are left out below.
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) values.push_back(d);
        // The shift leaves 44 bits, so this is a non-negative number below about 17.6 billion with
        // at most three decimals, the everyday kind that random bits seldom give.
        values.push_back(static_cast<double>(static_cast<int64_t>(bits >> 20)) / 1000.0);
    }
    for (const double d : values) {
        std::string expected;
        base::AppendNumber(expected, d, "R");
        // Stops at the first mismatch, as one wrong rule could otherwise report thousands of
        // failures.
        ASSERT_EQ(LeanJson::Serialize(d, false), expected) << d;
    }
}

TEST(LeanJsonWrite, RecordsByTheirMarks) {
    // The hidden z is 9 in both records, but it appears only for Plain, which lacks the
    // Serializable mark.
    EXPECT_EQ(LeanJson::Serialize(Marked{1, "t", 9}, false), R"({"x":1,"y":"t"})");
    EXPECT_EQ(LeanJson::Serialize(Plain{1, "t", 9}, false), R"({"x":1,"y":"t","z":9})");
}

TEST(LeanJsonWrite, AContainerHoldingItselfIsRefused) {
    auto loop = JsonArrayPtr::Make();
    loop->push_back(loop);
    // The list contains itself, so writing it could never finish; the writer has to notice this
    // and throw.
    EXPECT_THROW(LeanJson::Serialize(loop, false), base::InvalidOperationException);
    loop->clear();  // break the cycle so the test frees it
}

TEST(LeanJsonWrite, WritesIntoAStream) {
    std::ostringstream out;
    LeanJson::SerializeTo(out, SampleMap(), false);
    EXPECT_EQ(out.str(), R"({"a":1,"b":[true,null,"x"]})");
}

// ---- round trips and typed reading ----------------------------------------

TEST(LeanJsonRoundTrip, DoublesComeBackExactly) {
    // NaN is unequal to itself, so it can't go through the comparison in the loop and is tested
    // with isnan.
    const std::any nan = LeanJson::Deserialize(LeanJson::Serialize(std::vector<double>{std::nan("")}, false));
    EXPECT_TRUE(std::isnan(As<double>(List(nan).at(0))));
    for (const double d : {std::numeric_limits<double>::infinity(), 0.1, 1e20, 1e-5, 123456789012345680.0, -2.5e-300,
                           5e-324, 1.7976931348623157e308}) {
        SCOPED_TRACE(d);
        const std::string text = LeanJson::Serialize(std::vector<double>{d}, false);
        // Compared exactly and not within a tolerance: the written digits must lead back to the
        // very same double.
        EXPECT_EQ(As<double>(List(LeanJson::Deserialize(text)).at(0)), d);
    }
}

TEST(LeanJsonRoundTrip, ParsedTreesWriteBackTheSameValues) {
    const std::string text = R"({"s":"é\"","n":[1,-2.5,1E+20,true,null],"o":{"k":{}}})";
    const std::any first = LeanJson::Deserialize(text);
    // The trees are compared member by member, as the two texts may list their members in
    // different orders.
    const std::any second = LeanJson::Deserialize(LeanJson::Serialize(first, false));
    // Member order follows each map's buckets, which depend on insertion order.
    EXPECT_EQ(Map(second).Count(), 3);
    EXPECT_EQ(Map(Member(Member(second, "o"), "k")).Count(), 0);
    EXPECT_EQ(As<std::string>(Member(second, "s")), "é\"");
    // 1E+20 has no point but doesn't fit an int64_t, so it has to come back as a double both
    // times.
    EXPECT_EQ(As<double>(List(Member(second, "n"))[2]), 1e20);
}

TEST(LeanJsonTyped, SerializableRecordReadsBack) {
    std::istringstream written(LeanJson::Serialize(Marked{1, "t", 9}, false));
    Marked back;
    EXPECT_TRUE(LeanJson::TryDeserializeStream(written, back));
    EXPECT_EQ(back.x, 1);
    EXPECT_EQ(back.y, "t");
    // The 9 was never written, so z keeps the zero of the new record.
    EXPECT_EQ(back.z, 0);

    std::istringstream partial(R"({"x": 5, "zzz": 1})");
    // An unknown member is skipped as long as another one matches. An object of which no member
    // matches, like the next one, counts as a failed read.
    EXPECT_TRUE(LeanJson::TryDeserializeStream(partial, back));
    EXPECT_EQ(back.x, 5);
    std::istringstream none(R"({"zzz": 1})");
    EXPECT_FALSE(LeanJson::TryDeserializeStream(none, back));
}

TEST(LeanJsonTyped, EveryFieldKindConverts) {
    // Each field gets a value unlike its default, so a field that was lost in writing or reading
    // can't pass unnoticed.
    Typed typed;
    typed.flag = true;
    typed.letter = u'\u00e9';
    typed.small = 200;
    typed.count = -3;
    typed.big = int64_t{1} << 60;
    typed.ratio = 0.25f;
    typed.precise = 1e-7;
    typed.name = "n";
    typed.colour = Colour::Blue;
    typed.when = base::DateTime(2024, 1, 1, 0, 0, 0, base::DateTimeKind::Utc);
    typed.list = {1, 2, 3};
    typed.maybe = 4;
    typed.inner = Plain{1, "i", 2};
    // Differs from the default on purpose: the 99 isn't written, so the record read back must show
    // its own 7.
    typed.skipped = 99;
    const std::string text = LeanJson::Serialize(typed, false);
    EXPECT_EQ(text.find("skipped"), std::string::npos);

    std::istringstream stream(text);
    Typed back;
    ASSERT_TRUE(LeanJson::TryDeserializeStream(stream, back)) << text;
    EXPECT_TRUE(back.flag);
    EXPECT_EQ(back.letter, u'\u00e9');
    EXPECT_EQ(back.small, 200);
    EXPECT_EQ(back.count, -3);
    EXPECT_EQ(back.big, int64_t{1} << 60);
    EXPECT_EQ(back.ratio, 0.25f);
    EXPECT_EQ(back.precise, 1e-7);
    EXPECT_EQ(back.name, "n");
    EXPECT_EQ(back.colour, Colour::Blue);  // written by name, read by name
    EXPECT_EQ(back.when, typed.when);
    EXPECT_EQ(back.when.Kind(), base::DateTimeKind::Utc);
    EXPECT_EQ(back.list, typed.list);
    EXPECT_EQ(back.maybe, 4);
    EXPECT_EQ(back.inner.y, "i");
    EXPECT_EQ(back.inner.z, 2);
    EXPECT_EQ(back.skipped, 7);
}

TEST(LeanJsonTyped, ConversionTable) {
    using C = LeanJsonConvert;
    // Text becomes a bool by its spelling: "False", "0x" and the empty text are false, and "no" is
    // true like other words.
    EXPECT_FALSE(C::ConvertValue<bool>(std::string("False")));
    EXPECT_FALSE(C::ConvertValue<bool>(std::string("0x")));
    EXPECT_FALSE(C::ConvertValue<bool>(std::string()));
    EXPECT_TRUE(C::ConvertValue<bool>(std::string("no")));
    EXPECT_TRUE(C::ConvertValue<bool>(int64_t{2}));
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(C::ConvertValue<int32_t>(2.5), 2);
    EXPECT_EQ(C::ConvertValue<int32_t>(3.5), 4);
    EXPECT_EQ(C::ConvertValue<int32_t>(true), 1);
    EXPECT_EQ(C::ConvertValue<int32_t>(std::string("")), 0);
    // Blanks around the number are ignored, and the empty text above counts as zero. Other text
    // throws, as "x" does further down.
    EXPECT_EQ(C::ConvertValue<int32_t>(std::string(" 42 ")), 42);
    EXPECT_EQ(C::ConvertValue<double>(std::string("1.5E3")), 1500.0);
    EXPECT_EQ(C::ConvertValue<char16_t>(std::string("xy")), u'x');
    EXPECT_EQ(C::ConvertValue<std::string>(true), "true");
    EXPECT_EQ(C::ConvertValue<std::string>(int64_t{-5}), "-5");
    EXPECT_EQ(C::ConvertValue<std::string>(0.1), "0.1");
    EXPECT_EQ(C::ConvertValue<std::string>(std::any()), "");
    // A name matches regardless of case. A number is accepted as well, both inside a text and as
    // an integer.
    EXPECT_EQ(C::ConvertValue<Colour>(std::string("green")), Colour::Green);
    EXPECT_EQ(C::ConvertValue<Colour>(std::string("4")), Colour::Blue);
    EXPECT_EQ(C::ConvertValue<Colour>(int64_t{2}), Colour::Green);
    // The number counts seconds since the Unix epoch. A tick is 100 nanoseconds, so 1.5 seconds
    // are 15,000,000 ticks.
    EXPECT_EQ(C::ConvertValue<base::DateTime>(1.5).Ticks(), base::DateTime::UnixEpochTicks + 15'000'000);
    EXPECT_EQ(C::ConvertValue<engine::LayerMask>(int64_t{33}).value, 33);
    EXPECT_EQ(C::ConvertValue<engine::LayerMask>(std::string("33")).value, 33);  // a number in a text
    // Too large a number throws instead of being cut down to the bits that fit; 256 for a uint8_t,
    // whose maximum is 255, does the same.
    EXPECT_THROW(C::ConvertValue<engine::LayerMask>(int64_t{1} << 40), base::OverflowException);
    EXPECT_THROW(C::ConvertValue<uint8_t>(int64_t{256}), base::OverflowException);
    EXPECT_THROW(C::ConvertValue<int32_t>(std::string("x")), base::FormatException);
    EXPECT_THROW(C::ConvertValue<bool>(std::any(JsonArrayPtr::Make())), base::InvalidCastException);
    EXPECT_THROW(C::ConvertValue<base::DateTime>(true), base::InvalidCastException);
    // A number is no list or map, whatever size it names.
    EXPECT_THROW(C::ConvertValue<std::vector<int>>(int64_t{710000000000}), base::InvalidCastException);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_THROW((C::ConvertValue<HashMap<std::string, int>>(int64_t{7})), base::InvalidCastException);
    EXPECT_THROW((C::ConvertValue<std::map<std::string, int>>(std::string("x"))), base::InvalidCastException);
}

TEST(LeanJsonTyped, FieldsThatDoNotConvertKeepTheirValue) {
    // "many" is no number, 300 is too large for a uint8_t, 5 converts to the text "5", and the "x"
    // spoils the list.
    const std::any parsed = LeanJson::Deserialize(R"({"count": "many", "small": 300, "name": 5, "list": [1, "x"]})");
    Typed back;
    back.count = 11;
    back.small = 12;
    back.list = {9};
    // Still true although three of the four members fail to convert, so the result doesn't tell
    // the caller that every field was filled.
    EXPECT_TRUE(LeanJson::ReflectFields(parsed, back));
    EXPECT_EQ(back.count, 11);
    EXPECT_EQ(back.small, 12);
    EXPECT_EQ(back.name, "5");
    // The list is kept or replaced as a whole: the 1 that did convert isn't left behind in it.
    EXPECT_EQ(back.list, std::vector<int32_t>{9});
}

TEST(LeanJsonTyped, TryDeserializeByParsedKind) {
    const auto tryRead = [](const char* text, auto& obj) {
        std::istringstream stream(text);
        return LeanJson::TryDeserializeStream(stream, obj);
    };
    Plain record;
    EXPECT_TRUE(tryRead(R"({"x": 3})", record));  // a value record is filled and handed out
    EXPECT_EQ(record.x, 3);
    std::vector<int64_t> numbers;
    EXPECT_TRUE(tryRead("[1, 2]", numbers));
    EXPECT_EQ(numbers.size(), 2u);
    // A parsed list doesn't fit a record, so the read reports failure, unlike
    // DeserializeStream<Plain>, which gives a default record for a list.
    EXPECT_FALSE(tryRead("[1, 2]", record));  // cannot hold a list
    int64_t integer = 5;
    EXPECT_TRUE(tryRead("7", integer));
    EXPECT_EQ(integer, 7);
    int32_t narrow = 5;
    // At the top level the parsed type must match exactly, and a failure zeroes the target. Inside
    // a record the int32_t field count does accept such a number.
    EXPECT_FALSE(tryRead("7", narrow));  // a 64-bit integer is not an int32
    EXPECT_EQ(narrow, 0);
    HashMap<std::string, int32_t> counts;
    EXPECT_TRUE(tryRead(R"({"a": 1, "b": 2})", counts));
    EXPECT_EQ(counts["b"], 2);
    std::any anything;
    // The read succeeds with an empty value, so the return value is what tells a null from a
    // failed read.
    EXPECT_TRUE(tryRead("null", anything));
    EXPECT_FALSE(anything.has_value());
}

TEST(LeanJsonTyped, DeserializeStreamConvertsOrPassesThrough) {
    std::istringstream map(R"({"x": 2})");
    EXPECT_EQ(As<Plain>(LeanJson::DeserializeStream<Plain>(map)).x, 2);
    std::istringstream list("[1]");
    // Nothing in a list can fill the record, yet the result holds a Plain with its defaults rather
    // than being empty.
    EXPECT_EQ(As<Plain>(LeanJson::DeserializeStream<Plain>(list)).x, 0);  // a default record
    std::istringstream text("\"t\"");
    EXPECT_EQ(As<std::string>(LeanJson::DeserializeStream<std::string>(text)), "t");
    std::istringstream empty("");
    // Text without a value gives an empty any and no default record, so callers must check it
    // before casting.
    EXPECT_FALSE(LeanJson::DeserializeStream<Plain>(empty).has_value());
}

}  // namespace
}  // namespace Quellix::Ostrel
