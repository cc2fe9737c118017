// The debug overlay samples its counters at its interval; a counter the
// engine does not have is logged once and the others go on.

#include "framework/telemon/DebugPerformanceManager.h"

#include "core/log/Qonsole.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Quellix::Telemon {
namespace {

TEST(DebugPerformanceManagerTest, SamplesAtItsIntervalAndNamesAnInvalidCounterOnce) {
    // With frames of 0.1 s, the 0.25 s interval is first passed on the third frame, at 0.3 s. The
    // 12 steps below last 1.2 s and so give 1.2 / 0.3 = 4 samples.
    engine::testing::HeadlessEngine h(0.1f);
    h.Launch();
    const engine::Ref<Ostrel::Qonsole> qonsole =
        engine::ScriptableObject::CreateInstance<Ostrel::Qonsole>();  // the core log
    auto& manager = engine::GameObject::Create("overlay").AddComponent<DebugPerformanceManager>();
    h.Step();
    EXPECT_EQ(manager.ProfileRecorderTracker(), nullptr) << "nothing before Initialize";
    manager.Initialize(0.25f, 4);
    manager.ProfileRecorderTracker()->AddRecorder("System Used Memory", ProfilerCategory::Memory, 4);
    // The same name again, with another last argument. The count of 4 below fits this counter and
    // the three invalid ones, so the repeat adds no entry.
    manager.ProfileRecorderTracker()->AddRecorder("System Used Memory", ProfilerCategory::Memory, 9);
    h.Step(12);

    const auto& recorders = manager.ProfileRecorderTracker()->Recorders();
    ASSERT_EQ(recorders.Count(), 4u);
    EXPECT_EQ(recorders.At("System Used Memory").statistics.overallStats.sampleCount, 4) << "every 0.3 s of 1.2 s";
    std::vector<std::string> errors;
    // Filtered by the message text, so that other errors in the log do not count. An error at each
    // of the four samples would give 12 lines instead of 3.
    for (const std::string& line : h.LoggedMessages(engine::LogType::Error)) {
        if (line.find("Invalid Release Profiler: ") != std::string::npos) errors.push_back(line);
    }
    EXPECT_EQ(errors.size(), 3u) << "GC Used Memory, Total Reserved Memory and PlayerLoop, once each";
    EXPECT_NE(manager.ProfileRecorderTracker()->DisplayStrings().find("System Used Memory: "), std::string::npos);
}

}  // namespace
}  // namespace Quellix::Telemon
