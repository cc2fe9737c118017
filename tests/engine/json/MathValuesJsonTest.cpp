// The engine's math values as members of stored records, and members read
// under the name older data gave them.
#include "base/Exceptions.h"
#include "engine/json/JsonConvert.h"
#include "engine/json/JsonUtility.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace jsontest {
namespace {

using engine::Color32;
using engine::Rect;
using engine::Vector2;
using engine::json::JsonConvert;
using engine::json::JsonUtility;

// The non-zero defaults carry weight: the overwrite test leaves out most members and expects
// exactly these numbers to survive.
struct Panel {
    Rect box{8.0f, 8.0f, 180.0f, 60.0f};
    Color32 tint{44, 42, 42, 219};
    Vector2 reference{362.0f, 643.0f};
    std::vector<Vector2> path;
};
// The order given here is the order in which the members appear in the text that ToJson is checked
// against, so reordering it breaks that test.
VORNAK_FIELDS(Panel, box, tint, reference, path)

Panel SamplePanel() {
    // The values cover a negative, a fraction with no exact binary form (0.1), a float large
    // enough to tempt a writer into an exponent (1e6), and both ends of a byte channel.
    Panel panel;
    panel.box = {-1.5f, 2.0f, 0.25f, 1e6f};
    panel.tint = {0, 128, 255, 7};
    panel.reference = {0.1f, -3.0f};
    panel.path = {{1.0f, 2.0f}, {-0.5f, 0.0f}};
    return panel;
}

void ExpectSamePanel(const Panel& actual, const Panel& expected) {
    EXPECT_EQ(actual.box, expected.box);
    EXPECT_EQ(actual.tint, expected.tint);
    EXPECT_TRUE(actual.reference.Equals(expected.reference));
    // A fatal check, because the loop below indexes both paths and would run past the end of a
    // shorter one. It leaves only this helper, not the calling test.
    ASSERT_EQ(actual.path.size(), expected.path.size());
    for (std::size_t i = 0; i < actual.path.size(); ++i) EXPECT_TRUE(actual.path[i].Equals(expected.path[i])) << i;
}

TEST(MathValuesJson, EngineUtilityWritesTheSerialisedFieldNamesAndReadsThemBack) {
    const Panel panel = SamplePanel();
    const std::string text = JsonUtility::ToJson(panel);
    // The whole text is compared, so spacing, member order and number form are all fixed: whole
    // floats keep ".0", while colour channels are plain integers.
    EXPECT_EQ(text, R"({"box":{"x":-1.5,"y":2.0,"width":0.25,"height":1000000.0},"tint":{"r":0,"g":128,"b":255,"a":7},)"
                    R"("reference":{"x":0.1,"y":-3.0},"path":[{"x":1.0,"y":2.0},{"x":-0.5,"y":0.0}]})");
    ExpectSamePanel(JsonUtility::FromJson<Panel>(text), panel);

    // A value record is filled in place: absent fields keep what they held.
    Panel partial;
    // Each nested object names one member. The box has only a width, so 8, 8 and 60 stay and 180
    // becomes 5.
    JsonUtility::FromJsonOverwrite(R"({"box":{"width":5},"tint":{"a":0},"reference":{"y":1}})", partial);
    EXPECT_EQ(partial.box, (Rect{8.0f, 8.0f, 5.0f, 60.0f}));
    EXPECT_EQ(partial.tint, (Color32{44, 42, 42, 0}));
    EXPECT_TRUE(partial.reference.Equals({362.0f, 1.0f}));
}

TEST(MathValuesJson, JsonPackageRoundTripsTheSameForm) {
    const Panel panel = SamplePanel();
    const std::string text = JsonConvert::SerializeObject(panel);
    // Only these fragments are pinned down, and the full text is printed if one is missing. The
    // round trip below covers the remaining members.
    EXPECT_NE(text.find(R"("tint":{"r":0,"g":128,"b":255,"a":7})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("reference":{"x":0.1,"y":-3.0})"), std::string::npos) << text;
    ExpectSamePanel(JsonConvert::DeserializeObject<Panel>(text), panel);
    // A channel out of a byte's range is the package's conversion error, not a wrapped value.
    EXPECT_THROW(JsonConvert::DeserializeObject<Panel>(R"({"tint":{"r":256}})"), base::JsonException);
}

TEST(MathValuesJson, EngineUtilityKeepsAChannelItCannotHoldInAByte) {
    struct Case {
        const char* value;
        std::uint8_t expected;  // the starting channel is 10
    };
    // Values are JSON source, so "\"7\"" is a string and not a number. 255.5 would round to 256
    // and -0.6 to -1, neither of which fits a byte, so the starting 10 stays.
    const std::vector<Case> cases = {
        {"0", 0},      {"255", 255},  {"254.6", 255}, {"2.5", 2},  // fractions round half to even
        {"256", 10},   {"-1", 10},    {"255.5", 10},  {"-0.6", 10},
        {"1e300", 10}, {"\"7\"", 10}, {"true", 10},   {"null", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Panel panel;
        panel.tint = {10, 10, 10, 10};
        // The value is spliced in unquoted, giving for example {"tint":{"g":256}}.
        JsonUtility::FromJsonOverwrite(std::string(R"({"tint":{"g":)") + c.value + "}}", panel);
        EXPECT_EQ(panel.tint.g, c.expected);
        EXPECT_EQ(panel.tint.r, 10) << "the other channels are untouched";
    }
}

enum class Policy : std::int32_t { Ignore = 0, Include = 1 };

struct Renamed {
    Policy policy = Policy::Ignore;
    std::int32_t count = 0;
};
// Only policy has an older name; count has none, so one table mixes both kinds.
VORNAK_FIELD_TABLE(Renamed, VORNAK_FIELD(policy).FormerName("oldPolicy"), VORNAK_FIELD(count))

struct RenamedChild : Renamed {
    std::int32_t extra = 0;
};
VORNAK_FIELD_TABLE(RenamedChild, VORNAK_BASE(Renamed), VORNAK_FIELD(extra).FormerName("bonus"))

static_assert(base::kHasFormerNames<Renamed> && base::kHasFormerNames<RenamedChild>);
static_assert(!base::kHasFormerNames<Panel>, "a table without former names takes the plain path");
// The index counts the base's entries first: policy is 0, count is 1 and extra is 2. A current
// name is not a former one, so looking up "extra" gives a negative result.
static_assert(base::FindFormerName<RenamedChild>("bonus") == 2 && base::FindFormerName<RenamedChild>("extra") < 0);

TEST(FormerNames, EngineUtilityReadsAFormerNameOnlyWhereTheCurrentIsAbsent) {
    struct Case {
        const char* json;
        Policy policy;
        std::int32_t extra;
    };
    // Both a base member and a derived member are renamed, so each row tests the two levels
    // together. A null under the current name still blocks the old name, and policy keeps its
    // initial Ignore.
    const std::vector<Case> cases = {
        {R"({"oldPolicy":1,"bonus":4})", Policy::Include, 4},
        {R"({"policy":1,"extra":4})", Policy::Include, 4},
        {R"({"policy":0,"oldPolicy":1,"extra":3,"bonus":4})", Policy::Ignore, 3},  // the current name wins
        {R"({"oldPolicy":1,"policy":0,"bonus":4,"extra":3})", Policy::Ignore, 3},  // in either order
        {R"({"policy":null,"oldPolicy":1})", Policy::Ignore, 0},                   // present, though null
        {R"({"OLDPOLICY":1,"Bonus":4})", Policy::Ignore, 0},                       // matched exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new record is made for each row, so Ignore and 0 in the expectations also stand for
        // members that nothing was read into.
        const auto read = JsonUtility::FromJson<RenamedChild>(c.json);
        EXPECT_EQ(read.policy, c.policy);
        EXPECT_EQ(read.extra, c.extra);
    }
    RenamedChild written;
    written.policy = Policy::Include;
    // Writing uses current names only, with the base's members ahead of the derived one and the
    // enum as its number.
    EXPECT_EQ(JsonUtility::ToJson(written), R"({"policy":1,"count":0,"extra":0})");
}

TEST(FormerNames, TheJsonPackageKnowsOnlyTheCurrentName) {
    // The old name is passed over without an exception, and policy is left at its initial Ignore.
    EXPECT_EQ(JsonConvert::DeserializeObject<Renamed>(R"({"oldPolicy":1})").policy, Policy::Ignore);
    EXPECT_EQ(JsonConvert::DeserializeObject<Renamed>(R"({"policy":1})").policy, Policy::Include);
}

}  // namespace
}  // namespace jsontest
