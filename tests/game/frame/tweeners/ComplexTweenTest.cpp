// Tween progress in the headless frame loop: 0.25 s frames, scaled and
// unscaled time, pause and resume, the end event.

#include "game/frame/tweeners/ComplexTween.h"

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DravEngine::Tweeners::ComplexTween;

// Fixture with one tween and a clock of 0.25 s frames. The curve runs from 10 to 20, so at
// progress t the tween's value is 10 + 10t, and a value at rest (10) cannot be mistaken for a
// plain zero.
class ComplexTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.AddScene("Start",
                   [this](engine::Scene) { tween = &engine::GameObject::Create("fade").AddComponent<ComplexTween>(); });
        h.Launch();
        tween->curve = engine::AnimationCurve::Linear(0.0f, 10.0f, 1.0f, 20.0f);
        tween->BindID(7);
        // Stores the id that comes with each end event, so tests can check both how many came and
        // whose they were.
        tween->OnOver.Add([this](int id) { overs.push_back(id); });
    }
    // Frames run until the end event, at most `limit`.
    int FramesToOver(int limit = 100) {
        // Counts only events raised from here on. -1 stands for none within the limit and cannot
        // equal an expected frame count.
        const std::size_t before = overs.size();
        for (int frames = 1; frames <= limit; ++frames) {
            h.Step();
            if (overs.size() > before) return frames;
        }
        return -1;
    }

    engine::testing::HeadlessEngine h{0.25f};
    ComplexTween* tween = nullptr;
    std::vector<int> overs;
};

TEST_F(ComplexTweenTest, ANewTweenIsOverAndStill) {
    EXPECT_TRUE(tween->IsOver());
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_FALSE(tween->enabled());
    // A new tween has not been played, so frames passing must not raise the end event.
    h.Step(3);
    EXPECT_TRUE(overs.empty());
}

TEST_F(ComplexTweenTest, DurationInUnscaledOrScaledTime) {
    struct Case {
        bool unscaled;
        float timeScale;
        float duration;
        int frames;
    };
    // Frames are the duration divided by the time a frame adds. Unscaled, 2 s / 0.25 s is 8 at
    // either time scale. Scaled by 0.5 a frame adds 0.125 s, giving 16; scaled by 2 it adds 0.5 s,
    // giving 4. Durations of 0 and -3 take 4 frames, as one second would.
    const Case cases[] = {
        {true, 1.0f, 2.0f, 8},  {true, 0.5f, 2.0f, 8}, {false, 0.5f, 2.0f, 16},
        {false, 2.0f, 2.0f, 4}, {true, 1.0f, 0.0f, 4}, {true, 1.0f, -3.0f, 4},
    };
    for (const Case& c : cases) {
        engine::Time::SetTimeScale(c.timeScale);
        tween->isUnscaled = c.unscaled;
        tween->SetTime(c.duration);
        tween->Play();
        EXPECT_EQ(FramesToOver(), c.frames)
            << "unscaled " << c.unscaled << " scale " << c.timeScale << " duration " << c.duration;
        EXPECT_TRUE(tween->IsOver());
        EXPECT_FALSE(tween->enabled());
        EXPECT_EQ(tween->GetNormalT(), 10.0f);  // the curve at 0 again
    }
    // One event for each of the six cases, each carrying the bound id 7.
    EXPECT_EQ(overs, std::vector<int>(6, 7));
}

TEST_F(ComplexTweenTest, ProgressFollowsTheCurveAndPausingHoldsIt) {
    tween->SetTime(2.0f);
    tween->Play();
    // Two frames are 0.5 s of 2 s, a progress of 0.25, so the curve gives 12.5.
    h.Step(2);
    EXPECT_FLOAT_EQ(tween->GetNormalT(), 12.5f);

    tween->Pause();
    EXPECT_TRUE(tween->IsPaused());
    EXPECT_FALSE(tween->IsPlaying());
    h.Step(5);
    EXPECT_FLOAT_EQ(tween->GetNormalT(), 12.5f);

    tween->Resume();
    EXPECT_TRUE(tween->IsPlaying());
    // 1.5 s remain, which is 6 frames; the five paused frames did not count.
    EXPECT_EQ(FramesToOver(), 6);
}

TEST_F(ComplexTweenTest, PauseAndResumeOutOfTheirStatesChangeNothing) {
    tween->Pause();  // stopped
    EXPECT_TRUE(tween->IsOver());
    EXPECT_FALSE(tween->IsPaused());

    tween->SetTime(1.0f);
    tween->Play();
    h.Step();
    // Resuming a playing tween must not restart it: after one frame of four the value stays at
    // 12.5, and three frames are left.
    tween->Resume();  // playing
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_FLOAT_EQ(tween->GetNormalT(), 12.5f);
    EXPECT_EQ(FramesToOver(), 3);
}

TEST_F(ComplexTweenTest, StopRaisesNothingAndPlayFromStartsPartWay) {
    tween->SetTime(1.0f);
    tween->Play();
    h.Step();
    tween->Stop();
    // Eight frames are twice the tween's length, so an end event still pending after Stop would
    // show up here. Stopping also puts the value back to the curve's start.
    h.Step(8);
    EXPECT_TRUE(overs.empty());
    EXPECT_EQ(tween->GetNormalT(), 10.0f);

    // Starting at half of one second gives the value 15 at once, before a frame runs, and leaves
    // 0.5 s, which is two frames.
    tween->PlayFrom(0.5f);
    EXPECT_FLOAT_EQ(tween->GetNormalT(), 15.0f);
    EXPECT_EQ(FramesToOver(), 2);
    tween->PlayFrom(7.0f);  // clamped to the end: over in the next frame
    EXPECT_EQ(FramesToOver(), 1);
}

}  // namespace
