// The JSON package's serializer on each kind of value: numbers, texts,
// enumerations, collections, references, nodes, properties and marks.
#include "TestRecords.h"
#include "engine/json/DateText.h"
#include "engine/json/JsonConvert.h"
#include "engine/json/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace jsontest {
namespace {

using namespace engine::json;

// Feeds C++ values and JSON texts through JsonConvert and compares the exact text, member value or
// error message that comes out. Most tests are tables of input and expected result walked by one
// loop, followed by single checks for special cases. ErrorOf runs an action and returns the
// message of the JsonException it throws, or "no error" when it finishes, so a failure can be
// compared like a value; an exception of another type passes through and fails the test. The
// record types come from TestRecords.h, and the fixture resets the default settings before each
// test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const base::JsonException& e) {
        return e.Message();
    }
    return "no error";
}

class JsonValues : public ::testing::Test {
protected:
    // Defaults are shared by the whole process, so settings left behind by an earlier test would
    // change the texts expected here.
    void SetUp() override { JsonConvert::ResetDefaultSettings(); }
};

TEST_F(JsonValues, NumbersAreWrittenAsThePackageWritesThem) {
    // A whole number keeps ".0", which marks it as floating point in the text, and negative zero
    // keeps its sign. 1e14 is still written out while 1e17 has an exponent; on the small side
    // 0.0001 is plain and 1e-5 is not. The exponent has at least two digits: 1E-05, but 2.5E-300.
    const std::pair<double, const char*> doubles[] = {
        {1.0, "1.0"},
        {0.1, "0.1"},
        {-0.0, "-0.0"},
        {1e20, "1E+20"},
        {1e17, "1E+17"},
        {1e14, "100000000000000.0"},
        {1e-5, "1E-05"},
        {0.0001, "0.0001"},
        {2.5e-300, "2.5E-300"},
        {123.456, "123.456"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
    };
    for (const auto& [value, text] : doubles) EXPECT_EQ(JsonConvert::SerializeObject(value), text);
    // A float must be written with its own shortest digits: widened to double first, 0.1f would
    // come out as 0.10000000149011612. The exponent also starts earlier than for doubles, at 1e10f
    // here, while 16777216 is still plain.
    const std::pair<float, const char*> floats[] = {
        {0.1f, "0.1"}, {1.0f, "1.0"}, {1e10f, "1E+10"}, {16777216.0f, "16777216.0"}, {3.4028235e38f, "3.4028235E+38"},
    };
    for (const auto& [value, text] : floats) EXPECT_EQ(JsonConvert::SerializeObject(value), text);
    // The 64-bit limits must not pass through a double, which would round the unsigned maximum up
    // to 18446744073709551616.
    EXPECT_EQ(JsonConvert::SerializeObject(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(JsonConvert::SerializeObject(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // std::int8_t is a character type in C++, so this pins that it is written as a number and not
    // as a character.
    EXPECT_EQ(JsonConvert::SerializeObject(std::int8_t{-5}), "-5");
    EXPECT_EQ(JsonConvert::SerializeObject(true), "true");
}

TEST_F(JsonValues, NumbersAreReadWithThePackagesConversions) {
    struct Case {
        // An object whose first member is the one under test, with no space before the name or its
        // colon, because the loop cuts the name out by position.
        const char* json;
        const char* result;  // the member written back, or the error
    };
    // The same JSON value can pass for one width and fail for another: true is an error for i32
    // and 1 for i64, and 1.5 is refused by i32 while i64 rounds 2.5 to 2 and 3.5 to 4. Even 1.0 is
    // refused for i32. A double too big for a float becomes infinity, which is written as a quoted
    // text. Enumeration members are written back as numbers, so "turbo" returns as 7.
    const Case cases[] = {
        // 32-bit and narrower typed reads: no fractions, texts of integers.
        {R"({"i32":"12"})", R"("i32":12)"},
        {R"({"i32":" -7 "})", R"("i32":-7)"},
        {R"({"i32":1.5})", "Input string '1.5' is not a valid integer. Path 'i32'."},
        {R"({"i32":1.0})", "Input string '1.0' is not a valid integer. Path 'i32'."},
        {R"({"i32":2147483648})", "JSON integer 2147483648 is too large or small for an Int32. Path 'i32'."},
        {R"({"i32":"1x"})", "Could not convert string to integer: 1x. Path 'i32'."},
        {R"({"i32":true})", "Unexpected character encountered while parsing value: t. Path 'i32'."},
        {R"({"u8":300})", "Error converting value 300 to type 'System.Byte'. Path 'u8'."},
        {R"({"i16":-32768})", R"("i16":-32768)"},
        // Converted widths: fractions round half to even, booleans count.
        {R"({"i64":2.5})", R"("i64":2)"},
        {R"({"i64":3.5})", R"("i64":4)"},
        {R"({"i64":-2.5})", R"("i64":-2)"},
        {R"({"i64":true})", R"("i64":1)"},
        {R"({"i64":"-9223372036854775808"})", R"("i64":-9223372036854775808)"},
        {R"({"i64":1E+20})", "Error converting value 1E+20 to type 'System.Int64'. Path 'i64'."},
        {R"({"u64":18446744073709551615})", R"("u64":18446744073709551615)"},
        {R"({"u32":-1})", "Error converting value -1 to type 'System.UInt32'. Path 'u32'."},
        {R"({"i8":"x"})", "Error converting value \"x\" to type 'System.SByte'. Path 'i8'."},
        {R"({"u16":[1]})",
         "Cannot deserialize the current JSON array (e.g. [1,2,3]) into type 'System.UInt16' because the type "
         "requires a JSON primitive value (e.g. string, number, boolean, null) to deserialize correctly. Path 'u16'."},
        // Floating point from integers and texts.
        {R"({"d":3})", R"("d":3.0)"},
        {R"({"d":"1,000.5"})", R"("d":1000.5)"},
        {R"({"d":"abc"})", "Could not convert string to double: abc. Path 'd'."},
        {R"({"f":0.1})", R"("f":0.1)"},
        {R"({"f":1e300})", R"("f":"Infinity")"},
        // Booleans and texts.
        {R"({"flag":1})", R"("flag":true)"},
        {R"({"flag":" TRUE "})", R"("flag":true)"},
        {R"({"flag":"yes"})", "Could not convert string to boolean: yes. Path 'flag'."},
        {R"({"text":12})", R"("text":"12")"},
        {R"({"text":false})", R"("text":"false")"},
        {R"({"text":{}})", "Unexpected character encountered while parsing value: {. Path 'text'."},
        // Enumerations: names in any case, numbers, numeric texts.
        {R"({"mode":"turbo"})", R"("mode":7)"},
        {R"({"mode":"3"})", R"("mode":3)"},
        {R"({"mode":1.5})", "Error converting value 1.5 to type 'Mode'. Path 'mode'."},
        {R"({"unnamed":"B"})", "Error converting value \"B\" to type 'System.Enum'. Path 'unnamed'."},
        {R"({"unnamed":256})", "Error converting value 256 to type 'System.Enum'. Path 'unnamed'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string result;
        try {
            // The case names one member, but the whole record is read and written back, so the
            // result has to be cut out of the longer text.
            const auto values = JsonConvert::DeserializeObject<Values>(c.json);
            const std::string written = JsonConvert::SerializeObject(values);
            // The colon's index serves as the length, which keeps both quotes and the colon: in
            // {"i32":"12"} the colon is at 6, and six characters from index 1 give "i32": with its
            // quotes. Searching for this form cannot stop at a longer name that merely contains
            // it.
            const std::string name = std::string(c.json).substr(1, std::string(c.json).find(':'));
            const auto at = written.find(name);
            // The value ends at the next comma or brace, so an expected value must contain
            // neither. If the member is absent, substr throws std::out_of_range, which the catch
            // below does not take, and the test fails.
            result = written.substr(at, written.find_first_of(",}", at) - at);
        } catch (const base::JsonException& e) {
            // Conversion errors end with the path alone, without line and position, so the
            // expected messages in the table do too.
            result = e.Message();
        }
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(JsonValues, TextsAreEscapedAsThePackageEscapesThem) {
    const std::string text = "q\"b\\s/t\tn\nc\x01\x7f\xC3\xA9\xE2\x80\xA8\xC2\x85";
    // The expected text is joined from pieces because a raw literal does not process \x escapes;
    // the middle piece supplies the unescaped bytes.
    EXPECT_EQ(JsonConvert::SerializeObject(text), R"("q\"b\\s/t\tn\nc\u0001)"
                                                  "\x7f\xC3\xA9"
                                                  R"(\u2028\u0085")");
    // Malformed UTF-8 is written as U+FFFD.
    EXPECT_EQ(JsonConvert::SerializeObject(std::string("a\xFF"
                                                       "b")),
              "\"a\xEF\xBF\xBD"
              "b\"");
    EXPECT_EQ(JsonConvert::DeserializeObject<std::string>(R"("\u00e9\ud83d\ude00")"), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST_F(JsonValues, CollectionsAndReferences) {
    Containers value;
    value.maybe = 3;
    value.owned = std::make_unique<RewardData>(RewardData{1, 2});
    value.list = {1, 2};
    value.pair = {0.5f, 2.0f};
    // Entered as b, a and written as a, b: this map is ordered by key. The dict below is filled z,
    // y and keeps that order in the text, so the two must not be swapped for each other.
    value.sorted = {{"b", 2}, {"a", 1}};
    value.dict.Set("z", RewardData{9, 0});
    value.dict.Set("y", RewardData{8, 0});
    value.byMode.Set(Mode::Turbo, 1);
    // A key whose number has no enumerator is written as the number, "5", while Turbo is written
    // by name. As a member value the same enumeration is written as a number.
    value.byMode.Set(static_cast<Mode>(5), 2);
    value.byNumber = {{-1, "m"}, {2, "p"}};
    value.raw = ParseNode(R"({"k":[true,null,1.5]})");
    JsonSerializerSettings s;
    // Ignoring nulls does not reach into a raw node, whose null stays in the array, and an empty
    // list is not a null: rewards is still written as [].
    s.nullValueHandling = NullValueHandling::Ignore;
    const std::string text = JsonConvert::SerializeObject(value, s);
    EXPECT_EQ(text, R"({"maybe":3,"owned":{"fuds":1,"randomGenes":2},"list":[1,2],"rewards":[],"pair":[0.5,2.0],)"
                    R"("sorted":{"a":1,"b":2},"dict":{"z":{"fuds":9,"randomGenes":0},"y":{"fuds":8,"randomGenes":0}},)"
                    R"("byMode":{"Turbo":1,"5":2},"byNumber":{"-1":"m","2":"p"},"raw":{"k":[true,null,1.5]}})");
    // Writing the copy again and comparing texts covers the written members in one step, including
    // the order of the dictionaries.
    const auto back = JsonConvert::DeserializeObject<Containers>(text);
    EXPECT_EQ(JsonConvert::SerializeObject(back, s), text);
    // Looks entries up by key, since equal text alone would not show that the rebuilt dictionaries
    // can be searched.
    EXPECT_EQ(back.dict.Find("y")->fuds, 8);
    EXPECT_EQ(*back.byMode.Find(Mode::Turbo), 1);

    // Fixed arrays take the first elements and reset the rest.
    Containers fixed;
    // Starts from sevens so that an element left untouched would show: reading [1] must give {1,
    // 0}, not {1, 7}.
    fixed.pair = {7, 7};
    JsonConvert::PopulateObject(R"({"pair":[1]})", fixed);
    EXPECT_EQ(fixed.pair, (std::array<float, 2>{1, 0}));
    // The third element is dropped without an error.
    JsonConvert::PopulateObject(R"({"pair":[1,2,3]})", fixed);
    EXPECT_EQ(fixed.pair, (std::array<float, 2>{1, 2}));

    // Shapes that do not fit.
    EXPECT_EQ(ErrorOf([] { JsonConvert::DeserializeObject<Containers>(R"({"list":{}})"); }),
              "Cannot deserialize the current JSON object (e.g. {\"name\":\"value\"}) into type "
              "'System.Collections.Generic.List`1[System.Int32]' because the type requires a JSON array (e.g. [1,2,3]) "
              "to deserialize correctly. Path 'list'.");
    // For an owning pointer the error names the record it points to.
    EXPECT_EQ(ErrorOf([] { JsonConvert::DeserializeObject<Containers>(R"({"owned":[1]})"); }),
              "Cannot deserialize the current JSON array (e.g. [1,2,3]) into type 'RewardData' because the type "
              "requires a JSON object (e.g. {\"name\":\"value\"}) to deserialize correctly. Path 'owned'.");
    // The path is built up from the outside in: member, index, inner member.
    EXPECT_EQ(ErrorOf([] { JsonConvert::DeserializeObject<Containers>(R"({"rewards":[{"fuds":"x"}]})"); }),
              "Could not convert string to integer: x. Path 'rewards[0].fuds'.");
    // The failing key is part of the path, although it could not be converted.
    EXPECT_EQ(ErrorOf([] { JsonConvert::DeserializeObject<Containers>(R"({"byNumber":{"one":"x"}})"); }),
              "Could not convert string 'one' to dictionary key type 'System.Int32'. Create a TypeConverter to "
              "convert from the string to the key type object. Path 'byNumber.one'.");
    // A null has no place in a list of plain integers, and the index in the path counts from zero,
    // so the second element is [1].
    EXPECT_EQ(ErrorOf([] { JsonConvert::DeserializeObject<Containers>(R"({"list":[1,null]})"); }),
              "Error converting value {null} to type 'System.Int32'. Path 'list[1]'.");
}

TEST_F(JsonValues, PropertiesNamesAndMarks) {
    Reply reply;
    reply.SetValue(5);
    reply.token = "t";
    // Token is written under the name access_token, and the properties Value and Count follow it.
    EXPECT_EQ(JsonConvert::SerializeObject(reply), R"({"access_token":"t","Value":5,"Count":42})");
    // Names are matched without regard to case, so "value" and "ACCESS_TOKEN" find their members.
    // The text also holds a Count, which must not make the read fail.
    const auto read = JsonConvert::DeserializeObject<Reply>(R"({"value":6,"ACCESS_TOKEN":"u","Count":1})");
    EXPECT_EQ(read.Value(), 6);
    EXPECT_EQ(read.token, "u");
    // Members of the base record come before those of the derived one.
    EXPECT_EQ(JsonConvert::SerializeObject(DerivedRecord{{1}, 2}), R"({"a":1,"b":2})");
    // The three members missing from this text are the ones that the read below must leave alone.
    EXPECT_EQ(JsonConvert::SerializeObject(Marked{}), R"({"visible":1,"named":6,"Kept":4})");
    // The text gives each member ten times its default, so the value afterwards tells whether it
    // was read: Kept goes from 4 to 40, while Hidden stays 5, skipped 2 and packageIgnores 3.
    const auto marked = JsonConvert::DeserializeObject<Marked>(
        R"({"visible":10,"named":60,"Kept":40,"_hidden":50,"skipped":20,"packageIgnores":30})");
    EXPECT_EQ(marked.visible, 10);
    EXPECT_EQ(marked.Named(), 60);
    EXPECT_EQ(marked.Kept(), 40);
    EXPECT_EQ(marked.Hidden(), 5);
    EXPECT_EQ(marked.skipped, 2);
    EXPECT_EQ(marked.packageIgnores, 3);
    // An exact name wins over one that differs in case.
    const auto cased = JsonConvert::DeserializeObject<Cased>(R"({"Value":1,"value":2})");
    // Matching without regard to case alone could send both values to the same member and leave
    // the other at its default.
    EXPECT_EQ(cased.Value, 1);
    EXPECT_EQ(cased.value, 2);
    // With no exact match for "A", the name that differs in case is taken.
    EXPECT_EQ(JsonConvert::DeserializeObject<BaseRecord>(R"({"A":1})").a, 1);
}

TEST_F(JsonValues, DatesAreIsoTextAfterTheTimeZoneHandling) {
    using base::DateTime;
    using base::DateTimeKind;
    // The same clock reading as the next value, but marked as UTC, so differences in the table
    // come from the kind and the handling.
    const DateTime utc(2020, 1, 2, 3, 4, 5, DateTimeKind::Utc);
    const DateTime unspecified(2020, 1, 2, 3, 4, 5);
    struct Case {
        DateTime value;
        DateTimeZoneHandling handling;
        const char* text;
    };
    // A tick is 100 nanoseconds, so 1234500 ticks are 0.12345 seconds, and trailing zeros of the
    // fraction are dropped. Utc handling adds Z to an unspecified time without moving the clock,
    // but converts a local time; Unspecified handling drops the Z and keeps the clock. The local
    // case starts from UTC, so its result does not depend on the machine's time zone.
    const Case cases[] = {
        {utc, DateTimeZoneHandling::RoundtripKind, R"("2020-01-02T03:04:05Z")"},
        {utc.AddTicks(1234500), DateTimeZoneHandling::RoundtripKind, R"("2020-01-02T03:04:05.12345Z")"},
        {unspecified, DateTimeZoneHandling::RoundtripKind, R"("2020-01-02T03:04:05")"},
        {unspecified, DateTimeZoneHandling::Utc, R"("2020-01-02T03:04:05Z")"},
        {utc, DateTimeZoneHandling::Unspecified, R"("2020-01-02T03:04:05")"},
        {utc.ToLocalTime(), DateTimeZoneHandling::Utc, R"("2020-01-02T03:04:05Z")"},
    };
    for (const Case& c : cases) {
        // New settings for each case keep the handling of one from reaching the next.
        JsonSerializerSettings s;
        s.dateTimeZoneHandling = c.handling;
        EXPECT_EQ(JsonConvert::SerializeObject(c.value, s), c.text);
    }

    JsonSerializerSettings s;
    auto read =
        JsonConvert::DeserializeObject<Dated>(R"({"when":"2020-01-02T05:34:05+02:30","maybe":"2020-01-02"})", s);
    // With the default handling a text with an offset becomes a local time.
    EXPECT_EQ(read.when.Kind(), DateTimeKind::Local);
    // 05:34:05 at +02:30 is 03:04:05 UTC. Comparing in UTC keeps the check independent of the
    // machine's time zone.
    EXPECT_EQ(read.when.ToUniversalTime().Ticks(), utc.Ticks());
    // A date without time or offset says nothing about its zone, so it is midnight of unspecified
    // kind.
    EXPECT_EQ(read.maybe->Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(*read.maybe, DateTime(2020, 1, 2));
    s.dateTimeZoneHandling = DateTimeZoneHandling::Utc;
    read = JsonConvert::DeserializeObject<Dated>(R"({"when":"2020-01-02T05:34:05+02:30","maybe":"1/2/2020"})", s);
    EXPECT_EQ(read.when.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(read.when, utc);
    // "1/2/2020" is read month first, as January 2. The typed read accepts this form, although
    // ParseIsoDate refuses it below.
    EXPECT_EQ(*read.maybe, DateTime(2020, 1, 2));
    // A number is refused by its token kind, before any attempt to read it as a date; a text that
    // is no date gets the other message.
    EXPECT_EQ(ErrorOf([&] { JsonConvert::DeserializeObject<Dated>(R"({"when":5})", s); }),
              "Error reading date. Unexpected token: Integer. Path 'when'.");
    EXPECT_EQ(ErrorOf([&] { JsonConvert::DeserializeObject<Dated>(R"({"when":"nope"})", s); }),
              "Could not convert string to DateTime: nope. Path 'when'.");
    // With the sparse settings a new record has nothing to write, and the object stays empty.
    EXPECT_EQ(JsonConvert::SerializeObject(Dated{}, SparseSettings()), "{}");

    // The strict form the node adapter looks for.
    for (const char* text : {"2020-01-02", "2020-01-02T03:04:05", "2020-01-02T03:04:05.1234567Z",
                             "2020-01-02T03:04:05-0130", "2020-01-02T03:04:05+01"}) {
        // Accepted are a date alone, up to seven digits of fraction here, and offsets without a
        // colon or without minutes.
        EXPECT_TRUE(ParseIsoDate(text).has_value()) << text;
    }
    for (const char* text : {"2020-02-30", "2020-1-02", "2020-01-02T03:04", "2020-01-02T03:04:05.",
                             "2020-01-02 03:04:05", "2020-01-02T24:00:00", "2020-01-02T03:04:05Zx", "1/2/2020"}) {
        // Refused are a day the month does not have, a one-digit month, a time without seconds, a
        // point without digits, a space in place of T, hour 24, text after the Z, and the slash
        // form.
        EXPECT_FALSE(ParseIsoDate(text).has_value()) << text;
    }
}

TEST_F(JsonValues, RecursiveRecordsReadAndWriteUpToTheDepthLimit) {
    std::string text;
    // Each round opens an object and an array, so 127 rounds give 254 levels and the innermost {}
    // makes 255, within the limit of 256.
    for (int i = 0; i < 127; ++i) text += R"({"kids":[)";
    text += "{}";
    for (int i = 0; i < 127; ++i) text += "]}";
    const auto tree = JsonConvert::DeserializeObject<TreeNode>(text);
    // The sparse settings leave out the empty list of the innermost node, so that it is written as
    // {} again.
    EXPECT_EQ(JsonConvert::SerializeObject(tree, SparseSettings()), text);
    // One more object and array bring the depth to 257, one past the limit.
    EXPECT_THROW(JsonConvert::DeserializeObject<TreeNode>(R"({"kids":[)" + text + "]}"), base::JsonException);
}

TEST_F(JsonValues, TopLevelValuesTreesAndPopulate) {
    EXPECT_EQ(JsonConvert::DeserializeObject<std::int32_t>("  42 "), 42);
    EXPECT_EQ(JsonConvert::DeserializeObject<std::vector<std::string>>(R"(["a","b"])"),
              (std::vector<std::string>{"a", "b"}));
    // Empty text and null both give a new record. A plain integer has no such fallback and throws,
    // with a different message for each of the two.
    EXPECT_EQ(JsonConvert::DeserializeObject<RewardData>("").fuds, 0);
    EXPECT_EQ(JsonConvert::DeserializeObject<RewardData>("null").fuds, 0);
    EXPECT_FALSE(JsonConvert::DeserializeObject<std::optional<std::int32_t>>("null").has_value());
    EXPECT_EQ(ErrorOf([] { JsonConvert::DeserializeObject<std::int32_t>(" "); }),
              "No JSON content found and type 'System.Int32' is not nullable.");
    EXPECT_EQ(ErrorOf([] { JsonConvert::DeserializeObject<std::int32_t>("null"); }),
              "Error converting value {null} to type 'System.Int32'.");
    // The text is cut off after nine characters, and the position is that of the last one. This
    // error comes from parsing, so it has a line and position as well as a path.
    EXPECT_EQ(ErrorOf([] { JsonConvert::DeserializeObject<RewardData>("{\"fuds\":1"); }),
              "Unexpected end when reading JSON. Path 'fuds', line 1, position 9.");

    // Converts the record to a tree directly; the checks below show that it has the same member
    // order as text would and that a record can be read back from it.
    const Node tree = JsonConvert::ToNode(QuestData{{1, 2}, true, "c", 0.5});
    EXPECT_EQ(tree["reward"]["randomGenes"], 2);
    EXPECT_EQ(NodeToText(tree),
              R"({"reward":{"fuds":1,"randomGenes":2},"hasCondition":true,"conditionText":"c","updateTimeHours":0.5})");
    EXPECT_EQ(JsonConvert::FromNode<QuestData>(tree).conditionText, "c");
    EXPECT_EQ(JsonConvert::DeserializeObject<Node>(R"([1,{"a":null}])"), ParseNode(R"([1,{"a":null}])"));
    // Empty text and null give a null node rather than an error, so a caller has to test for it
    // before looking up members.
    EXPECT_TRUE(JsonConvert::ParseObject("", {}).is_null());
    EXPECT_TRUE(JsonConvert::ParseObject("null", {}).is_null());
    EXPECT_EQ(JsonConvert::ParseObject(R"({"n":1})", {})["n"], 1);
    // An array is refused at its opening bracket, hence position 1.
    EXPECT_EQ(ErrorOf([] { JsonConvert::ParseObject("[1]", {}); }),
              "Error reading JObject from JsonReader. Current JsonReader item is not an object: StartArray. "
              "Path '', line 1, position 1.");

    std::vector<std::int32_t> list{1};
    // A list is appended to, not replaced: {1} and [2,3] give {1,2,3}. Fixed arrays, by contrast,
    // are overwritten from the start.
    JsonConvert::PopulateObject("[2,3]", list);
    EXPECT_EQ(list, (std::vector<std::int32_t>{1, 2, 3}));
    RewardData reward{1, 2};
    // Members that the text does not name keep their values.
    JsonConvert::PopulateObject(R"({"fuds":5})", reward);
    EXPECT_EQ(reward.fuds, 5);
    EXPECT_EQ(reward.randomGenes, 2);
    EXPECT_EQ(ErrorOf([&] { JsonConvert::PopulateObject("[1]", reward); }),
              "Unexpected initial token 'StartArray' when populating object. Expected JSON object or array.");
}

}  // namespace
}  // namespace jsontest
