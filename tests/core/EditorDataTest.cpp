// The editor data of the core events and singletons, as asset files hold it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FieldTable.h"
#include "core/components/AssetSingleton.h"
#include "core/components/QomponentSingleton.h"
#include "core/events/DelayedEvent.h"
#include "core/events/SceneEvent.h"
#include "core/events/ThingEvent.h"
#include "core/overlay/PerfGUI.h"
#include "core/samplers/RuntimeSamplers.h"
#include "core/scene/ActiveScene.h"
#include "core/time/TimeInterval.h"
#include "core/time/TimeIntervalField.h"
#include "engine/json/JsonUtility.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ScriptableObject.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

using engine::json::JsonUtility;

// The default of one second differs from the expected interval in each case of the first test, so
// a member that was never read shows up as a failure there. The second test relies on the same
// default staying put.
struct Timed {
    TimeInterval wait = TimeInterval::Second;
};
VORNAK_FIELDS(Timed, wait)

TEST(TimeIntervalFieldTest, EveryJsonFormReadsAndWritesBackTheSameInterval) {
    struct Case {
        const char* json;
        TimeInterval expected;
        const char* written;
    };
    // A whole number counts ticks, a number with a fraction counts seconds, and a string names its
    // unit. The object form holds a tick count, as number or string, and a flag that turns it into
    // frames. Writing uses two forms: a plain number for ticks and an "f" string for frames. At
    // 10,000 ticks per millisecond, "250ms" is therefore written as 2500000 and 1.5 seconds as
    // 15000000.
    const std::vector<Case> cases = {
        {R"({"wait": 1234})", TimeInterval::OfTicks(1234), R"({"wait":1234})"},
        {R"({"wait": "5f"})", TimeInterval::OfFrames(5), R"({"wait":"5f"})"},
        {R"({"wait": "250ms"})", TimeInterval::OfMillis(250), R"({"wait":2500000})"},
        {R"({"wait": 1.5})", TimeInterval::OfSeconds(1.5), R"({"wait":15000000})"},
        {R"({"wait": {"Ticks": 7, "m_AsFrames": true}})", TimeInterval::OfFrames(7), R"({"wait":"7f"})"},
        {R"({"wait": {"Ticks": "42"}})", TimeInterval::OfTicks(42), R"({"wait":42})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto read = JsonUtility::FromJson<Timed>(c.json);
        EXPECT_EQ(read.wait, c.expected);
        // The unit is compared on its own as well, so 5 frames read as 5 ticks would be caught
        // whatever the equality operator takes into account.
        EXPECT_EQ(read.wait.TicksAreFrames(), c.expected.TicksAreFrames());
        const std::string written = JsonUtility::ToJson(read);
        EXPECT_EQ(written, c.written);
        // The text may differ from the input, as with "250ms", but reading it again has to give
        // the same interval.
        EXPECT_EQ(JsonUtility::FromJson<Timed>(written).wait, c.expected) << "round trip";
    }
}

TEST(TimeIntervalFieldTest, AValueOfNoIntervalFormLeavesTheMember) {
    // A boolean, an array, an object without the known members and null are each skipped without
    // touching the member, so the default of one second remains.
    for (const char* json :
         {R"({"wait": true})", R"({"wait": [1]})", R"({"wait": {"Other": 1}})", R"({"wait": null})"}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(JsonUtility::FromJson<Timed>(json).wait, TimeInterval::Second);
    }
}

// Holds one event of each kind, so a single asset can cover their different settings.
class Schedule : public engine::ScriptableObject {
public:
    DelayedEvent onDue;
    SceneEvent onScene;
    ThingEvent<int> onCount;
};
// The names listed here are the JSON keys that the assets below use, so renaming a member also
// changes what stored data must say.
VORNAK_FIELDS(Schedule, onDue, onScene, onCount)

class Solo : public QomponentSingleton<Solo> {};
// Solo adds no fields of its own; naming the base is what makes the inherited singleton flags
// readable by the test below.
VORNAK_FIELDS_DERIVED(Solo, QomponentSingleton<Solo>)

class Config : public AssetSingleton<Config> {
public:
    int level = 0;
};
VORNAK_FIELDS_DERIVED(Config, AssetSingleton<Config>, level)

class EditorDataTest : public ::testing::Test {
protected:
    // Registers the type before any asset is loaded, because "$type":"Schedule" has to resolve to
    // a class. Launch is left to the tests, which write their own asset files first. The quitting
    // flag is set through a static call, so it is cleared here in case an earlier test left it on.
    EditorDataTest() {
        ActiveScene::SetQuitting(false);
        h.AddScene("Start");
        ActiveScene::RegisterActiveSceneListener();
        h.engine().resources().types().Register<Schedule>("Schedule");
        // An asset with no settings that serves as the target of the m_Context reference in the
        // next test.
        h.WriteAsset("Keys/Timer.asset", R"({"$type":"Schedule"})");
    }

    engine::testing::HeadlessEngine h;
};

TEST_F(EditorDataTest, EventSettingsComeFromTheAsset) {
    h.WriteAsset("Due.asset", R"({"$type":"Schedule",
        "onDue": {"m_IsEnabled": true, "m_Context": "Keys/Timer", "m_RunInGlobalContext": true,
                  "m_ScaledTime": true, "m_Delay": "3f", "persistentCalls": []},
        "onScene": {"m_IsEnabled": true},
        "onCount": {"m_IsEnabled": true}})");
    h.Launch();
    const engine::Ref<Schedule> due = engine::Resources::Load<Schedule>("Due");
    ASSERT_TRUE(due);
    const DelayedEvent& event = due->onDue;
    EXPECT_TRUE(event.IsEnabled());
    // The asset stores the context as a path. Comparing pointers shows that the path was resolved
    // to the same object that loading it directly returns, not to a second copy.
    EXPECT_EQ(event.m_Context.get(), engine::Resources::Load<Schedule>("Keys/Timer").get());
    EXPECT_TRUE(event.RunsGlobally());
    EXPECT_TRUE(event.m_ScaledTime);
    EXPECT_EQ(event.m_Delay, TimeInterval::OfFrames(3));
    EXPECT_TRUE(due->onScene.m_IsEnabled) << "a scene event is made disabled; the asset switches it on";
    int counted = 0;
    due->onCount.AddListener([&](int n) { counted += n; });
    // The event was enabled by the asset, so the listener runs once with 4; a second call would
    // make the sum 8.
    due->onCount.Invoke(4);
    EXPECT_EQ(counted, 4);

    // Writing turns the object reference back into its path and keeps the delay in frames, so the
    // output can be stored as an asset again.
    const std::string written = JsonUtility::ToJson(*due);
    for (const char* part : {R"("m_Context":"Keys/Timer")", R"("m_Delay":"3f")", R"("m_RunInGlobalContext":true)"}) {
        EXPECT_NE(written.find(part), std::string::npos) << part << " in " << written;
    }
}

TEST_F(EditorDataTest, AnEventWithoutSettingsKeepsItsDefaults) {
    h.WriteAsset("Plain.asset", R"({"$type":"Schedule"})");
    h.Launch();
    const engine::Ref<Schedule> plain = engine::Resources::Load<Schedule>("Plain");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->onDue.IsEnabled());
    EXPECT_FALSE(plain->onDue.m_Context);
    EXPECT_FALSE(plain->onDue.RunsGlobally());
    // The default delay is one frame, not zero.
    EXPECT_EQ(plain->onDue.m_Delay, TimeInterval::Frame);
    EXPECT_FALSE(plain->onScene.m_IsEnabled);
}

TEST_F(EditorDataTest, SingletonFlagsAndTheirFirstInitialisedEvent) {
    h.Launch();
    Solo& solo = engine::GameObject::Create("solo").AddComponent<Solo>();
    // Overwrites a component that is already attached. The delay of 20 has no unit and no
    // fraction, so it is read as 20 ticks.
    JsonUtility::FromJsonOverwrite(R"({"m_KeepAcrossLoads": true, "m_IsReplaceable": true,
        "m_IsValidWhileDisabled": true, "m_OnFirstInitialized": {"m_IsEnabled": true, "m_Delay": 20}})",
                                   solo);
    EXPECT_TRUE(solo.IsKeepAcrossLoads());
    EXPECT_TRUE(solo.IsReplaceable());
    EXPECT_TRUE(solo.IsValidWhileDisabled());
    EXPECT_TRUE(solo.m_OnFirstInitialized.IsEnabled());
    EXPECT_EQ(solo.m_OnFirstInitialized.m_Delay, TimeInterval::OfTicks(20));

    engine::Ref<Config> config;
    // TryCreate fills the reference passed to it; the assertion stops the test before an empty one
    // is dereferenced.
    ASSERT_TRUE(Asset::TryCreate(config, ""));
    // Sets an inherited flag, the class's own level and one member of the nested event in a single
    // pass, so base and derived fields are both covered.
    JsonUtility::FromJsonOverwrite(R"({"m_IsReplaceable": true, "level": 3,
        "m_OnFirstInitialized": {"m_ScaledTime": true}})",
                                   *config);
    EXPECT_TRUE(config->IsReplaceable());
    EXPECT_EQ(config->level, 3);
    EXPECT_TRUE(config->m_OnFirstInitialized.m_ScaledTime);
}

TEST_F(EditorDataTest, SamplerSettingsComeFromTheAsset) {
    h.engine().resources().types().Register<RuntimeSamplers>("RuntimeSamplers");
    // Enum members are stored as numbers: policy 1 is IncludeMultitask and EnabledIn 3 is
    // ReleaseBuild. The RAM sampler and the second listed sampler leave out members deliberately,
    // to show which value each of them then has.
    h.WriteAsset("Samplers.asset", R"({"$type":"RuntimeSamplers", "m_DefaultDurationPolicy": 1,
        "m_RAMSampler": {"BatchSize": 5, "RestInterval": "120f", "EnabledIn": 3},
        "m_AdditionalSamplers": [
            {"Category": "Render", "Stat": "Draw Calls Count", "BatchSize": 2, "RestInterval": "2s"},
            {"Category": "Memory", "Stat": "Texture Memory"}]})");
    h.Launch();
    const engine::Ref<RuntimeSamplers> samplers = engine::Resources::Load<RuntimeSamplers>("Samplers");
    ASSERT_TRUE(samplers);
    EXPECT_EQ(samplers->m_DefaultDurationPolicy, DurationPolicy::IncludeMultitask);

    // The built-in sampler is overwritten member by member, so the missing Stat keeps the counter
    // it was constructed with. The managed RAM sampler does not appear in the asset at all and
    // keeps its own counter too.
    const CoarseSampler& ram = *samplers->m_RAMSampler;
    EXPECT_EQ(ram.Stat, std::string(engine::ProfilerRecorder::kSystemUsedMemory))
        << "unset members keep the stock counter";
    EXPECT_EQ(ram.BatchSize, 5);
    EXPECT_EQ(ram.RestInterval, TimeInterval::OfFrames(120));
    EXPECT_EQ(ram.EnabledIn, CoarseSampler::EnableLevel::ReleaseBuild);
    EXPECT_EQ(samplers->m_ManagedRAMSampler->Stat, std::string(engine::ProfilerRecorder::kGcReservedMemory));

    // The assertion protects the two indexed reads that follow.
    ASSERT_EQ(samplers->m_AdditionalSamplers.size(), 2u);
    const CoarseSampler& draws = *samplers->m_AdditionalSamplers[0];
    EXPECT_EQ(draws.Category, "Render");
    EXPECT_EQ(draws.Stat, "Draw Calls Count");
    EXPECT_EQ(draws.BatchSize, 2);
    EXPECT_EQ(draws.RestInterval, TimeInterval::OfSeconds(2));
    const CoarseSampler& textures = *samplers->m_AdditionalSamplers[1];
    EXPECT_EQ(textures.BatchSize, CoarseSampler::DEFAULT_BATCH_SIZE) << "a listed sampler starts from the defaults";
    EXPECT_EQ(textures.RestInterval, TimeInterval::OfSeconds(CoarseSampler::DEFAULT_REST_SECONDS));
    EXPECT_EQ(textures.EnabledIn, CoarseSampler::DEFAULT_ENABLE_LVL);
}

TEST_F(EditorDataTest, ASamplersAssetOfTheOlderLayoutSetsThePolicyUnderItsFormerName) {
    h.engine().resources().types().Register<RuntimeSamplers>("RuntimeSamplers");
    h.WriteAsset("OldSamplers.asset", R"({"$type":"RuntimeSamplers", "m_TimerDurationPolicy": 1})");
    h.Launch();
    const engine::Ref<RuntimeSamplers> samplers = engine::Resources::Load<RuntimeSamplers>("OldSamplers");
    ASSERT_TRUE(samplers);
    // The value 1 was stored under the former name alone, so reaching this policy shows that the
    // former name is still accepted.
    EXPECT_EQ(samplers->m_DefaultDurationPolicy, DurationPolicy::IncludeMultitask);

    // Where both names are stored, in either order, the current one holds.
    for (const char* json : {R"({"m_DefaultDurationPolicy": 0, "m_TimerDurationPolicy": 1})",
                             R"({"m_TimerDurationPolicy": 1, "m_DefaultDurationPolicy": 0})"}) {
        SCOPED_TRACE(json);
        // Reset on each pass to the policy that must not survive. Without this the second pass
        // would start at IgnoreMultitask, left by the first, and would succeed even if nothing
        // were read.
        samplers->m_DefaultDurationPolicy = DurationPolicy::IncludeMultitask;
        JsonUtility::FromJsonOverwrite(json, *samplers);
        EXPECT_EQ(samplers->m_DefaultDurationPolicy, DurationPolicy::IgnoreMultitask);
    }
    // The loop ended with IgnoreMultitask, which is why 0 is expected in the output.
    const std::string written = JsonUtility::ToJson(*samplers);
    EXPECT_NE(written.find(R"("m_DefaultDurationPolicy":0)"), std::string::npos) << written;
    EXPECT_EQ(written.find("m_TimerDurationPolicy"), std::string::npos) << "only the current name is written";
}

TEST_F(EditorDataTest, PerfGraphSettings) {
    h.Launch();
    PerfGUI& gui = engine::GameObject::Create("perf").AddComponent<PerfGUI>();
    // The autosize interval 0 becomes TimeInterval::Zero, sample type 1 selects RAM, and the
    // sample period is given in frames.
    JsonUtility::FromJsonOverwrite(R"({"m_DrawOptions": 3, "m_AutosizeInterval": 0, "m_SampleType": 1,
        "m_MaxSampleCount": 12, "m_InitialCeiling": 500, "m_InitialFloor": 100, "m_SamplePeriod": "30f"})",
                                   gui);
    EXPECT_EQ(gui.m_DrawOptions, 3);
    EXPECT_EQ(gui.m_AutosizeInterval, TimeInterval::Zero);
    EXPECT_EQ(gui.Type(), PerfGUI::SampleType::RAM);
    EXPECT_EQ(gui.m_MaxSampleCount, 12);
    EXPECT_EQ(gui.m_InitialCeiling, 500);
    EXPECT_EQ(gui.m_InitialFloor, 100);
    EXPECT_EQ(gui.m_SamplePeriod, TimeInterval::OfFrames(30));
}

TEST_F(EditorDataTest, PerfGraphBoxColoursAndReferenceSize) {
    h.Launch();
    PerfGUI& gui = engine::GameObject::Create("perf").AddComponent<PerfGUI>();
    // Whole numbers are accepted for float members: x is given as 20 here and is written below as
    // 20.0. Colour channels stay integers.
    JsonUtility::FromJsonOverwrite(R"({"m_Placement": {"x": 20, "y": 30.5, "width": 200, "height": 80},
        "m_Background": {"r": 1, "g": 2, "b": 3, "a": 4}, "m_Line": {"r": 255, "g": 0, "b": 0, "a": 255},
        "m_ReferenceScreenSize": {"x": 1080, "y": 1920}})",
                                   gui);
    EXPECT_EQ(gui.m_Placement, (engine::Rect{20.0f, 30.5f, 200.0f, 80.0f}));
    EXPECT_EQ(gui.m_Background, (engine::Color32{1, 2, 3, 4}));
    EXPECT_EQ(gui.m_Line, (engine::Color32{255, 0, 0, 255}));
    EXPECT_TRUE(gui.m_ReferenceScreenSize.Equals({1080.0f, 1920.0f}));

    // Written in declaration order, and read back by a fresh graph.
    const std::string written = JsonUtility::ToJson(gui);
    // Each part must start after the one before it, which is what checks the order. Starting at 0
    // is fine for the first part, since the opening brace already takes position 0.
    size_t last = 0;
    // The draw options were not in the JSON above, so 103 is the component's default. The interval
    // and the sample type are searched by key alone, because just their position matters here.
    for (const char* part :
         {R"("m_DrawOptions":103)", R"("m_Placement":{"x":20.0,"y":30.5,"width":200.0,"height":80.0})",
          R"("m_Background":{"r":1,"g":2,"b":3,"a":4})", R"("m_Line":{"r":255,"g":0,"b":0,"a":255})",
          R"("m_AutosizeInterval")", R"("m_ReferenceScreenSize":{"x":1080.0,"y":1920.0})", R"("m_SampleType")"}) {
        const size_t at = written.find(part);
        ASSERT_NE(at, std::string::npos) << part << " in " << written;
        EXPECT_GT(at, last) << part << " in " << written;
        last = at;
    }
    // A new component starts from its defaults, so matching values can only have come through the
    // written text.
    PerfGUI& copy = engine::GameObject::Create("copy").AddComponent<PerfGUI>();
    JsonUtility::FromJsonOverwrite(written, copy);
    EXPECT_EQ(copy.m_Placement, gui.m_Placement);
    EXPECT_EQ(copy.m_Background, gui.m_Background);
    EXPECT_EQ(copy.m_Line, gui.m_Line);
    EXPECT_TRUE(copy.m_ReferenceScreenSize.Equals(gui.m_ReferenceScreenSize));
}

}  // namespace
}  // namespace Quellix::Ostrel
