// The order of one frame, over a recorded trace: start-up hooks, the early
// slot, Start, fixed steps with the physics slot and their routines, Update,
// routines, animator slot, LateUpdate, render slot, OnGUI, end-of-frame
// routines, deferred destruction; and plug-ins that fail in their slot.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "tests/engine/physics2d/PhysicsScene.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Recorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::Recorder;
using testing::Trace;

// A recorder that also draws an immediate-mode GUI.
class GuiRecorder : public Recorder {
public:
    using Recorder::Recorder;

protected:
    void OnGUI() override { Record("OnGUI"); }

private:
    // Writes the same "label.hook" form as the entries of the base recorder, so both can be
    // compared in one expected list.
    void Record(const char* hook) { trace().Add(label() + "." + hook); }
};

// Waits before it writes, so the first entry comes when the first wait ends and not when the
// routine starts. The label is taken by value and so lives in the coroutine's frame, while the
// trace is a reference and must outlive the routine. The loop has no end of its own.
Routine Repeat(Trace& trace, WaitInstruction wait, std::string label) {
    for (;;) {
        co_yield wait;
        trace.Add(label);
    }
}

TEST(FrameOrderTest, FramesRunTheirPhasesInTheEngineOrder) {
    // 0.03 s frames against the 0.02 s fixed step: 1, 2 and 1 fixed steps.
    Trace trace;  // outlives the engine, whose shutdown still records
    // Time left over carries to the next frame: 0.03 gives one step and leaves 0.01; 0.01 + 0.03
    // gives two and leaves nothing; the third frame is like the first.
    HeadlessEngine h(0.03f);
    h.AddScene("Start", [&trace](Scene) {
        auto& a = GameObject::Create("a").AddComponent<GuiRecorder>(trace, "a");
        GameObject& bObject = GameObject::Create("b");
        bObject.AddComponent<Recorder>(trace, "b");
        // Started from Start, which runs before the fixed steps of frame 1. The fixed and
        // end-of-frame routines therefore already write in frame 1, while the one that yields
        // nullptr waits for the next frame and first shows in frame 2.
        a.onStart = [&trace](Recorder& self) {
            self.StartCoroutine(Repeat(trace, WaitForFixedUpdate{}, "routine.fixed"));
            self.StartCoroutine(Repeat(trace, nullptr, "routine.next"));
            self.StartCoroutine(Repeat(trace, WaitForEndOfFrame{}, "routine.endOfFrame"));
        };
        // Destroys b in the middle of frame 2, from a's Update. The expected trace still has b's
        // Update and LateUpdate in that frame, with OnDisable and OnDestroy at its very end, and
        // nothing of b in frame 3.
        a.onUpdate = [&bObject](Recorder&) {
            if (Time::frameCount() == 2) Object::Destroy(&bObject);
        };
    });
    FrameLoop& loop = h.engine().loop();
    loop.slot(FrameSlot::Early).Add([&trace] { trace.Add("Early"); });
    // This slot belongs to the fixed step and not to the frame, so frame 2 with its two steps has
    // "Physics" twice, each time followed by the fixed routine.
    loop.slot(FrameSlot::Physics).Add([&trace] { trace.Add("Physics"); });
    loop.slot(FrameSlot::Animator).Add([&trace] { trace.Add("Animator"); });
    loop.slot(FrameSlot::Render).Add([&trace] { trace.Add("Render"); });

    struct Frame {
        const char* when;
        std::vector<std::string> trace;
    };
    // Only a draws a GUI, so b never has an OnGUI entry. The entries of a phase follow the order
    // in which the objects were made, a before b.
    const std::vector<Frame> frames = {
        {"launch",
         {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.OnApplicationFocus(True)",
          "b.OnApplicationFocus(True)"}},
        {"frame 1",
         {"Early", "a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "Physics", "routine.fixed", "a.Update",
          "b.Update", "Animator", "a.LateUpdate", "b.LateUpdate", "Render", "a.OnGUI", "routine.endOfFrame"}},
        {"frame 2",
         {"Early",         "a.FixedUpdate", "b.FixedUpdate", "Physics",  "routine.fixed", "a.FixedUpdate",
          "b.FixedUpdate", "Physics",       "routine.fixed", "a.Update", "b.Update",      "routine.next",
          "Animator",      "a.LateUpdate",  "b.LateUpdate",  "Render",   "a.OnGUI",       "routine.endOfFrame",
          "b.OnDisable",   "b.OnDestroy"}},
        {"frame 3",
         {"Early", "a.FixedUpdate", "Physics", "routine.fixed", "a.Update", "routine.next", "Animator", "a.LateUpdate",
          "Render", "a.OnGUI", "routine.endOfFrame"}},
    };

    h.Launch();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The first round checks what Launch itself wrote, before any frame has run. Taking the
        // trace also empties it, so each list holds the entries of its own frame alone.
        if (i > 0) h.Step();
        EXPECT_EQ(trace.Take(), frames[i].trace) << frames[i].when;
    }
}

TEST(FrameOrderTest, ExecutionOrderComesBeforeEnableOrderInEveryPhase) {
    Trace trace;
    HeadlessEngine h(0.02f);
    h.AddScene("Start", [&trace](Scene) {
        // Created in the opposite order to the one expected, and given their execution order only
        // after AddComponent. That Awake still runs early, plain, late shows that it waits until
        // the scene's function has built its objects.
        GameObject::Create("late").AddComponent<Recorder>(trace, "late").SetExecutionOrder(100);
        GameObject::Create("plain").AddComponent<Recorder>(trace, "plain");
        GameObject::Create("early").AddComponent<Recorder>(trace, "early").SetExecutionOrder(-5);
    });
    h.Launch();
    EXPECT_EQ(trace.Take(),
              (std::vector<std::string>{"early.Awake", "early.OnEnable", "plain.Awake", "plain.OnEnable", "late.Awake",
                                        "late.OnEnable", "early.OnApplicationFocus(True)",
                                        "plain.OnApplicationFocus(True)", "late.OnApplicationFocus(True)"}));
    h.Step();
    const std::vector<std::string> frame = trace.Take();
    // No plug-in writes to the trace here, so the frame opens with three Start entries at 0 to 2,
    // followed by the three FixedUpdate entries of its single step at 3 to 5.
    const std::vector<std::string> updates(frame.begin() + 3, frame.begin() + 6);
    EXPECT_EQ(std::vector<std::string>(frame.begin(), frame.begin() + 3),
              (std::vector<std::string>{"early.Start", "plain.Start", "late.Start"}));
    EXPECT_EQ(updates, (std::vector<std::string>{"early.FixedUpdate", "plain.FixedUpdate", "late.FixedUpdate"}));
}

TEST(FrameOrderTest, APluginThatThrowsIsLoggedAndTheOthersOfItsSlotStillRun) {
    Trace trace;
    HeadlessEngine h(0.02f);  // one fixed step a frame
    FrameLoop& loop = h.engine().loop();
    for (const FrameSlot slot : {FrameSlot::Early, FrameSlot::Physics, FrameSlot::Animator, FrameSlot::Render}) {
        const std::string name = std::to_string(static_cast<int>(slot));
        // The plug-in that throws is added before the one that records, so the record appears only
        // if the exception is caught around each plug-in and not around the whole slot.
        loop.slot(slot).Add([] { throw std::runtime_error("plug-in failed"); });
        // The name is captured by copy, because it is a local of the loop body and the plug-in
        // runs long after that has ended.
        loop.slot(slot).Add([&trace, name] { trace.Add(name); });
    }
    h.Launch();
    h.Step();
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"0", "1", "2", "3"}));
    // One exception from each of the four slots. The physics slot adds just one because the frame
    // has a single fixed step.
    EXPECT_EQ(h.LoggedMessages(LogType::Exception), std::vector<std::string>(4, "std::exception: plug-in failed"));

    // Removed by its token before the next frame, so "removed" must not appear, while the plug-ins
    // added earlier, including those that throw, go on as before.
    const base::EventToken token = loop.slot(FrameSlot::Render).Add([&trace] { trace.Add("removed"); });
    EXPECT_TRUE(loop.slot(FrameSlot::Render).Remove(token));
    h.Step();
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"0", "1", "2", "3"}));
}

// Writes its state's enter, update and exit to the trace of the test.
Trace* stateTrace = nullptr;
// The registry is given just this type and a name, with no trace to pass along, so the behaviour
// reaches the test's trace through the pointer above. That pointer must be set before the state is
// entered.
class StateRecorder : public StateMachineBehaviour {
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { stateTrace->Add("Idle.OnStateEnter"); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { stateTrace->Add("Idle.OnStateUpdate"); }
};

TEST(FrameOrderTest, ContactsFollowTheirPhysicsStepAndStateBehavioursRunInTheAnimatorSlot) {
    Trace trace;
    stateTrace = &trace;
    HeadlessEngine h(0.02f);  // one fixed step a frame
    h.engine().animation().registry().RegisterBehaviour<StateRecorder>("StateRecorder");
    // The behaviour is found by its name, which must match the one registered above. With a single
    // state in the layer, the animator enters Idle on its first update.
    const auto graph = AnimatorController::Parse(
        "Order", R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "behaviours": ["StateRecorder"]}]}]})");
    h.AddScene("Start", [&](Scene) {
        GameObject& sensor = GameObject::Create("sensor");
        // Neither object is given a position, so the two circles overlap from the first step: an
        // enter in frame 1, a stay in frame 2. The sensor has no body of its own; the mover brings
        // the Rigidbody2D.
        auto& trigger = sensor.AddComponent<CircleCollider2D>();
        trigger.SetIsTrigger(true);
        sensor.AddComponent<testing::ContactProbe>(trace);
        sensor.AddComponent<Recorder>(trace, "sensor");
        GameObject& mover = GameObject::Create("mover");
        mover.AddComponent<Rigidbody2D>();
        mover.AddComponent<CircleCollider2D>();
        mover.AddComponent<Animator>().SetRuntimeAnimatorController(Ref<AnimatorController>(graph.get()));
    });
    FrameLoop& loop = h.engine().loop();
    // In the expected trace these entries come after the contact and state callbacks of the same
    // slot, which shows that the engine's own physics and animator work is done before a plug-in
    // added here runs.
    loop.slot(FrameSlot::Physics).Add([&trace] { trace.Add("Physics"); });
    loop.slot(FrameSlot::Animator).Add([&trace] { trace.Add("Animator"); });

    struct Frame {
        const char* when;
        std::vector<std::string> trace;
    };
    // Entering the state takes the place of its update in frame 1; OnStateUpdate first comes in
    // frame 2.
    const std::vector<Frame> frames = {
        {"frame 1",
         {"sensor.Start", "sensor.FixedUpdate", "sensor.OnTriggerEnter2D(mover)", "Physics", "sensor.Update",
          "Idle.OnStateEnter", "Animator", "sensor.LateUpdate"}},
        {"frame 2",
         {"sensor.FixedUpdate", "sensor.OnTriggerStay2D(mover)", "Physics", "sensor.Update", "Idle.OnStateUpdate",
          "Animator", "sensor.LateUpdate"}},
    };
    h.Launch();
    // The scene is built during Launch, so the Awake, OnEnable and focus entries are dropped here
    // and the lists can begin with the first frame.
    trace.Clear();
    for (const Frame& frame : frames) {
        h.Step();
        EXPECT_EQ(trace.Take(), frame.trace) << frame.when;
    }
    // The trace is a local of this test, so the pointer must not keep its address once the test
    // has ended.
    stateTrace = nullptr;
}

}  // namespace
}  // namespace engine
