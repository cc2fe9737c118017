// The performance tracker in the engine's frame loop, clocks by hand:
// frame-time sequences against the frame rate, long frames and the time
// away; memory samples on real time; pings scripted through the engine's
// responder; the launch mark.

#include "framework/telemon/PerformanceTracker.h"

#include "core/scene/ActiveScene.h"
#include "engine/object/GameObject.h"
#include "engine/system/SystemService.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Quellix::Telemon {
namespace {

// Launches an engine with one scene and adds a tracker to it, then lets each test feed frames of
// chosen lengths. Time moves through these steps, so the expected rates can be worked out by hand.
class PerformanceTrackerTest : public ::testing::Test {
protected:
    PerformanceTrackerTest() {
        // The flag is static and outlives a single test, so it is set to a known value before the
        // engine launches.
        Ostrel::ActiveScene::SetQuitting(false);
        h.AddScene("Start");
        Ostrel::ActiveScene::RegisterActiveSceneListener();
        h.Launch();
        h.Step(2);  // the hub's runner is installed
        tracker = &engine::GameObject::Create("tracker").AddComponent<PerformanceTracker>();
        h.Step();
    }

    // Frames of the given lengths, in order.
    void Frames(const std::vector<float>& lengths) {
        // The length is set before the step that uses it. Afterwards the normal length is put
        // back, so later steps do not inherit the last one.
        for (const float length : lengths) {
            h.driver().SetFrameTime(length);
            h.Step();
        }
        h.driver().SetFrameTime(kFrame);
    }
    static std::vector<float> Repeat(float length, int count) {
        return std::vector<float>(static_cast<std::size_t>(count), length);
    }
    // Takes the first list by value and returns it extended, which lets calls be nested to put one
    // odd frame between two runs.
    static std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::testing::HeadlessEngine h{kFrame};
    // Refers to a component on an engine object; the fixture does not own it.
    PerformanceTracker* tracker = nullptr;
};

TEST_F(PerformanceTrackerTest, FrameTimesGiveRateAndLongFrames) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        float fps;
        int longFrames;
    };
    // The rate is frames over their summed length: 0.25 + 30 x 0.025 = 1 s gives 31, and 0.016 x
    // 20 + 0.09 = 0.41 s gives 21 / 0.41. A frame of 0.09 s counts as long after 0.16 s of short
    // frames, but not after only 0.016 s of them.
    const Case cases[] = {
        {"600 frames in 10 s", Repeat(kFrame, 600), 60.0f, 0},
        {"a long first frame", Join({0.25f}, Repeat(0.025f, 30)), 31 / 1.0f, 1},
        {"a 0.09 s frame among short ones", Join(Join(Repeat(0.016f, 10), {0.09f}), Repeat(0.016f, 10)), 21 / 0.41f, 1},
        {"a 0.09 s frame before the normal ones reach 0.1 s", Join({0.016f, 0.09f}, Repeat(0.016f, 4)), 6 / 0.17f, 0},
        {"a 0.08 s frame among short ones", Join(Join(Repeat(0.02f, 10), {0.08f}), Repeat(0.02f, 10)), 21 / 0.48f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One tracker serves all the cases, so a start has to clear the counts and the average of
        // the run before.
        tracker->StartTracking();
        Frames(c.frames);
        EXPECT_EQ(tracker->GetAverageFPS(), 0.0f) << "read before the stop";
        tracker->StopTracking();
        // The tolerance is a thousandth of the rate, 0.06 at 60 frames per second, which leaves
        // room for rounding in the summed float lengths.
        EXPECT_NEAR(tracker->GetAverageFPS(), c.fps, c.fps * 1e-3f);
        EXPECT_EQ(tracker->LongFrameCount(), c.longFrames);
        EXPECT_EQ(tracker->FrameCount(), static_cast<int>(c.frames.size()));
        EXPECT_EQ(tracker->GetAveragePing(), 0.0f) << "no address, no ping";
    }
}

TEST_F(PerformanceTrackerTest, TheTimeAwayNeitherCountsNorMakesALongFrame) {
    tracker->StartTracking();
    Frames(Repeat(0.02f, 10));
    // Pause and resume come with no step between them; the time away arrives as the length of the
    // next frame.
    h.engine().NotifyPause(true);
    h.engine().NotifyPause(false);
    Frames({30.0f});  // the frame that spans the time away
    Frames(Repeat(0.02f, 9));
    tracker->StopTracking();
    EXPECT_EQ(tracker->LongFrameCount(), 0);
    // The spanning frame is counted but its length is not: 10 + 1 + 9 = 20 frames over 19 x 0.02 =
    // 0.38 s, about 52.6. With the 30 s included the rate would fall below 1.
    EXPECT_NEAR(tracker->GetAverageFPS(), 20 / 0.38f, 0.1f);
}

TEST_F(PerformanceTrackerTest, MemoryIsSampledOnceASecondOfRealTime) {
    EXPECT_EQ(tracker->GetAverageSystemUsedRam(), 0.0f);
    EXPECT_EQ(tracker->GetAverageGCRam(), 0.0f);
    // Set before the start, so the 20 frames of 0.1 s cover four intervals of half a second.
    tracker->updateRateMS = 500;
    tracker->StartTracking();
    Frames(Repeat(0.1f, 20));
    tracker->StopTracking();
    // Another 2 s after the stop: a sampler still running would add about four samples and break
    // the upper bound of 5.
    Frames(Repeat(0.1f, 20));
    const engine::ProfilerRecorder reserved =
        engine::ProfilerRecorder::StartNew(engine::ProfilerRecorder::kGcReservedMemory);
    const double heapMiB = reserved.CurrentValue() / PerformanceTracker::MiB;
    // The comparison value is read after the run, when the heap may have changed, so the margin is
    // wide: a reading of 40 MiB accepts averages from 19 to 61.
    EXPECT_NEAR(tracker->GetAverageGCRam(), heapMiB, heapMiB * 0.5 + 1) << "11 samples of the process's data memory";
    EXPECT_GE(tracker->GetAverageSystemUsedRam(), 0.0f);
    // One at once, then one per 0.5 s of the 2 s of real time (a wait ends on a frame boundary), none after the stop.
    EXPECT_GE(tracker->SampleCount(), 4);
    EXPECT_LE(tracker->SampleCount(), 5);
}

TEST_F(PerformanceTrackerTest, PingsThatAnswerATimeAreAveraged) {
    std::vector<std::shared_ptr<engine::Ping::State>> pings;
    // Keeps each ping unanswered until the test finishes it, so the test decides when an answer
    // comes and what it says.
    h.engine().system().SetPingResponder(
        [&](std::shared_ptr<engine::Ping::State> ping) { pings.push_back(std::move(ping)); });

    tracker->StartTracking("");
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Error),
              std::vector<std::string>{"An empty ipv4 was given. Likely meaning unable to resolve hostname to ipv4"});
    EXPECT_TRUE(tracker->IsTracking());
    tracker->StopTracking();

    tracker->StartTracking("10.0.0.2");
    // One ping in total also shows that the run with the empty address sent none.
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_EQ(pings[0]->address(), "10.0.0.2");
    Frames(Repeat(0.25f, 8));
    EXPECT_EQ(pings.size(), 1u) << "the next ping waits for this one's answer";
    pings[0]->Finish(40);
    Frames(Repeat(0.25f, 5));
    ASSERT_EQ(pings.size(), 2u);
    pings[1]->Finish(-1);  // failed: not counted
    Frames(Repeat(0.25f, 5));
    ASSERT_EQ(pings.size(), 3u);
    pings[2]->Finish(50);
    Frames(Repeat(0.25f, 5));
    tracker->StopTracking();
    // (40 + 50) / 2 = 45. Counting the failed ping's -1 as a time would give 89 / 3, about 29.7.
    EXPECT_EQ(tracker->GetAveragePing(), 45.0f);
    // The count is noted rather than fixed, since a further ping may have gone out after the third
    // answer. Finishing them all then frees a sampler that was waiting on an answer, so one still
    // alive would send again.
    const std::size_t sent = pings.size();
    for (const auto& ping : pings) ping->Finish(10);
    Frames(Repeat(0.25f, 10));
    EXPECT_EQ(pings.size(), sent) << "the sampler stopped with the tracking";
}

TEST_F(PerformanceTrackerTest, TheAppLaunchIsMarkedOnce) {
    Frames(Repeat(0.5f, 4));
    const float marked = PerformanceTracker::MarkAppLaunch();
    EXPECT_GT(marked, 1.0f);
    Frames({1.0f});
    // A second has passed since the mark, but the second call returns the first value and logs an
    // error instead of moving it.
    EXPECT_EQ(PerformanceTracker::MarkAppLaunch(), marked);
    EXPECT_EQ(PerformanceTracker::GetAmbitAppLaunchTime(), marked);
    EXPECT_EQ(
        h.LoggedMessages(engine::LogType::Error),
        std::vector<std::string>{"Please only call this once, call the function to get the app launch time otherwise"});
}

}  // namespace
}  // namespace Quellix::Telemon
