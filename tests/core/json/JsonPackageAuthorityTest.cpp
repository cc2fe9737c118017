/*
 * Checks the core library's use of the engine's JSON package: the default settings it installs,
 * and the conversion of the package's Node trees into the core's own maps and lists. The installed
 * defaults are global to JsonConvert, so tests without the fixture set or reset them themselves,
 * while the fixture installs them before each of its tests. The later tests follow parsed text
 * through GenericParseObject, Genericize, DeserializeStream and FixupNestedContainers, and look at
 * the types held in each std::any, the exceptions and the logged lines.
 */
#include "core/json/JsonPackageAuthority.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>

#include "core/diagnostics/UnanticipatedException.h"
#include "core/json/JsonAuthority.h"
#include "core/log/Qonsole.h"
#include "engine/application/LoadTimeHooks.h"
#include "tests/engine/json/TestRecords.h"
#include "tests/support/HeadlessEngine.h"

namespace json_package_test {

// Both members can stand at their defaults, no text and zero, so an untouched record must be
// written as "{}".
struct Sparse {
    std::optional<std::string> text;
    int32_t count = 0;
};
VORNAK_FIELDS(Sparse, text, count)

struct OnlyA {
    int32_t a = 0;
};
VORNAK_FIELDS(OnlyA, a)

struct Dated {
    base::DateTime when;
};
VORNAK_FIELDS(Dated, when)

}  // namespace json_package_test

namespace Quellix::Ostrel {
namespace {

using engine::LogType;
using engine::json::JsonConvert;
using engine::json::Node;
using namespace json_package_test;

class JsonPackageAuthorityTest : public ::testing::Test {
protected:
    // Launch alone doesn't install the defaults here, so they are set by hand. Clearing the log
    // comes last, to keep startup lines out of the counts.
    JsonPackageAuthorityTest() {
        h.Launch();  // the engine's earliest load stage has no hook of ours here
        asset = engine::ScriptableObject::CreateInstance<Qonsole>();
        asset->SetName("Qonsole");
        JsonPackageAuthority::OverrideDefaultSettings();
        h.ClearLog();
    }
    // Takes back just the pretty flag. The default settings stay installed, so a test that needs a
    // clean start has to reset them first.
    ~JsonPackageAuthorityTest() override { JsonAuthority::SetPrettyPrint(false); }

    // Gives the parsed value as std::any, so that tests can check which type it holds as well as
    // its content.
    template <class T>
    std::any Read(const char* text) {
        std::istringstream stream(text);
        return JsonPackageAuthority::DeserializeStream<T>(stream);
    }

    engine::testing::HeadlessEngine h;
    engine::Ref<Qonsole> asset;
};

// Spelled out setting by setting, because each one changes what is written or accepted.
// IgnoreAndPopulate, for instance, is why members at their defaults vanish from the text and come
// back as defaults on reading.
TEST(JsonPackageDefaults, TheSettingsObject) {
    using namespace engine::json;
    const JsonSerializerSettings s = JsonPackageAuthority::SerializerSettings();
    EXPECT_EQ(s.formatting, Formatting::None);
    EXPECT_EQ(s.culture, Culture::Invariant);
    EXPECT_EQ(s.nullValueHandling, NullValueHandling::Ignore);
    EXPECT_EQ(s.defaultValueHandling, DefaultValueHandling::IgnoreAndPopulate);
    EXPECT_EQ(s.missingMemberHandling, MissingMemberHandling::Ignore);
    EXPECT_EQ(s.referenceLoopHandling, ReferenceLoopHandling::Ignore);
    EXPECT_EQ(s.preserveReferencesHandling, PreserveReferencesHandling::None);
    EXPECT_EQ(s.typeNameHandling, TypeNameHandling::None);
    EXPECT_EQ(s.constructorHandling, ConstructorHandling::AllowNonPublicDefaultConstructor);
    EXPECT_EQ(s.objectCreationHandling, ObjectCreationHandling::Reuse);
    EXPECT_EQ(s.dateFormatHandling, DateFormatHandling::IsoDateFormat);
    EXPECT_EQ(s.dateTimeZoneHandling, DateTimeZoneHandling::Utc);
    EXPECT_EQ(s.dateParseHandling, DateParseHandling::DateTime);
    // When a name occurs twice in an object, the later value takes the place of the earlier one.
    EXPECT_TRUE(JsonPackageAuthority::LoadStrict().duplicateNameReplaces);
    EXPECT_FALSE(JsonPackageAuthority::MergeReplace().concatArrays);
    EXPECT_TRUE(JsonPackageAuthority::MergeConcat().concatArrays);
}

TEST(JsonPackageDefaults, InstalledAtTheEarliestLoadStage) {
    // Defaults left over from an earlier test would let the probe succeed without the hook, so
    // they are removed first.
    JsonConvert::ResetDefaultSettings();
    engine::testing::HeadlessEngine h;
    // Starts false, so the test also fails if the probe hook is never run.
    bool sawDefaults = false;
    // Hooks have to be registered before Launch, which runs the load stages.
    JsonPackageAuthority::RegisterLoadHooks(h.engine().loadTimeHooks());
    // A hook of the later stage already finds the defaults in place.
    h.engine().loadTimeHooks().Add(engine::RuntimeInitializeLoadType::AfterAssembliesLoaded, "probe", [&] {
        sawDefaults = JsonConvert::DefaultSettings() == JsonPackageAuthority::SerializerSettings();
    });
    h.Launch();
    EXPECT_TRUE(sawDefaults);
    EXPECT_EQ(JsonConvert::SerializeObject(Sparse{}), "{}");
}

// The package's tests' records under the core library's own defaults.
TEST(JsonPackageDefaults, ConfigurationRecordsReadAndWriteUnderThem) {
    using namespace jsontest;
    // Set directly, since this test has no fixture and no engine; the reset at the end keeps the
    // settings from leaking into other tests.
    JsonConvert::SetDefaultSettings(JsonPackageAuthority::SerializerSettings());
    // Members at their defaults write nothing; "{}" reads back the defaults.
    EXPECT_EQ(JsonConvert::SerializeObject(RewardData{}), "{}");
    const auto reward = JsonConvert::DeserializeObject<RewardData>("{}");
    EXPECT_EQ(reward.fuds, 0);
    // Unknown members are ignored.
    EXPECT_EQ(JsonConvert::DeserializeObject<BaseRecord>(R"({"a":1,"zzz":2})").a, 1);
    // The quest record of the configuration registry.
    const auto quest = JsonConvert::DeserializeObject<QuestData>(
        R"({"reward":{"fuds":150,"randomGenes":2},"hasCondition":true,"conditionText":"Win","updateTimeHours":24.0})");
    EXPECT_EQ(quest.reward.fuds, 150);
    EXPECT_EQ(quest.reward.randomGenes, 2);
    EXPECT_TRUE(quest.hasCondition);
    EXPECT_EQ(quest.conditionText, "Win");
    EXPECT_EQ(quest.updateTimeHours, 24.0);
    // The same text as was read: 24.0 keeps its fraction, and members come out in the order of the
    // record's fields.
    EXPECT_EQ(
        JsonConvert::SerializeObject(quest),
        R"({"reward":{"fuds":150,"randomGenes":2},"hasCondition":true,"conditionText":"Win","updateTimeHours":24.0})");
    EXPECT_EQ(JsonConvert::DeserializeObject<Hidden>(R"({"x":3})").x, 3);
    JsonConvert::ResetDefaultSettings();
}

TEST_F(JsonPackageAuthorityTest, DefaultsGovernPlainPackageCalls) {
    EXPECT_EQ(JsonConvert::SerializeObject(Sparse{std::nullopt, 0}), "{}");
    const Sparse back = JsonConvert::DeserializeObject<Sparse>("{}");
    EXPECT_FALSE(back.text.has_value());
    EXPECT_EQ(back.count, 0);
    EXPECT_EQ(JsonConvert::DeserializeObject<OnlyA>(R"({"a": 1, "zzz": 2})").a, 1);
    // Dates: ISO 8601, converted to UTC.
    const base::DateTime local = base::DateTime(2024, 1, 1, 0, 0, 0, base::DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(JsonConvert::SerializeObject(Dated{local}), R"({"when":"2024-01-01T00:00:00Z"})");
    // Pretty-print on the facade indents every default use until it is off.
    JsonAuthority::SetPrettyPrint(true);
    EXPECT_EQ(JsonConvert::SerializeObject(OnlyA{2}), "{\n  \"a\": 2\n}");
    JsonAuthority::SetPrettyPrint(false);
    EXPECT_EQ(JsonConvert::SerializeObject(OnlyA{2}), R"({"a":2})");
}

// Shows the type each kind of JSON value takes: int64_t for whole numbers, double for fractions,
// DateTime for text that looks like an ISO date, and the core's own pointers for nested lists and
// objects.
TEST_F(JsonPackageAuthorityTest, GenericParseObject) {
    const JsonObjectPtr map = JsonPackageAuthority::GenericParseObject(
        R"({"n": 1, "d": 1.5, "t": "2024-05-01T12:30:00Z", "l": [1, {"k": null}]})");
    ASSERT_TRUE(map);
    EXPECT_EQ(std::any_cast<int64_t>((*map)["n"]), 1);
    EXPECT_EQ(std::any_cast<double>((*map)["d"]), 1.5);
    const auto t = std::any_cast<base::DateTime>((*map)["t"]);
    // A text of this shape arrives as a DateTime, so casting the member to std::string would
    // throw.
    EXPECT_EQ(t, base::DateTime(2024, 5, 1, 12, 30, 0, base::DateTimeKind::Utc));
    EXPECT_EQ(t.Kind(), base::DateTimeKind::Utc);
    const JsonArrayPtr* list = AsJsonArray((*map)["l"]);
    ASSERT_TRUE(list);
    ASSERT_EQ((*list)->size(), 2u);
    EXPECT_EQ(std::any_cast<int64_t>((**list)[0]), 1);
    const JsonObjectPtr* inner = AsJsonObject((**list)[1]);
    ASSERT_TRUE(inner);
    EXPECT_TRUE((*inner)->ContainsKey("k"));
    // A null stays in the map as a key with an empty value. ContainsKey is therefore the way to
    // tell it from a missing key.
    EXPECT_FALSE((**inner)["k"].has_value());

    // Empty text and a bare null count as an empty object, while a list or a text that breaks off
    // throws.
    EXPECT_EQ(JsonPackageAuthority::GenericParseObject("")->Count(), 0);
    EXPECT_EQ(JsonPackageAuthority::GenericParseObject("null")->Count(), 0);
    EXPECT_THROW(JsonPackageAuthority::GenericParseObject("[1]"), base::JsonException);
    EXPECT_THROW(JsonPackageAuthority::GenericParseObject("{\"a\":"), base::JsonException);
}

TEST_F(JsonPackageAuthorityTest, GenericizeFillsTheGivenContainers) {
    auto map = JsonObjectPtr::Make();
    map->Set("old", int64_t{1});
    // The given map is emptied, refilled and returned, so others holding the same pointer see the
    // new content and lose the old.
    const JsonObjectPtr same = JsonPackageAuthority::Genericize(Node::parse(R"({"new": [2]})"), map);
    EXPECT_EQ(same, map);
    EXPECT_FALSE(map->ContainsKey("old"));
    EXPECT_TRUE(AsJsonArray((*map)["new"]));
    // A node tree deeper than any parse allows is refused rather than recursed through.
    Node deep = Node::array();
    // Each pass wraps the tree in one more array, which ends up 401 arrays deep.
    for (int i = 0; i < 400; ++i) deep = Node::array({deep});
    EXPECT_THROW(JsonPackageAuthority::Genericize(deep, JsonArrayPtr()), base::JsonException);
    // A node kind that is neither plain, object nor array.
    Node odd = Node::object();
    // Built by hand, as JSON text has no binary value that a parse could produce.
    odd["b"] = Node::binary({1, 2});
    EXPECT_THROW(JsonPackageAuthority::Genericize(odd), UnanticipatedException);
}

// Targets start with telling values, "x", 5 and 3, so that the test can see each of them
// overwritten, also on failure.
TEST_F(JsonPackageAuthorityTest, TryDeserializeStream) {
    std::istringstream null1("null");
    std::string text = "x";
    // A null suits a string, which becomes empty, but not an int32_t: that read fails and leaves
    // zero.
    EXPECT_TRUE(JsonPackageAuthority::TryDeserializeStream(null1, text));
    EXPECT_EQ(text, "");
    std::istringstream null2("null");
    int32_t number = 5;
    EXPECT_FALSE(JsonPackageAuthority::TryDeserializeStream(null2, number));
    EXPECT_EQ(number, 0);
    std::istringstream cut("{");
    OnlyA record{3};
    EXPECT_FALSE(JsonPackageAuthority::TryDeserializeStream(cut, record));
    EXPECT_EQ(record.a, 0);
    // Text that breaks off is logged as one exception and reported by the return value, not
    // thrown. The failed null read above logged none.
    EXPECT_EQ(h.LoggedMessages(LogType::Exception).size(), 1u);
    std::istringstream good(R"({"a": 4})");
    EXPECT_TRUE(JsonPackageAuthority::TryDeserializeStream(good, record));
    EXPECT_EQ(record.a, 4);
}

// Inside a container of std::any the package would leave its own nodes; these must become the
// core's lists and maps at the deeper levels too, as the [4] inside "c" shows.
TEST_F(JsonPackageAuthorityTest, NestedContainersOfValuesAreConverted) {
    const std::any read = Read<std::map<std::string, std::any>>(R"({"a": [1, 2, 3], "b": {"c": [4]}})");
    const auto& dict = std::any_cast<const std::map<std::string, std::any>&>(read);
    const JsonArrayPtr* a = AsJsonArray(dict.at("a"));
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->size(), 3u);
    const JsonObjectPtr* b = AsJsonObject(dict.at("b"));
    ASSERT_TRUE(b);
    const JsonArrayPtr* c = AsJsonArray((**b)["c"]);
    ASSERT_TRUE(c);
    EXPECT_EQ(std::any_cast<int64_t>((**c)[0]), 4);
    // The HashMap form converts in place, the same way.
    const std::any map = Read<JsonObjectPtr>(R"({"b": {"c": [4]}})");
    EXPECT_TRUE(AsJsonObject((*std::any_cast<JsonObjectPtr>(map))["b"]));
}

TEST_F(JsonPackageAuthorityTest, ConversionStopsFourLevelsDown) {
    const std::any read = Read<JsonArray>("[[[[[[1]]]]]]");
    // Points into the value held by read, as do the pointers taken in the loop, so read has to
    // stay alive.
    const JsonArray* level = &std::any_cast<const JsonArray&>(read);
    // Six arrays lie inside each other. The loop starts in the first and steps down five times,
    // which ends in the sixth, the one left unconverted.
    for (int depth = 1; depth <= 5; ++depth) {
        SCOPED_TRACE(depth);
        ASSERT_EQ(level->size(), 1u);
        const JsonArrayPtr* next = AsJsonArray((*level)[0]);
        ASSERT_TRUE(next);
        level = next->get();
    }
    // The innermost container still holds the package's node.
    ASSERT_EQ(level->size(), 1u);
    EXPECT_TRUE(std::any_cast<Node>(&(*level)[0]));
    const auto errors = h.LoggedMessages(LogType::Error);
    // Reaching the limit is an error line and not an exception; the upper levels stay usable.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("JsonAuthority.FixupNestedContainers: Max recursion depth reached."), std::string::npos);
}

TEST_F(JsonPackageAuthorityTest, OddNodeKinds) {
    // A plain node such as 7 becomes an int64_t, while a binary node has no counterpart and is
    // replaced by a string with a warning.
    JsonArray list = {std::any(Node::binary({1, 2})), std::any(Node(7))};
    JsonPackageAuthority::FixupNestedContainers(list, 4);
    EXPECT_TRUE(std::any_cast<std::string>(&list[0]));  // kept as its text, after a "reached" line
    EXPECT_EQ(std::any_cast<int64_t>(list[1]), 7);
    EXPECT_EQ(h.LoggedMessages(LogType::Warning).size(), 1u);
    // In a std::map the same kind of node throws instead, so the two container forms can't be
    // swapped freely.
    const std::map<std::string, std::any> dict = {{"x", std::any(Node::binary({1}))}};
    EXPECT_THROW(JsonPackageAuthority::FixupNestedContainers(dict, 4), base::Exception);
}

TEST_F(JsonPackageAuthorityTest, WritesParsedValues) {
    const JsonObjectPtr map = JsonPackageAuthority::GenericParseObject(R"({"a": [1, 2.5, "s", null, true]})");
    // The null inside the list is written, although the default settings leave out null members of
    // records.
    EXPECT_EQ(JsonPackageAuthority::Serialize(map), R"({"a":[1,2.5,"s",null,true]})");
    std::string cached = "old";
    // The text is returned and also stored through the last argument, replacing what the string
    // held.
    EXPECT_EQ(JsonPackageAuthority::Serialize(OnlyA{1}, nullptr, &cached), R"({"a":1})");
    EXPECT_EQ(cached, R"({"a":1})");
    std::ostringstream out;
    JsonPackageAuthority::SerializeTo(out, OnlyA{2});
    EXPECT_EQ(out.str(), R"({"a":2})");
    std::istringstream typed(R"({"a": 9})");
    EXPECT_EQ(std::any_cast<OnlyA>(JsonPackageAuthority::DeserializeStream<OnlyA>(typed)).a, 9);
}

}  // namespace
}  // namespace Quellix::Ostrel
