// The order of one frame, over a recorded trace: start-up hooks, the early
// slot, Start, fixed steps with the physics slot and their routines, Update,
// routines, animator slot, LateUpdate, render slot, OnGUI, end-of-frame
// routines, deferred destruction; and plug-ins that fail in their slot.

#include "engine/loop/FrameLoop.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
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
    void Record(const char* hook) { trace().Add(label() + "." + hook); }
};

Routine Repeat(Trace& trace, WaitInstruction wait, std::string label) {
    for (;;) {
        co_yield wait;
        trace.Add(label);
    }
}

TEST(FrameOrderTest, FramesRunTheirPhasesInTheEngineOrder) {
    // 0.03 s frames against the 0.02 s fixed step: 1, 2 and 1 fixed steps.
    Trace trace;  // outlives the engine, whose shutdown still records
    HeadlessEngine h(0.03f);
    h.AddScene("Start", [&trace](Scene) {
        auto& a = GameObject::Create("a").AddComponent<GuiRecorder>(trace, "a");
        GameObject& bObject = GameObject::Create("b");
        bObject.AddComponent<Recorder>(trace, "b");
        a.onStart = [&trace](Recorder& self) {
            self.StartCoroutine(Repeat(trace, WaitForFixedUpdate{}, "routine.fixed"));
            self.StartCoroutine(Repeat(trace, nullptr, "routine.next"));
            self.StartCoroutine(Repeat(trace, WaitForEndOfFrame{}, "routine.endOfFrame"));
        };
        a.onUpdate = [&bObject](Recorder&) {
            if (Time::frameCount() == 2) Object::Destroy(&bObject);
        };
    });
    FrameLoop& loop = h.engine().loop();
    loop.slot(FrameSlot::Early).Add([&trace] { trace.Add("Early"); });
    loop.slot(FrameSlot::Physics).Add([&trace] { trace.Add("Physics"); });
    loop.slot(FrameSlot::Animator).Add([&trace] { trace.Add("Animator"); });
    loop.slot(FrameSlot::Render).Add([&trace] { trace.Add("Render"); });

    struct Frame {
        const char* when;
        std::vector<std::string> trace;
    };
    const std::vector<Frame> frames = {
        {"launch",
         {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.OnApplicationFocus(True)",
          "b.OnApplicationFocus(True)"}},
        {"frame 1",
         {"Early", "a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "Physics", "routine.fixed",
          "a.Update", "b.Update", "Animator", "a.LateUpdate", "b.LateUpdate", "Render", "a.OnGUI",
          "routine.endOfFrame"}},
        {"frame 2",
         {"Early", "a.FixedUpdate", "b.FixedUpdate", "Physics", "routine.fixed", "a.FixedUpdate",
          "b.FixedUpdate", "Physics", "routine.fixed", "a.Update", "b.Update", "routine.next", "Animator",
          "a.LateUpdate", "b.LateUpdate", "Render", "a.OnGUI", "routine.endOfFrame", "b.OnDisable",
          "b.OnDestroy"}},
        {"frame 3",
         {"Early", "a.FixedUpdate", "Physics", "routine.fixed", "a.Update", "routine.next", "Animator",
          "a.LateUpdate", "Render", "a.OnGUI", "routine.endOfFrame"}},
    };

    h.Launch();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i > 0) h.Step();
        EXPECT_EQ(trace.Take(), frames[i].trace) << frames[i].when;
    }
}

TEST(FrameOrderTest, ExecutionOrderComesBeforeEnableOrderInEveryPhase) {
    Trace trace;
    HeadlessEngine h(0.02f);
    h.AddScene("Start", [&trace](Scene) {
        GameObject::Create("late").AddComponent<Recorder>(trace, "late").SetExecutionOrder(100);
        GameObject::Create("plain").AddComponent<Recorder>(trace, "plain");
        GameObject::Create("early").AddComponent<Recorder>(trace, "early").SetExecutionOrder(-5);
    });
    h.Launch();
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{
                                "early.Awake", "early.OnEnable", "plain.Awake", "plain.OnEnable",
                                "late.Awake", "late.OnEnable", "early.OnApplicationFocus(True)",
                                "plain.OnApplicationFocus(True)", "late.OnApplicationFocus(True)"}));
    h.Step();
    const std::vector<std::string> frame = trace.Take();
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
        loop.slot(slot).Add([] { throw std::runtime_error("plug-in failed"); });
        loop.slot(slot).Add([&trace, name] { trace.Add(name); });
    }
    h.Launch();
    h.Step();
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(h.LoggedMessages(LogType::Exception),
              std::vector<std::string>(4, "std::exception: plug-in failed"));

    const base::EventToken token = loop.slot(FrameSlot::Render).Add([&trace] { trace.Add("removed"); });
    EXPECT_TRUE(loop.slot(FrameSlot::Render).Remove(token));
    h.Step();
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"0", "1", "2", "3"}));
}

}  // namespace
}  // namespace engine
