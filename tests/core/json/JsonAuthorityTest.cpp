/*
 * Drives the static JsonAuthority facade: which provider writes and reads a value, what the
 * pretty-print switch changes, and how Scope objects swap settings and put them back. Provider,
 * pretty-print and container makers are state shared by the tests, so the fixture resets them
 * after each one. Most tests enter a provider through a Scope and then compare exact text, parsed
 * values or counts of logged lines. Those counts run over a whole test, because the log is cleared
 * just once, at the end of the fixture's constructor.
 */
#include "core/json/JsonAuthority.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/log/Qonsole.h"
#include "engine/object/Component.h"
#include "tests/support/HeadlessEngine.h"

namespace json_authority_test {

struct Reward {
    int32_t fuds = 0;
    int32_t randomGenes = 0;
};
VORNAK_FIELDS(Reward, fuds, randomGenes)

}  // namespace json_authority_test

namespace Quellix::Ostrel {
namespace {

using engine::LogType;
using json_authority_test::Reward;

class Widget : public engine::Component {};

// Every test starts from the facade's initial state and leaves it so, with a
// Qonsole asset loaded so that its lines can be read.
class JsonAuthorityTest : public ::testing::Test {
protected:
    // The log is cleared last, so that lines logged while launching, creating the asset or
    // installing the settings don't spoil tests that expect exactly one warning.
    JsonAuthorityTest() {
        h.Launch();
        asset = engine::ScriptableObject::CreateInstance<Qonsole>();
        asset->SetName("Qonsole");
        JsonPackageAuthority::OverrideDefaultSettings();
        h.ClearLog();
    }
    // Runs even when a failed ASSERT leaves the test body early. Some tests end with changed state
    // on purpose: ScopesNestAndRestoreOnce leaves EngineJson set. The makers must go back too,
    // since a CountingMaker left installed would refer to a counter that died with the test body.
    ~JsonAuthorityTest() override {
        JsonAuthority::SetProvider(JsonProvider::LeanJson);
        JsonAuthority::SetPrettyPrint(false);
        JsonMakers::ExchangeObjMaker(&JsonMakers::DefaultObjMaker);
        JsonMakers::ExchangeArrMaker(&JsonMakers::DefaultArrMaker);
    }
    std::vector<std::string> Lines(LogType type) const { return h.LoggedMessages(type); }

    engine::testing::HeadlessEngine h;
    // Declared after h, so it is released before the engine harness is torn down.
    engine::Ref<Qonsole> asset;
};

// The returned maker keeps a reference to the counter, so the counter must outlive the time the
// maker stays installed. It delegates to the default maker, so parsing still gets an ordinary map.
JsonObjMakerFn CountingMaker(int& made) {
    return [&made](int32_t capacity) {
        ++made;
        return JsonMakers::DefaultObjMaker(capacity);
    };
}

TEST_F(JsonAuthorityTest, InitialState) {
    EXPECT_EQ(JsonAuthority::Provider(), JsonProvider::LeanJson);
    EXPECT_FALSE(JsonAuthority::PrettyPrint());
    EXPECT_EQ(JsonAuthority::Write(std::any()), "null");
    EXPECT_EQ(JsonAuthority::Write(std::map<std::string, int>{{"a", 1}}), R"({"a":1})");
    EXPECT_EQ(JsonAuthority::Write(Reward{3, 4}), R"({"fuds":3,"randomGenes":4})");
    // Setting the provider that is already active counts as success.
    EXPECT_TRUE(JsonAuthority::TrySetProvider(JsonProvider::LeanJson));
    EXPECT_EQ(JsonAuthority::JsonObjMaker(16)->BucketCount(), HashMapParams(16).MinSize);
    // The argument is a capacity and not a size: room for four elements, none of them present.
    EXPECT_EQ(JsonAuthority::JsonArrMaker(4)->capacity(), 4u);
    EXPECT_EQ(JsonAuthority::JsonArrMaker(4)->size(), 0u);
}

// Reward{3, 0} has one member at its default, which tells the package apart from the other
// providers. An empty any, nullptr, an empty shared_ptr and an empty optional must each give the
// row's text for no value.
TEST_F(JsonAuthorityTest, EveryProviderWrites) {
    struct Case {
        JsonProvider provider;
        bool pretty;
        const char* reward;
        const char* none;
    };
    const Case cases[] = {
        {JsonProvider::LeanJson, false, R"({"fuds":3,"randomGenes":0})", "null"},
        {JsonProvider::LeanJson, true, "{\n  \"fuds\": 3,\n  \"randomGenes\": 0\n}", "null"},
        {JsonProvider::Default, false, R"({"fuds":3,"randomGenes":0})", "null"},
        // The package leaves out members equal to their default.
        {JsonProvider::PackageJson, false, R"({"fuds":3})", "null"},
        {JsonProvider::PackageJson, true, "{\n  \"fuds\": 3\n}", "null"},
        {JsonProvider::EngineJson, false, R"({"fuds":3,"randomGenes":0})", "null"},
        {JsonProvider::None, false, "Reward", "null"},  // the readable name: no namespace
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.provider));
        // Ends with each pass, so a row never inherits the provider or pretty flag of the row
        // before.
        const JsonAuthority::Scope scope(c.provider, c.pretty);
        EXPECT_EQ(JsonAuthority::Write(Reward{3, 0}), c.reward);
        EXPECT_EQ(JsonAuthority::Write(std::any()), c.none);
        EXPECT_EQ(JsonAuthority::Write(nullptr), c.none);
        EXPECT_EQ(JsonAuthority::Write(std::shared_ptr<Reward>()), c.none);
        EXPECT_EQ(JsonAuthority::Write(std::optional<int>()), c.none);
    }
}

// With None nothing is parsed: the text is handed on as it came, whatever type the caller asked
// for.
TEST_F(JsonAuthorityTest, NoneProviderPassesTextThrough) {
    const JsonAuthority::Scope scope(JsonProvider::None, false);
    EXPECT_EQ(JsonAuthority::Write(5), "5");
    EXPECT_EQ(JsonAuthority::Write(std::string("abc")), "abc");
    // The text need not be JSON; the whole of it becomes the single entry "json".
    const JsonObjectPtr map = JsonAuthority::ReadDictionary("abc");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Count(), 1);
    EXPECT_EQ(std::any_cast<std::string>((*map)["json"]), "abc");

    std::istringstream stream("{\"a\": 1}");
    const std::any read = JsonAuthority::Read<int32_t>(stream);
    // Read<int32_t> still yields a string here, so a caller that casts to the requested type would
    // fail.
    EXPECT_EQ(std::any_cast<std::string>(read), "{\"a\": 1}");
    // Read is the one call so far that warns; the writes and ReadDictionary before it logged no
    // warning.
    ASSERT_EQ(Lines(LogType::Warning).size(), 1u);
    EXPECT_NE(Lines(LogType::Warning)[0].find("JsonProvider is set to None"), std::string::npos);

    std::istringstream text("whole text");
    std::string all;
    EXPECT_TRUE(JsonAuthority::TryRead(text, all));
    EXPECT_EQ(all, "whole text");
    std::istringstream number("5");
    // Starts at 9 to show that a failed TryRead overwrites the target with zero. The text "5"
    // would be a number, but without parsing it fits just a string target.
    int32_t n = 9;
    EXPECT_FALSE(JsonAuthority::TryRead(number, n));
    EXPECT_EQ(n, 0);
}

TEST_F(JsonAuthorityTest, ReadDictionaryByProvider) {
    EXPECT_FALSE(JsonAuthority::ReadDictionary("[1, 2]"));  // a list is no dictionary, and no error
    EXPECT_FALSE(JsonAuthority::ReadDictionary("7"));
    EXPECT_FALSE(JsonAuthority::ReadDictionary(""));
    const JsonObjectPtr lean = JsonAuthority::ReadDictionary(R"({"a": 1, "b": [true]})");
    ASSERT_TRUE(lean);
    {
        const JsonAuthority::Scope scope(JsonProvider::EngineJson, false);
        const JsonObjectPtr engine = JsonAuthority::ReadDictionary(R"({"a": 1, "b": [true]})");
        ASSERT_TRUE(engine);
        // Values held in std::any can't be compared directly, so both maps are written by the same
        // writer and their texts compared.
        EXPECT_EQ(LeanJson::Serialize(engine, false), LeanJson::Serialize(lean, false));
        // The four LeanJson reads above logged no warning; this one comes from the EngineJson
        // read.
        EXPECT_EQ(Lines(LogType::Warning).size(), 1u);
    }
    {
        const JsonAuthority::Scope scope(JsonProvider::PackageJson, false);
        const JsonObjectPtr package = JsonAuthority::ReadDictionary(R"({"a": 1, "b": [true]})");
        ASSERT_TRUE(package);
        EXPECT_EQ(std::any_cast<int64_t>((*package)["a"]), 1);
        // The package differs from LeanJson on the same input: empty text gives an empty map
        // instead of a null pointer, and a list throws instead of giving null.
        EXPECT_EQ(JsonAuthority::ReadDictionary("")->Count(), 0);
        EXPECT_THROW(JsonAuthority::ReadDictionary("[1]"), base::JsonException);
    }
}

TEST_F(JsonAuthorityTest, EveryProviderReads) {
    for (const JsonProvider provider : {JsonProvider::LeanJson, JsonProvider::PackageJson, JsonProvider::EngineJson}) {
        SCOPED_TRACE(static_cast<int>(provider));
        const JsonAuthority::Scope scope(provider, false);
        std::istringstream stream(R"({"fuds": 5, "randomGenes": 6})");
        const std::any read = JsonAuthority::Read<Reward>(stream);
        // The pointer form of any_cast gives null on a wrong type, so the test stops here rather
        // than throwing at the cast below.
        ASSERT_TRUE(std::any_cast<Reward>(&read));
        EXPECT_EQ(std::any_cast<Reward>(read).randomGenes, 6);
        std::istringstream again(R"({"fuds": 7})");
        Reward reward;
        EXPECT_TRUE(JsonAuthority::TryRead(again, reward));
        EXPECT_EQ(reward.fuds, 7);
        std::istringstream untyped(R"({"k": [1]})");
        EXPECT_TRUE(AsJsonObject(JsonAuthority::Read(untyped)));
    }
    // The engine utility reads records only: a generic type warns and goes to LeanJson.
    EXPECT_EQ(Lines(LogType::Warning).size(), 1u);
}

// The text is a well-formed object, so it is the component type that is turned away: an empty
// result and one logged error, no exception.
TEST_F(JsonAuthorityTest, EngineObjectTypesAreNotRead) {
    std::istringstream stream("{}");
    EXPECT_FALSE(JsonAuthority::Read<Widget>(stream).has_value());
    EXPECT_EQ(Lines(LogType::Error).size(), 1u);
}

// Pins down which routes close the caller's file: LeanJson and PackageJson do, EngineJson and None
// leave it open. Callers that go on writing to the stream depend on this.
TEST_F(JsonAuthorityTest, WriterClosingByRoute) {
    // Per process: test programs of several checkouts may run at once.
    const auto path =
        std::filesystem::temp_directory_path() / ("json-authority-route-" + std::to_string(::getpid()) + ".json");
    const auto written = [&](JsonProvider provider) {
        const JsonAuthority::Scope scope(provider, false);
        std::ofstream file(path);
        JsonAuthority::Write(Reward{1, 2}, file);
        const bool open = file.is_open();
        // Flushes the text of the routes that left the file open; without it the read below could
        // find an empty file.
        file.close();
        std::ifstream in(path);
        return std::make_pair(open, std::string(std::istreambuf_iterator<char>(in), {}));
    };
    EXPECT_EQ(written(JsonProvider::LeanJson), std::make_pair(false, std::string(R"({"fuds":1,"randomGenes":2})")));
    EXPECT_EQ(written(JsonProvider::PackageJson), std::make_pair(false, std::string(R"({"fuds":1,"randomGenes":2})")));
    EXPECT_EQ(written(JsonProvider::EngineJson), std::make_pair(true, std::string(R"({"fuds":1,"randomGenes":2})")));
    EXPECT_EQ(written(JsonProvider::None).first, true);
    std::filesystem::remove(path);
}

TEST_F(JsonAuthorityTest, ScopeReplacesOnlyWhatItIsGiven) {
    int outer = 0;
    int inner = 0;
    // A maker other than the default is installed first, so the end of the scope must bring back
    // this one and not merely the default.
    JsonMakers::ExchangeObjMaker(CountingMaker(outer));
    {
        const JsonAuthority::Scope scope(CountingMaker(inner), nullptr);
        // The two objects go through the inner maker; the enclosing list goes through the array
        // maker and isn't counted.
        LeanJson::Deserialize("[{}, {}]");
        EXPECT_EQ(inner, 2);
        EXPECT_EQ(JsonAuthority::JsonArrMaker(4)->capacity(), 4u);  // the array maker stayed
    }
    LeanJson::Deserialize("{}");
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 2);
}

TEST_F(JsonAuthorityTest, ScopesNestAndRestoreOnce) {
    // Not const, unlike the other scopes, because it is disposed by hand below. Its destructor
    // then disposes it once more, which must change nothing either.
    JsonAuthority::Scope outer(JsonProvider::PackageJson, true);
    {
        const JsonAuthority::Scope inner(JsonProvider::None, false);
        EXPECT_EQ(JsonAuthority::Provider(), JsonProvider::None);
        EXPECT_FALSE(JsonAuthority::PrettyPrint());
    }
    EXPECT_EQ(JsonAuthority::Provider(), JsonProvider::PackageJson);
    EXPECT_TRUE(JsonAuthority::PrettyPrint());
    outer.Dispose();
    EXPECT_EQ(JsonAuthority::Provider(), JsonProvider::LeanJson);
    // A change made between two disposals survives the second one.
    JsonAuthority::SetProvider(JsonProvider::EngineJson);
    outer.Dispose();
    EXPECT_EQ(JsonAuthority::Provider(), JsonProvider::EngineJson);
}

TEST_F(JsonAuthorityTest, PrettyScopeIndentsThePackageDefaults) {
    const Reward reward{1, 2};
    EXPECT_EQ(engine::json::JsonConvert::SerializeObject(reward), R"({"fuds":1,"randomGenes":2})");
    {
        // The provider stays LeanJson, yet direct package calls indent: the pretty flag also
        // reaches the package's default settings and is taken back with the scope.
        const JsonAuthority::Scope scope(JsonProvider::LeanJson, true);
        EXPECT_EQ(engine::json::JsonConvert::SerializeObject(reward), "{\n  \"fuds\": 1,\n  \"randomGenes\": 2\n}");
    }
    EXPECT_EQ(engine::json::JsonConvert::SerializeObject(reward), R"({"fuds":1,"randomGenes":2})");
}

}  // namespace
}  // namespace Quellix::Ostrel
