/*
 * Checks named timers and memory samplers against an engine whose clock and frames are moved by
 * hand. Timers are static and work without an asset, but leaving out the time spent away from the
 * application is tested with one present. Samplers belong to the asset: they record while frames
 * pass, and a value can be read after the first rest has ended and the batch has been folded. A
 * second fixture repeats the setup as a release build, where the stock samplers stay off by
 * default.
 */
#include "core/samplers/RuntimeSamplers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/device/DeviceFacts.h"
#include "core/scene/ActiveScene.h"
#include "engine/application/Application.h"
#include "engine/resources/ScriptableObject.h"
#include "engine/system/ProfilerRecorder.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

class RuntimeSamplersTest : public ::testing::Test {
protected:
    // The default argument lets `TEST_F` construct the fixture without arguments. Timers and the
    // quitting flag are static and outlive a test, so both are reset here. The listener is
    // registered before the launch, and the two steps give the global runner time to be installed.
    explicit RuntimeSamplersTest(bool debug = true) : h(engine::testing::HeadlessEngine::WithDebugBuild(debug)) {
        ActiveScene::SetQuitting(false);
        RuntimeSamplers::ClearAllTimers();
        h.AddScene("Start");
        ActiveScene::RegisterActiveSceneListener();
        h.Launch();
        h.Step(2);
    }
    // The event carries whether the application has focus, hence the negation.
    void Away(bool away) { engine::Application::focusChanged().Invoke(!away); }
    // Moves the clock without running a frame, so timers advance but samplers are not stepped.
    void Pass(double seconds) { h.clock().AdvanceSeconds(seconds); }
    static double Seconds(TimeInterval t) { return t.Seconds(); }

    engine::testing::HeadlessEngine h;
};

TEST_F(RuntimeSamplersTest, TimersLeaveOutTheTimeAwayWhileTheAssetIsEnabled) {
    const engine::Ref<RuntimeSamplers> asset = engine::ScriptableObject::CreateInstance<RuntimeSamplers>();
    RuntimeSamplers::StartTimer("run");
    Pass(4);
    Away(true);
    Pass(3);
    Away(false);
    Pass(3);
    // 4 + 3 + 3 = 10 seconds passed, 3 of them away, which leaves 7. The away time is kept apart
    // from the total, so the same timer can answer under either policy.
    EXPECT_NEAR(Seconds(RuntimeSamplers::GetDuration("run")), 7.0, 1e-6);
    EXPECT_NEAR(Seconds(RuntimeSamplers::GetDuration("run", DurationPolicy::IncludeMultitask)), 10.0, 1e-6);
    // Affects calls that name no policy, even for a timer started earlier. The checks further down
    // pass theirs explicitly for this reason.
    RuntimeSamplers::SetDefaultDurationPolicy(DurationPolicy::IncludeMultitask);
    EXPECT_NEAR(Seconds(RuntimeSamplers::GetDuration("run")), 10.0, 1e-6);

    // Focus lost while it ran, then stopped: everything until focus returns is left out.
    RuntimeSamplers::StartTimer("stopped");
    Pass(2);
    Away(true);
    Pass(1);
    // Time away is taken off when focus returns, not while it is missing, so the stop still
    // reports 2 + 1 = 3.
    EXPECT_NEAR(Seconds(RuntimeSamplers::StopTimer("stopped", DurationPolicy::IgnoreMultitask)), 3.0, 1e-6);
    Pass(4);
    Away(false);
    // The absence lasted 1 + 4 = 5 seconds, and the full span is taken off the 3 measured ones: 3
    // - 5 = -2. Callers must therefore expect a negative duration under this policy.
    EXPECT_NEAR(Seconds(RuntimeSamplers::GetDuration("stopped", DurationPolicy::IgnoreMultitask)), -2.0, 1e-6);
    EXPECT_NEAR(Seconds(RuntimeSamplers::GetDuration("stopped", DurationPolicy::IncludeMultitask)), 3.0, 1e-6);

    // Restarting clears the time away.
    RuntimeSamplers::StartTimer("run");
    Pass(1);
    EXPECT_NEAR(Seconds(RuntimeSamplers::GetDuration("run", DurationPolicy::IgnoreMultitask)), 1.0, 1e-6);
}

TEST_F(RuntimeSamplersTest, TimerOperations) {
    RuntimeSamplers::CreateTimer("t");  // works without an asset
    Pass(2);
    // Had this restarted the timer, the next line would read 0 instead of 2.
    RuntimeSamplers::CreateTimer("t");  // untouched
    EXPECT_NEAR(Seconds(RuntimeSamplers::GetDuration("t")), 2.0, 1e-6);
    EXPECT_NEAR(Seconds(RuntimeSamplers::StopTimer("t")), 2.0, 1e-6);
    EXPECT_FALSE(RuntimeSamplers::IsTimerRunning("t"));
    Pass(5);
    EXPECT_NEAR(Seconds(RuntimeSamplers::GetDuration("t")), 2.0, 1e-6);
    // The 5 seconds spent stopped are left out: 2 before the stop and 1 after the resume give 3.
    RuntimeSamplers::ResumeTimer("t");
    EXPECT_TRUE(RuntimeSamplers::IsTimerRunning("t"));
    Pass(1);
    EXPECT_NEAR(Seconds(RuntimeSamplers::GetDuration("t")), 3.0, 1e-6);  // as if the stop never passed
    RuntimeSamplers::ResumeTimer("t");                                   // running: nothing
    EXPECT_NEAR(Seconds(RuntimeSamplers::GetDuration("t")), 3.0, 1e-6);

    RuntimeSamplers::DeleteTimer("t");
    // An unknown name is not an error: durations come back as zero, and resuming does not create
    // the timer.
    EXPECT_EQ(RuntimeSamplers::GetDuration("t"), TimeInterval::Zero);
    EXPECT_EQ(RuntimeSamplers::StopTimer("t"), TimeInterval::Zero);
    EXPECT_FALSE(RuntimeSamplers::IsTimerRunning("t"));
    RuntimeSamplers::ResumeTimer("t");
    EXPECT_FALSE(RuntimeSamplers::IsTimerRunning("t"));
    EXPECT_EQ(RuntimeSamplers::DefaultDurationPolicy(), DurationPolicy::IgnoreMultitask);  // no asset
}

TEST_F(RuntimeSamplersTest, StockSamplersFoldABatchAfterTheFirstRest) {
    const engine::Ref<RuntimeSamplers> asset = engine::ScriptableObject::CreateInstance<RuntimeSamplers>();
    float mebibytes = -1.0f;
    // A failed sample still writes its output: the -1 is replaced by 0, so a caller cannot take an
    // old value for a reading.
    EXPECT_FALSE(RuntimeSamplers::SampleSystemRAM(mebibytes));
    EXPECT_EQ(mebibytes, 0.0f);
    double max = -1, min = -1, mean = -1, stdev = -1;
    // With no batch folded yet, the report writes zeros over the -1 values. The last argument is
    // the divisor for the reported unit.
    asset->m_RAMSampler->Report(max, min, mean, stdev, 1.0);
    EXPECT_EQ(max, 0.0);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(stdev, 0.0);

    // The first rest (5 s) passes while it records; the step after it folds the batch.
    h.Step(static_cast<int64_t>(CoarseSampler::DEFAULT_REST_SECONDS * 60) + 3);
    int64_t bytes = 0;
    ASSERT_TRUE(RuntimeSamplers::SampleSystemRAM(bytes));
    EXPECT_GT(bytes, 0);
    // The type of the output selects the unit: the integer overload gives bytes, the float one
    // mebibytes.
    ASSERT_TRUE(RuntimeSamplers::SampleSystemRAM(mebibytes));
    EXPECT_NEAR(mebibytes, static_cast<double>(bytes) / 1048576.0, 1e-2);
    EXPECT_EQ(DeviceFacts(std::make_unique<DeviceSources>()).CalcRAMUsageBytes(), bytes);  // the facts' memory use
    ASSERT_TRUE(RuntimeSamplers::SampleManagedRAM(bytes));
    EXPECT_GT(bytes, 0);
    double other = 0.0;
    EXPECT_TRUE(RuntimeSamplers::SampleOther(std::string(engine::ProfilerRecorder::kSystemUsedMemory), other));
    EXPECT_FALSE(RuntimeSamplers::SampleOther("Unknown Counter", other));
    EXPECT_EQ(other, 0.0);
    asset->m_RAMSampler->Report(max, min, mean, stdev, 1048576.0);
    EXPECT_NEAR(max, mebibytes, 1e-3);  // one batch
    EXPECT_DOUBLE_EQ(stdev, 0.0);

    // Disabled: the samplers are disposed and no longer ready.
    engine::Object::DestroyImmediate(asset.get());
    EXPECT_FALSE(RuntimeSamplers::Current());
    EXPECT_FALSE(RuntimeSamplers::SampleSystemRAM(bytes));
}

TEST_F(RuntimeSamplersTest, TheFirstSamplerOfANameWins) {
    const engine::Ref<RuntimeSamplers> asset = engine::ScriptableObject::CreateInstance<RuntimeSamplers>();
    // The three share the display name "Memory". What identifies a sampler is the counter name in
    // the second argument, and the twin's equals that of the stock sampler.
    auto twin = std::make_shared<CoarseSampler>("Memory", std::string(engine::ProfilerRecorder::kSystemUsedMemory));
    auto invalid = std::make_shared<CoarseSampler>("Memory", "");
    auto excluded = std::make_shared<CoarseSampler>("Memory", "Excluded");
    excluded->EnabledIn = CoarseSampler::EnableLevel::Disabled;
    asset->m_AdditionalSamplers = {twin, invalid, excluded, nullptr};
    EXPECT_EQ(asset->AllSamplers().size(), 4u);  // the two stock ones, the twin and the excluded one
    // Creating the asset has already set up the stock samplers, so the ones added afterwards need
    // this explicit second call.
    EXPECT_TRUE(asset->SetupSamplers());
    h.Step(static_cast<int64_t>(CoarseSampler::DEFAULT_REST_SECONDS * 60) + 3);
    EXPECT_TRUE(asset->m_RAMSampler->HasSamples());
    EXPECT_FALSE(twin->HasSamples());
    EXPECT_FALSE(twin->IsReady());  // never set up
    double sample = 0.0;
    EXPECT_FALSE(RuntimeSamplers::SampleOther("Excluded", sample));  // mapped, not set up
}

class ReleaseBuildSamplersTest : public RuntimeSamplersTest {
protected:
    // Runs the whole base setup again with a build that is not a debug one.
    ReleaseBuildSamplersTest() : RuntimeSamplersTest(false) {}
};

TEST_F(ReleaseBuildSamplersTest, StockSamplersDoNotRun) {
    const engine::Ref<RuntimeSamplers> asset = engine::ScriptableObject::CreateInstance<RuntimeSamplers>();
    // False says that no sampler was set up.
    EXPECT_FALSE(asset->SetupSamplers());
    // More than the 303 frames a sampler needs for its first batch, so a missing value cannot be
    // blamed on too short a wait.
    h.Step(320);
    int64_t bytes = -1;
    EXPECT_FALSE(RuntimeSamplers::SampleSystemRAM(bytes));
    EXPECT_EQ(bytes, 0);
    // One sampler allowed in this build is enough for the setup to report true.
    asset->m_RAMSampler->EnabledIn = CoarseSampler::EnableLevel::ReleaseBuild;
    EXPECT_TRUE(asset->SetupSamplers());
}

}  // namespace
}  // namespace Quellix::Ostrel
