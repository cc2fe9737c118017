// The JSON package's serializer settings, one by one.
#include "TestRecords.h"
#include "engine/json/JsonConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace jsontest {
namespace {

using namespace engine::json;

// Runs the JSON converter under each serializer setting and compares the exact text, the resulting
// record or the error message. Most tests fill a local settings object and pass it to
// SerializeObject, DeserializeObject or PopulateObject, often changing one option between calls.
// Populate calls start from a record that already holds values, which shows what a setting leaves
// alone. The defaults used by calls without settings are shared by the whole process, so the
// fixture resets them around each test.
class JsonSettings : public ::testing::Test {
protected:
    // Resetting on both sides keeps a test from inheriting changed defaults and from leaving its
    // own behind, even when an assertion ends it early.
    void SetUp() override { JsonConvert::ResetDefaultSettings(); }
    void TearDown() override { JsonConvert::ResetDefaultSettings(); }

    // Runs the action and returns the message of the JsonException it throws. Without an exception
    // the result is "no error", so a comparison with the expected message fails readably.
    // Exceptions of other types pass through.
    static std::string ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const base::JsonException& e) {
            return e.Message();
        }
        return "no error";
    }
};

TEST_F(JsonSettings, FactoryDefaultsAreThePackagesOwn) {
    const JsonSerializerSettings s;
    EXPECT_EQ(s.formatting, Formatting::None);
    EXPECT_EQ(s.nullValueHandling, NullValueHandling::Include);
    EXPECT_EQ(s.defaultValueHandling, DefaultValueHandling::Include);
    EXPECT_EQ(s.missingMemberHandling, MissingMemberHandling::Ignore);
    EXPECT_EQ(s.objectCreationHandling, ObjectCreationHandling::Auto);
    EXPECT_EQ(s.referenceLoopHandling, ReferenceLoopHandling::Error);
    EXPECT_EQ(s.constructorHandling, ConstructorHandling::Default);
    EXPECT_EQ(s.dateTimeZoneHandling, DateTimeZoneHandling::RoundtripKind);
    EXPECT_EQ(s.floatFormatHandling, FloatFormatHandling::String);
    EXPECT_FALSE(s.stringEnumConverter.enabled);
    EXPECT_EQ(s.maxDepth, 256);
    // Holds because SetUp has just reset the shared defaults.
    EXPECT_EQ(JsonConvert::DefaultSettings(), s);
}

TEST_F(JsonSettings, ProcessWideDefaultsGovernCallsWithoutSettings) {
    const QuestData quest{{5, 0}, false, "", 0.0};
    EXPECT_EQ(JsonConvert::SerializeObject(quest),
              R"({"reward":{"fuds":5,"randomGenes":0},"hasCondition":false,"conditionText":"","updateTimeHours":0.0})");
    // The sparse settings drop members equal to their default, so of the whole quest just fuds = 5
    // is left.
    JsonConvert::SetDefaultSettings(SparseSettings());
    EXPECT_EQ(JsonConvert::SerializeObject(quest), R"({"reward":{"fuds":5}})");
    // The core library's pretty-print switch changes the shared object in place.
    JsonConvert::UpdateDefaultSettings([](JsonSerializerSettings& s) { s.formatting = Formatting::Indented; });
    EXPECT_EQ(JsonConvert::SerializeObject(quest), "{\n  \"reward\": {\n    \"fuds\": 5\n  }\n}");
    // This overload replaces the formatting alone. The rest still comes from the shared defaults,
    // so the output stays sparse but returns to one line.
    EXPECT_EQ(JsonConvert::SerializeObject(quest, Formatting::None), R"({"reward":{"fuds":5}})");
    // Explicit settings win over the defaults.
    EXPECT_EQ(JsonConvert::SerializeObject(RewardData{}, JsonSerializerSettings{}), R"({"fuds":0,"randomGenes":0})");
}

TEST_F(JsonSettings, Formatting) {
    struct Case {
        Formatting formatting;
        const char* text;
    };
    Containers value;
    value.list = {1, 2};
    value.rewards.push_back({3, 4});
    // An unset raw node would count as null and be dropped by the Ignore setting below. An empty
    // object keeps it in the output as {}.
    value.raw = Node::object();
    JsonSerializerSettings s;
    // Leaves out the unset optional and pointer members, so the expected text starts at "list".
    s.nullValueHandling = NullValueHandling::Ignore;
    for (const Case& c :
         {Case{Formatting::None, R"({"list":[1,2],"rewards":[{"fuds":3,"randomGenes":4}],)"
                                 R"("pair":[0.0,0.0],"sorted":{},"dict":{},"byMode":{},"byNumber":{},"raw":{}})"},
          Case{Formatting::Indented,
               "{\n"
               "  \"list\": [\n    1,\n    2\n  ],\n"
               "  \"rewards\": [\n    {\n      \"fuds\": 3,\n      \"randomGenes\": 4\n    }\n  ],\n"
               "  \"pair\": [\n    0.0,\n    0.0\n  ],\n"
               "  \"sorted\": {},\n  \"dict\": {},\n  \"byMode\": {},\n"
               "  \"byNumber\": {},\n  \"raw\": {}\n}"}}) {
        s.formatting = c.formatting;
        EXPECT_EQ(JsonConvert::SerializeObject(value, s), c.text);
    }
}

TEST_F(JsonSettings, NullValueHandling) {
    JsonSerializerSettings s;
    Containers value;
    value.maybeText = "t";
    s.nullValueHandling = NullValueHandling::Include;
    const std::string included = JsonConvert::SerializeObject(value, s);
    // The first 56 characters run exactly through "shared":null, so the check covers the nullable
    // members at the front and not the rest of the record.
    EXPECT_EQ(included.substr(0, 56), R"({"maybe":null,"maybeText":"t","owned":null,"shared":null)");
    EXPECT_NE(included.find(R"("raw":null)"), std::string::npos);
    s.nullValueHandling = NullValueHandling::Ignore;
    EXPECT_EQ(JsonConvert::SerializeObject(value, s).substr(0, 24), R"({"maybeText":"t","list":)");

    // Reading null: Include sets null (an error for plain values), Ignore leaves the member alone.
    Containers target;
    // Each member starts with a value, so that a null which has no effect would be noticed. Null
    // empties the optional and the list and releases the owned record.
    target.maybe = 4;
    target.list = {1};
    target.owned = std::make_unique<RewardData>();
    Values values;
    values.i32 = 9;
    s.nullValueHandling = NullValueHandling::Include;
    JsonConvert::PopulateObject(R"({"maybe":null,"list":null,"owned":null})", target, s);
    EXPECT_FALSE(target.maybe.has_value());
    EXPECT_TRUE(target.list.empty());
    EXPECT_EQ(target.owned, nullptr);
    EXPECT_EQ(ErrorOf([&] { JsonConvert::PopulateObject(R"({"i32":null})", values, s); }),
              "Error converting value {null} to type 'System.Int32'. Path 'i32'.");
    // An empty text reads as null for the typed reads.
    EXPECT_EQ(ErrorOf([&] { JsonConvert::PopulateObject(R"({"i32":""})", values, s); }),
              "Error converting value {null} to type 'System.Int32'. Path 'i32'.");
    s.nullValueHandling = NullValueHandling::Ignore;
    // The read with Include emptied this member, so it needs a value again before Ignore can be
    // seen to keep it.
    target.maybe = 4;
    JsonConvert::PopulateObject(R"({"maybe":null,"i32":null})", target, s);
    JsonConvert::PopulateObject(R"({"i32":null,"d":"","text":null})", values, s);
    EXPECT_EQ(target.maybe, 4);
    EXPECT_EQ(values.i32, 9);
}

TEST_F(JsonSettings, DefaultValueHandling) {
    struct Case {
        DefaultValueHandling handling;
        const char* written;  // of WithDefaults{100, "", Off} and of RewardData{}
        const char* writtenReward;
        std::int32_t hpAfterEmpty;  // reading "{}" into hp = 7, name = "n"
        const char* nameAfterEmpty;
    };
    // hp has a declared default of 100 and name falls back to an empty text, so both are dropped
    // under Ignore. mode is still written, as Off is not its default, which is On. The two
    // Populate rows reset missing members to these defaults: hp goes from 7 to 100.
    const Case cases[] = {
        {DefaultValueHandling::Include, R"({"hp":100,"name":"","mode":0})", R"({"fuds":0,"randomGenes":0})", 7, "n"},
        {DefaultValueHandling::Ignore, R"({"mode":0})", "{}", 7, "n"},
        {DefaultValueHandling::Populate, R"({"hp":100,"name":"","mode":0})", R"({"fuds":0,"randomGenes":0})", 100, ""},
        {DefaultValueHandling::IgnoreAndPopulate, R"({"mode":0})", "{}", 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.handling));
        JsonSerializerSettings s;
        s.defaultValueHandling = c.handling;
        EXPECT_EQ(JsonConvert::SerializeObject(WithDefaults{100, "", Mode::Off}, s), c.written);
        EXPECT_EQ(JsonConvert::SerializeObject(RewardData{}, s), c.writtenReward);
        // None of the three values is a default, so any reset is visible.
        WithDefaults target{7, "n", Mode::Turbo};
        JsonConvert::PopulateObject("{}", target, s);
        EXPECT_EQ(target.hp, c.hpAfterEmpty);
        EXPECT_EQ(target.name, c.nameAfterEmpty);
        // HasFlag covers both Populate and IgnoreAndPopulate, since the combined value contains
        // the Populate bit.
        EXPECT_EQ(target.mode, HasFlag(c.handling, DefaultValueHandling::Populate) ? Mode::On : Mode::Turbo);
    }
    // Nested records equal to their default are left out as a whole; missing
    // ones are reset member by member.
    JsonSerializerSettings s = SparseSettings();
    EXPECT_EQ(JsonConvert::SerializeObject(QuestData{}, s), "{}");
    QuestData quest{{3, 4}, true, "c", 2.5};
    // The reward and the text are missing from the JSON and so are reset: fuds goes from 3 to 0
    // and "c" to an empty text.
    JsonConvert::PopulateObject(R"({"hasCondition":true})", quest, s);
    EXPECT_EQ(quest.reward.fuds, 0);
    EXPECT_EQ(quest.conditionText, "");
    EXPECT_TRUE(quest.hasCondition);
    // Ignore without Populate also skips JSON values equal to the default.
    s.defaultValueHandling = DefaultValueHandling::Ignore;
    RewardData reward{5, 6};
    // fuds is 0 in the JSON, which equals its default, so the old 5 stays. randomGenes is 1, which
    // does not, so it replaces the 6.
    JsonConvert::PopulateObject(R"({"fuds":0,"randomGenes":1})", reward, s);
    EXPECT_EQ(reward.fuds, 5);
    EXPECT_EQ(reward.randomGenes, 1);
}

TEST_F(JsonSettings, MissingMemberHandling) {
    JsonSerializerSettings s;
    const auto read = JsonConvert::DeserializeObject<RewardData>(R"({"fuds":1,"zzz":2})", s);
    EXPECT_EQ(read.fuds, 1);
    s.missingMemberHandling = MissingMemberHandling::Error;
    EXPECT_EQ(ErrorOf([&] { JsonConvert::DeserializeObject<RewardData>(R"({"fuds":1,"zzz":2})", s); }),
              "Could not find member 'zzz' on object of type 'RewardData'. Path 'zzz'.");
    // The error names the type that lacks the member, while the path starts at the root, giving
    // 'reward.x'.
    EXPECT_EQ(ErrorOf([&] { JsonConvert::DeserializeObject<QuestData>(R"({"reward":{"x":1}})", s); }),
              "Could not find member 'x' on object of type 'RewardData'. Path 'reward.x'.");
    // Ignored members are known; non-public ones are not.
    EXPECT_NO_THROW(JsonConvert::DeserializeObject<Marked>(R"({"packageIgnores":1,"skipped":2})", s));
    EXPECT_EQ(ErrorOf([&] { JsonConvert::DeserializeObject<Marked>(R"({"_hidden":1})", s); }),
              "Could not find member '_hidden' on object of type 'Marked'. Path '_hidden'.");
}

TEST_F(JsonSettings, ObjectCreationHandling) {
    for (const auto handling :
         {ObjectCreationHandling::Auto, ObjectCreationHandling::Reuse, ObjectCreationHandling::Replace}) {
        SCOPED_TRACE(static_cast<int>(handling));
        JsonSerializerSettings s;
        s.objectCreationHandling = handling;
        const bool replace = handling == ObjectCreationHandling::Replace;
        Containers target;
        target.list = {1};
        target.owned = std::make_unique<RewardData>(RewardData{1, 2});
        // Kept for comparison, to tell whether the read filled the existing record or put another
        // in its place.
        RewardData* const before = target.owned.get();
        target.sorted = {{"a", 1}, {"b", 2}};
        // When members are reused, the list grows from {1} to {1, 2, 3} and the map merges a, b
        // with b, c into three keys, the new b winning. With Replace both hold just what the JSON
        // gives: {2, 3} and two keys. Auto acts like Reuse here.
        JsonConvert::PopulateObject(R"({"list":[2,3],"owned":{"fuds":9},"sorted":{"b":5,"c":6}})", target, s);
        EXPECT_EQ(target.list, replace ? (std::vector<std::int32_t>{2, 3}) : (std::vector<std::int32_t>{1, 2, 3}));
        EXPECT_EQ(target.owned.get() == before, !replace);
        EXPECT_EQ(target.owned->randomGenes, replace ? 0 : 2);
        EXPECT_EQ(target.sorted.size(), replace ? 2u : 3u);
        EXPECT_EQ(target.sorted["b"], 5);
        QuestData quest{{1, 2}, false, "", 0};
        JsonConvert::PopulateObject(R"({"reward":{"fuds":7}})", quest, s);
        EXPECT_EQ(quest.reward.fuds, 7);
        // Replace starts a nested record afresh even when it is held by value, so randomGenes,
        // absent from the JSON, drops from 2 to 0.
        EXPECT_EQ(quest.reward.randomGenes, replace ? 0 : 2);
    }
}

TEST_F(JsonSettings, ReferenceLoopHandling) {
    auto loop = std::make_shared<LoopNode>();
    loop->id = 1;
    loop->next = std::make_shared<LoopNode>();
    loop->next->id = 2;
    // Closes the loop: node 1 leads to node 2 and back. The children add a second way to each,
    // node 1 to itself and node 1 to node 2.
    loop->next->next = loop;
    loop->children.push_back(loop);
    loop->children.push_back(loop->next);
    JsonSerializerSettings s;
    s.referenceLoopHandling = ReferenceLoopHandling::Error;
    // Writing reaches node 1 again through node 2's next. The path names the object being written
    // at that point, which is node 2 at 'next'.
    EXPECT_EQ(ErrorOf([&] { JsonConvert::SerializeObject(*loop, s); }),
              "Self referencing loop detected for property 'next' with type 'LoopNode'. Path 'next'.");
    s.referenceLoopHandling = ReferenceLoopHandling::Ignore;
    // A reference is skipped when its target is still being written. Node 2 loses its next and
    // node 1 its entry for itself, but node 2 appears again among the children because its first
    // writing has ended by then.
    EXPECT_EQ(JsonConvert::SerializeObject(*loop, s),
              R"({"id":1,"next":{"id":2,"children":[]},"children":[{"id":2,"children":[]}]})");
    s.referenceLoopHandling = ReferenceLoopHandling::Serialize;
    // Serialize follows the loop without end, so the depth limit is what stops it. A low limit
    // gets there quickly.
    s.maxDepth = 20;
    EXPECT_EQ(ErrorOf([&] { JsonConvert::SerializeObject(*loop, s); }),
              "The writer's MaxDepth of 20 has been exceeded.");
    // The nodes hold each other through shared_ptr, so without this step their counts would never
    // reach zero and they would leak.
    loop->next->next.reset();  // break the cycles before the nodes go
    loop->children.clear();
    // The same object twice, without a loop, is written twice.
    auto shared = std::make_shared<LoopNode>();
    LoopNode twice;
    twice.children = {shared, shared};
    EXPECT_EQ(
        JsonConvert::SerializeObject(twice, JsonSerializerSettings{}),
        R"({"id":0,"next":null,"children":[{"id":0,"next":null,"children":[]},{"id":0,"next":null,"children":[]}]})");
}

TEST_F(JsonSettings, ConstructorHandling) {
    JsonSerializerSettings s;
    // At the root the message ends here. For a nested record the reader adds the path, as the
    // second check shows.
    const char* message =
        "Unable to find a constructor to use for type Hidden. A class should either have a default "
        "constructor, one constructor with arguments or a constructor marked with the JsonConstructor attribute.";
    EXPECT_EQ(ErrorOf([&] { JsonConvert::DeserializeObject<Hidden>(R"({"x":1})", s); }), message);
    EXPECT_EQ(ErrorOf([&] { JsonConvert::DeserializeObject<HoldsHidden>(R"({"inner":{"x":1}})", s); }),
              std::string(message) + " Path 'inner'.");
    s.constructorHandling = ConstructorHandling::AllowNonPublicDefaultConstructor;
    EXPECT_EQ(JsonConvert::DeserializeObject<Hidden>(R"({"x":1})", s).x, 1);
    EXPECT_EQ(JsonConvert::DeserializeObject<HoldsHidden>(R"({"inner":{"x":2}})", s).inner->x, 2);
}

TEST_F(JsonSettings, StringEnumConverter) {
    JsonSerializerSettings s;
    // The value 5 has no name in Mode, so it is written as a number even when the converter is on.
    Modes modes{Mode::On, Mode::Turbo, {Mode::On, static_cast<Mode>(5)}};
    // The member named carries its own converter and is written as text although the setting is
    // off. The others give their numbers, with On as 3.
    EXPECT_EQ(JsonConvert::SerializeObject(modes, s), R"({"plain":3,"named":"Turbo","list":[3,5]})");
    s.stringEnumConverter.enabled = true;
    EXPECT_EQ(JsonConvert::SerializeObject(modes, s), R"({"plain":"On","named":"Turbo","list":["On",5]})");
    // Reading takes names in any case, and numbers unless the converter forbids them.
    const auto read = JsonConvert::DeserializeObject<Modes>(R"({"plain":"turbo","named":7,"list":["ON","3",0]})", s);
    EXPECT_EQ(read.plain, Mode::Turbo);
    EXPECT_EQ(read.named, Mode::Turbo);
    EXPECT_EQ(read.list, (std::vector<Mode>{Mode::On, Mode::On, Mode::Off}));
    EXPECT_EQ(ErrorOf([&] { JsonConvert::DeserializeObject<Modes>(R"({"plain":"Fast"})", s); }),
              "Error converting value \"Fast\" to type 'Mode'. Path 'plain'.");
    s.stringEnumConverter.allowIntegerValues = false;
    EXPECT_EQ(ErrorOf([&] { JsonConvert::DeserializeObject<Modes>(R"({"plain":3})", s); }),
              "Integer value 3 is not allowed. Path 'plain'.");
}

TEST_F(JsonSettings, FloatFormatHandling) {
    struct Case {
        FloatFormatHandling handling;
        const char* text;
    };
    // JSON has no number form for NaN or infinity, so the setting decides: a quoted name, a bare
    // symbol, or 0.0 in its place.
    Values values;
    values.d = std::numeric_limits<double>::quiet_NaN();
    values.f = -std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{FloatFormatHandling::String, R"("f":"-Infinity","d":"NaN")"},
                          Case{FloatFormatHandling::Symbol, R"("f":-Infinity,"d":NaN)"},
                          Case{FloatFormatHandling::DefaultValue, R"("f":0.0,"d":0.0)"}}) {
        JsonSerializerSettings s;
        s.floatFormatHandling = c.handling;
        // Values has other members too, so the check searches for the pair f and d instead of
        // comparing the whole text.
        EXPECT_NE(JsonConvert::SerializeObject(values, s).find(c.text), std::string::npos) << c.text;
    }
    // The strings read back.
    const auto read = JsonConvert::DeserializeObject<Values>(R"({"f":"-Infinity","d":"NaN"})");
    EXPECT_TRUE(std::isinf(read.f));
    EXPECT_TRUE(std::isnan(read.d));
}

TEST_F(JsonSettings, MaxDepth) {
    JsonSerializerSettings s;
    s.maxDepth = 2;
    // Each object or array adds one level: the root is 1 and reward is 2, which is just within the
    // limit.
    EXPECT_EQ(JsonConvert::DeserializeObject<QuestData>(R"({"reward":{"fuds":1}})", s).reward.fuds, 1);
    // The array would be level 3. The position counts the characters read up to and including the
    // opening bracket: 10 for {"reward":, 1 for the brace, 7 for "fuds": and 1 for the bracket
    // make 19.
    EXPECT_EQ(ErrorOf([&] { JsonConvert::DeserializeObject<QuestData>(R"({"reward":{"fuds":[1]}})", s); }),
              "The reader's MaxDepth of 2 has been exceeded. Path 'reward.fuds', line 1, position 19.");
    Containers deep;
    // One default record is enough to pass the writer's limit: the root object, the rewards array
    // and its element make three levels.
    deep.rewards.resize(1);
    EXPECT_EQ(ErrorOf([&] { JsonConvert::SerializeObject(deep, s); }), "The writer's MaxDepth of 2 has been exceeded.");
}

}  // namespace
}  // namespace jsontest
