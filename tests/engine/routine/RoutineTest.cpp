// Routines: the first step at once, each wait kind, nesting, stopping, the
// host's deactivation and destruction, and a throwing step.

#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// The tests start routines on a Host, an empty component, then step a headless engine and compare
// the frames or trace entries recorded by the routine bodies. StartCoroutine runs a routine up to
// its first wait before it returns, and later steps run inside the engine's Step. So a counter
// raised once per frame reads one more than the number of frames stepped. Most tests share a
// fixture that launches a scene holding one active host at frame 0.
class Host : public Component {};

// Records the frame count at each step, and ends after `steps` waits.
Routine Steps(std::vector<int>& frames, WaitInstruction wait, int steps) {
    frames.push_back(Time::frameCount());
    // There is one entry more than there are waits: two waits give three entries. The same `wait`
    // is yielded each time and has to start afresh, as 0.5 s does in frames 0, 2, 4.
    for (int i = 0; i < steps; ++i) {
        co_yield wait;
        frames.push_back(Time::frameCount());
    }
}

class RoutineTest : public ::testing::Test {
protected:
    // Frames of 0.25 s, so that waits in seconds are easy to count.
    RoutineTest() : h(0.25f) {
        // The scene callback runs during Launch, so `host` is set before any test body begins.
        h.AddScene("Start", [this](Scene) { host = &GameObject::Create("host").AddComponent<Host>(); });
        h.Launch();
    }

    HeadlessEngine h;
    Host* host = nullptr;
};

TEST(RoutineWaitTest, EachWaitResumesInItsFrame) {
    struct Case {
        const char* name;
        // A function and not a ready instruction, so that each wait is built after its own engine
        // has launched.
        std::function<WaitInstruction()> wait;
        std::vector<int> frames;  // frame count at each step (the first inside the start, at frame 0)
    };
    bool flag = false;
    // A condition that already holds costs no frame, hence {0, 0, 0}. Frames of 0.25 s hold
    // several fixed steps, so both fixed waits end in frame 1. Real seconds follow the stepped
    // frames too: 0.75 s is 3 frames.
    const std::vector<Case> cases = {
        {"next frame", [] { return WaitInstruction(nullptr); }, {0, 1, 2}},
        {"NextFrame", [] { return WaitInstruction(NextFrame{}); }, {0, 1, 2}},
        {"seconds (0.5 s = 2 frames)", [] { return WaitInstruction(WaitForSeconds{0.5f}); }, {0, 2, 4}},
        {"zero seconds (next frame)", [] { return WaitInstruction(WaitForSeconds{0.0f}); }, {0, 1, 2}},
        {"real seconds", [] { return WaitInstruction(WaitForSecondsRealtime{0.75f}); }, {0, 3, 6}},
        {"end of frame (this frame, then each frame)", [] { return WaitInstruction(WaitForEndOfFrame{}); }, {0, 1, 2}},
        {"fixed update (0.25 s frames: 12 fixed steps each)",
         [] { return WaitInstruction(WaitForFixedUpdate{}); },
         {0, 1, 1}},
        {"until (true at once)", [] { return WaitInstruction(WaitUntil{[] { return true; }}); }, {0, 0, 0}},
        {"until (frame 3)",
         [] { return WaitInstruction(WaitUntil{[] { return Time::frameCount() >= 3; }}); },
         {0, 3, 3}},
        {"while (frame < 2)",
         [] { return WaitInstruction(WaitWhile{[] { return Time::frameCount() < 2; }}); },
         {0, 2, 2}},
        {"until a flag set later", [&flag] { return WaitInstruction(WaitUntil{[&flag] { return flag; }}); }, {0, 4, 4}},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts the frame count at 0 again and leaves no routine from
        // the case before.
        HeadlessEngine fresh(0.25f);
        Host* freshHost = nullptr;
        fresh.AddScene("Start", [&freshHost](Scene) { freshHost = &GameObject::Create("host").AddComponent<Host>(); });
        fresh.Launch();
        flag = false;
        std::vector<int> frames;
        freshHost->StartCoroutine(Steps(frames, c.wait(), 2));
        // Eight frames are enough, as the longest case ends in frame 6.
        for (int frame = 1; frame <= 8; ++frame) {
            // Set before the step, so the condition holds within frame 4. The second wait then
            // finds it true and ends in the same frame.
            if (frame == 4) flag = true;
            fresh.Step();
        }
        EXPECT_EQ(frames, c.frames) << c.name;
    }
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartAndTheHandleOutlivesIt) {
    std::vector<std::string> trace;
    // A coroutine lambda reads its captures from the lambda object, not from its own frame. The
    // lambda must therefore be a named local that outlives the routine; a temporary would leave
    // the captures dangling after the first wait.
    auto routine = [&trace]() -> Routine {
        trace.push_back("first");
        co_yield nullptr;
        trace.push_back("second");
    };
    const RoutineHandle handle = host->StartCoroutine(routine());
    EXPECT_EQ(trace, std::vector<std::string>{"first"});
    // The two checks differ: the handle itself tells whether the routine was started, IsRunning
    // whether it still has steps to go.
    EXPECT_TRUE(handle);
    EXPECT_TRUE(handle.IsRunning());
    h.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(handle) << "a started routine keeps its handle";
    EXPECT_FALSE(handle.IsRunning());

    auto instant = []() -> Routine { co_return; };
    const RoutineHandle ended = host->StartCoroutine(instant());
    EXPECT_TRUE(ended) << "a routine that ends in its first step was still started";
    EXPECT_FALSE(ended.IsRunning());
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndAndTheOuterGoesOnInTheSameStep) {
    std::vector<std::string> trace;
    auto inner = [&trace]() -> Routine {
        trace.push_back("inner " + std::to_string(Time::frameCount()));
        // At 0.25 s a frame this takes two frames, so the first inner run spans frames 0 to 2 and
        // the second 2 to 4.
        co_await WaitForSeconds{0.5f};
        trace.push_back("inner " + std::to_string(Time::frameCount()));
    };
    auto outer = [&trace, &inner]() -> Routine {
        trace.push_back("outer " + std::to_string(Time::frameCount()));
        // The inner routine starts within this step. When it ends, the outer one goes on in the
        // same frame, which is why frame 2 appears three times in the trace.
        co_await inner();
        trace.push_back("outer " + std::to_string(Time::frameCount()));
        co_await inner();
        trace.push_back("outer " + std::to_string(Time::frameCount()));
    };
    host->StartCoroutine(outer());
    h.Step(6);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"outer 0", "inner 0", "inner 2", "outer 2", "inner 2", "inner 4", "outer 4"}));
}

// A hand-written enumerator: three steps, one frame apart.
class CountDown final : public IEnumerator {
public:
    explicit CountDown(int& count) : count_(count) {}
    // Decrements first, then reports whether to go on. From 3, the start leaves 2 and the next
    // frame 1, both true; the frame after leaves 0 and returns false, which ends it.
    bool MoveNext() override { return --count_ > 0; }
    const WaitInstruction& Current() const override { return wait_; }

private:
    int& count_;
    // Left at its default, which waits for the next frame.
    WaitInstruction wait_;
};

class WaitFrames final : public CustomYieldInstruction {
public:
    // The target frame is fixed at construction, when the routine reaches its wait: built in frame
    // 3 for 2 frames, it ends in frame 5.
    explicit WaitFrames(int frames) : until_(Time::frameCount() + frames) {}
    bool keepWaiting() override { return Time::frameCount() < until_; }

private:
    int until_;
};

TEST_F(RoutineTest, HandWrittenEnumeratorsAndCustomWaitsWork) {
    int count = 3;
    host->StartCoroutine(CountDown(count));
    EXPECT_EQ(count, 2);
    h.Step();
    EXPECT_EQ(count, 1);
    h.Step();
    EXPECT_EQ(count, 0);
    h.Step();
    // Another MoveNext would have made this -1, so an ended enumerator is not called again.
    EXPECT_EQ(count, 0) << "ended";

    std::vector<int> frames;
    auto waiting = [&frames]() -> Routine {
        frames.push_back(Time::frameCount());
        co_await std::make_shared<WaitFrames>(2);
        frames.push_back(Time::frameCount());
    };
    host->StartCoroutine(waiting());
    h.Step(4);
    EXPECT_EQ(frames, (std::vector<int>{3, 5}));
}

TEST_F(RoutineTest, WaitsForAnotherRoutineAndForAnAsyncOperation) {
    h.AddScene("Other");
    std::vector<std::string> trace;
    auto slow = [&trace]() -> Routine {
        co_await WaitForSeconds{0.5f};
        trace.push_back("slow done " + std::to_string(Time::frameCount()));
    };
    auto waiter = [&](RoutineHandle other) -> Routine {
        co_await other;
        trace.push_back("waited " + std::to_string(Time::frameCount()));
        // Additive loading keeps the Start scene, so the count after it is 2.
        co_await SceneManager::LoadSceneAsync("Other", LoadSceneMode::Additive);
        trace.push_back("loaded " + std::to_string(Time::frameCount()) + " " +
                        std::to_string(SceneManager::sceneCount()));
    };
    // The inner call runs first, so `slow` is started before the routine that waits for its
    // handle.
    host->StartCoroutine(waiter(host->StartCoroutine(slow())));
    h.Step(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"slow done 2", "waited 2", "loaded 3 2"}))
        << "the waiter goes on in the pass where the other routine ended (it started later), and"
           " after the scene load, done at the start of the next frame";
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    int a = 0;
    int b = 0;
    // The counter is a parameter and not a capture, so one lambda can serve two routines with
    // separate counters.
    auto count = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_yield nullptr;
        }
    };
    const RoutineHandle first = host->StartCoroutine(count(a));
    host->StartCoroutine(count(b));
    h.Step();
    host->StopCoroutine(first);
    EXPECT_FALSE(first.IsRunning());
    h.Step(2);
    // One from the start and one from the step before the stop. The other routine ran two frames
    // longer: 1 + 1 + 2 = 4.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    host->StopAllCoroutines();
    h.Step(2);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);

    // The handle is taken by reference because it does not exist yet during the first step.
    // StartCoroutine assigns it only after that step returns, so it may be read only after the
    // first wait.
    auto self = [](Host& me, RoutineHandle& mine, int& n) -> Routine {
        ++n;
        co_yield nullptr;
        me.StopCoroutine(mine);
        ++n;  // the step that stops itself still runs to its next wait
        co_yield nullptr;
        ++n;
    };
    int c = 0;
    RoutineHandle mine;
    mine = host->StartCoroutine(self(*host, mine, c));
    h.Step(3);
    // Once at the start and once in the step that stops itself. The last increment is not reached.
    EXPECT_EQ(c, 2);
}

TEST_F(RoutineTest, EndsWhenTheHostIsDeactivatedOrDestroyedButNotWhenOnlyDisabled) {
    int n = 0;
    auto count = [&n]() -> Routine {
        for (;;) {
            ++n;
            co_yield nullptr;
        }
    };
    host->StartCoroutine(count());
    host->SetEnabled(false);
    h.Step();
    EXPECT_EQ(n, 2) << "disabling the component alone leaves its routines running";
    host->SetEnabled(true);

    // Deactivating the object ends the routine for good, unlike disabling the component above. A
    // new one has to be started, as below.
    host->gameObject().SetActive(false);
    h.Step();
    EXPECT_EQ(n, 2);
    host->gameObject().SetActive(true);
    h.Step();
    EXPECT_EQ(n, 2) << "a deactivated host's routines do not come back";

    host->StartCoroutine(count());
    EXPECT_EQ(n, 3);
    // The object outlives this call until the coming step, in which the routine runs once more,
    // from 3 to 4. `host` must not be used after that.
    Object::Destroy(&host->gameObject());
    h.Step();
    EXPECT_EQ(n, 4) << "still running in the frame of the Destroy call";
    h.Step();
    EXPECT_EQ(n, 4);
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedAndLogged) {
    host->gameObject().SetActive(false);
    int n = 0;
    auto count = [&n]() -> Routine {
        ++n;
        co_return;
    };
    // The handle is empty and the count stays 0: a refused routine does not run even its first
    // step.
    EXPECT_FALSE(host->StartCoroutine(count()));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(h.LoggedMessages(LogType::Error),
              std::vector<std::string>{"Coroutine couldn't be started because the game object 'host' is inactive!"});
}

TEST_F(RoutineTest, AThrowingStepIsLoggedAndEndsOnlyThatRoutine) {
    int other = 0;
    auto failing = []() -> Routine {
        // The wait comes first so that the throw happens in a later step run by the engine and not
        // inside StartCoroutine.
        co_yield nullptr;
        throw base::InvalidOperationException("broken step");
    };
    auto count = [&other]() -> Routine {
        for (;;) {
            ++other;
            co_yield nullptr;
        }
    };
    const RoutineHandle handle = host->StartCoroutine(failing());
    host->StartCoroutine(count());
    h.Step(3);
    EXPECT_FALSE(handle.IsRunning());
    // One from the start and one for each of the three frames, including the frame in which the
    // other routine failed.
    EXPECT_EQ(other, 4);
    ASSERT_EQ(h.LoggedMessages(LogType::Exception),
              std::vector<std::string>{"System.InvalidOperationException: broken step"});
    EXPECT_EQ(h.logged().back().context.get(), host) << "logged with the host as context";
}

}  // namespace
}  // namespace engine
