// The drivers: headless frames on simulated time (real-time waits and the
// tick count follow the frames; optionally each frame is one fixed step),
// and the real-time driver's pacing, focus, pause and quit over a scripted
// window pump whose waits move the manual clock.

#include "engine/application/Application.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/RealtimeDriver.h"
#include "engine/loop/WindowPump.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/time/ClockService.h"
#include "engine/time/Time.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Recorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::Recorder;
using testing::Trace;

// An empty component, there because a coroutine is started on a component.
class Host : public Component {};

TEST(HeadlessDriverTest, RealTimeIsSimulatedTime) {
    // Frames of 0.25 s are exact in binary floating point, so four of them add up to exactly 1 s
    // and the wait ends on frame 4, not one later through rounding.
    HeadlessEngine h(0.25f);
    h.Launch();
    Host& host = GameObject::Create("host").AddComponent<Host>();
    std::vector<int> resumed;
    // The list comes in as a parameter instead of a capture, because a coroutine lambda's captures
    // live in the lambda object and not in the coroutine's own frame.
    auto wait = [](std::vector<int>& frames) -> Routine {
        co_await WaitForSecondsRealtime{1.0f};
        frames.push_back(Time::frameCount());
    };
    host.StartCoroutine(wait(resumed));
    // Both start values are arbitrary, so the checks compare differences: 4 frames of 250 ms are
    // 1000 ticks and 1000 ms of UTC time.
    const std::int32_t ticks = Time::tickCount();
    const base::DateTime utc = Time::utcNow();
    h.Step(4);
    EXPECT_EQ(resumed, (std::vector<int>{4}));
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
    EXPECT_EQ(Time::tickCount() - ticks, 1000);
    EXPECT_EQ((Time::utcNow() - utc).TotalMilliseconds(), 1000.0);
}

TEST(HeadlessDriverTest, EachFrameMayBeOneFixedStep) {
    HeadlessEngine h(0.25f);
    h.Launch();
    // From here the frame time follows the fixed step and the 0.25 s given above no longer counts:
    // two frames of 0.02 s, then one of 0.1 s once the step is changed. Three frames must
    // therefore give three fixed steps.
    h.driver().SetFollowFixedStep(true);
    std::vector<float> frames;
    h.engine().loop().slot(FrameSlot::Early).Add([&frames] { frames.push_back(Time::unscaledDeltaTime()); });
    h.Step(2);
    Time::SetFixedDeltaTime(0.1f);
    h.Step();
    EXPECT_EQ(frames, (std::vector<float>{0.02f, 0.02f, 0.1f}));
    EXPECT_EQ(h.engine().clock().fixedStepCount(), 3);
}

// Hands out scripted events, one batch per pass; its waits move the clock.
class ScriptedPump final : public WindowPump {
public:
    explicit ScriptedPump(ManualClockSource& clock) : clock_(clock) {}

    std::deque<WindowEvents> script;
    std::vector<double> waits;  // milliseconds

    // Takes one batch off the front for each pass. An empty script gives events with nothing set,
    // so a test needs to script only the passes that matter to it.
    WindowEvents Pump() override {
        if (script.empty()) return {};
        WindowEvents next = script.front();
        script.pop_front();
        return next;
    }
    // Nothing really sleeps. Moving the clock by the full duration makes the driver find its next
    // frame due, and the recorded waits show the pacing in milliseconds.
    void Wait(std::chrono::nanoseconds duration) override {
        waits.push_back(static_cast<double>(duration.count()) / 1e6);
        clock_.AdvanceNanoseconds(duration.count());
    }

private:
    ManualClockSource& clock_;
};

WindowEvents Focus(bool focused) {
    WindowEvents events;
    events.focused = focused;
    return events;
}

WindowEvents Background(bool inBackground) {
    WindowEvents events;
    events.inBackground = inBackground;
    return events;
}

class RealtimeDriverTest : public ::testing::Test {
protected:
    RealtimeDriverTest() : pump(h.clock()), driver(h.engine(), pump) {
        h.Launch();
        GameObject::Create("r").AddComponent<Recorder>(trace, "r");
        h.engine().loop().slot(FrameSlot::Early).Add([this] {
            // Adding 0.5 rounds to the nearest millisecond: 1/60 s is 16.67 ms and shows as 17,
            // where a plain cast would give 16.
            trace.Add("frame " + std::to_string(static_cast<int>(Time::unscaledDeltaTime() * 1000 + 0.5f)) + " ms");
        });
        // Drops what launching and creating the recorder wrote, so each test starts from an empty
        // trace.
        trace.Clear();
    }

    // The trace without the per-frame hooks.
    std::vector<std::string> Notifications() {
        std::vector<std::string> kept = trace.Take();
        // "Update" also matches FixedUpdate and LateUpdate. What stays is the application
        // notifications and the "frame" entries.
        std::erase_if(kept, [](const std::string& e) {
            return e.find("Update") != std::string::npos || e.find("Start") != std::string::npos;
        });
        return kept;
    }

    // The order of these members matters. They are built from top to bottom, so the pump finds the
    // clock and the driver finds the engine and the pump. They are destroyed in reverse, so the
    // trace outlives the engine that writes to it.
    Trace trace;
    HeadlessEngine h;
    ScriptedPump pump;
    RealtimeDriver driver;
};

TEST_F(RealtimeDriverTest, FramesKeepToTheTargetRate) {
    Application::SetTargetFrameRate(20);
    EXPECT_TRUE(driver.Tick());
    EXPECT_TRUE(pump.waits.empty()) << "the first frame is due at once";
    // At 20 frames a second a frame lasts 50 ms. With 10 ms already spent, the next wait is 40 ms;
    // the frame after it has no work and waits the full 50.
    h.clock().AdvanceSeconds(0.01);  // the frame's own work
    EXPECT_EQ(driver.Run(2), 2);
    EXPECT_EQ(pump.waits, (std::vector<double>{40.0, 50.0}));
    Application::SetTargetFrameRate(-1);
    driver.Tick();
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"frame 50 ms", "frame 50 ms", "frame 50 ms", "frame 17 ms"}))
        << "the first frame counts as one frame's time; -1 is the default rate";
}

TEST_F(RealtimeDriverTest, LosingFocusPausesUnlessRunningInTheBackground) {
    struct Pass {
        WindowEvents events;
        std::vector<std::string> trace;
    };
    // The passes build on each other. The third has no events and expects no entries, because the
    // pause from the second still holds and its notifications are not repeated. On return the
    // pause ends before the focus comes back, the reverse of losing it.
    const std::vector<Pass> passes = {
        {{}, {"frame 17 ms"}},
        {Focus(false), {"r.OnApplicationFocus(False)", "r.OnApplicationPause(True)"}},
        {{}, {}},
        {Focus(true), {"r.OnApplicationPause(False)", "r.OnApplicationFocus(True)", "frame 17 ms"}},
        {Background(true), {"r.OnApplicationPause(True)"}},
        {Background(false), {"r.OnApplicationPause(False)", "frame 17 ms"}},
    };
    for (std::size_t i = 0; i < passes.size(); ++i) {
        pump.script.push_back(passes[i].events);
        driver.Tick();
        EXPECT_EQ(Notifications(), passes[i].trace) << "pass " << i;
    }

    // The same loss of focus as in the second pass now brings the focus notification alone, and
    // the frame runs.
    Application::SetRunInBackground(true);
    pump.script.push_back(Focus(false));
    driver.Tick();
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"r.OnApplicationFocus(False)", "frame 17 ms"}));
}

TEST_F(RealtimeDriverTest, AQuitFromTheWindowEndsTheLoop) {
    // Two passes without events, then one with the quit set. The result of 2 shows that the pass
    // which receives the quit runs no frame.
    pump.script = {{}, {}, WindowEvents{true, {}, {}}};
    EXPECT_EQ(driver.Run(), 2);
    EXPECT_TRUE(h.engine().application().quitRequested());
}

}  // namespace
}  // namespace engine
