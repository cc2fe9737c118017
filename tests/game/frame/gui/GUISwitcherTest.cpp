// The GUI switcher on the real animator: the switch table's matching rules,
// the initial state at the scenes' loaded event, the end event queued late
// in the frame and the animator turned off two frames after it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/log/LogType.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/frame/events/EventAggregator.h"
#include "game/frame/gui/GUISwitcher.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::GUI::GUISwitcher;
using Vornak::Events::Aggregators::EventAggregator;
using Vornak::Events::EventArgs::GUIStateEventArgs;
using GUIState = GUISwitcher::GUIState;

// Three screens; each switch animation shows one of them for 0.1 s and ends with the switcher's end
// event.
const char* kSwitchGraph = R"({
  "layers": [ { "name": "Base", "defaultState": "Idle",
    "states": [ { "name": "Idle" }, { "name": "ShowA", "clip": "ShowA" }, { "name": "ShowB", "clip": "ShowB" },
                { "name": "ShowMenu", "clip": "ShowMenu" } ] } ],
  "clips": [
    { "name": "ShowA", "length": 0.1,
      "curves": [ {"path": "A", "property": "active", "keys": [[0, 1]]}, {"path": "B", "property": "active", "keys": [[0, 0]]},
                  {"path": "Menu", "property": "active", "keys": [[0, 0]]} ],
      "events": [ {"atEnd": true, "function": "OnGUITransitionOver"} ] },
    { "name": "ShowB", "length": 0.1,
      "curves": [ {"path": "A", "property": "active", "keys": [[0, 0]]}, {"path": "B", "property": "active", "keys": [[0, 1]]},
                  {"path": "Menu", "property": "active", "keys": [[0, 0]]} ],
      "events": [ {"atEnd": true, "function": "OnGUITransitionOver"} ] },
    { "name": "ShowMenu", "length": 0.1,
      "curves": [ {"path": "A", "property": "active", "keys": [[0, 0]]}, {"path": "B", "property": "active", "keys": [[0, 0]]},
                  {"path": "Menu", "property": "active", "keys": [[0, 1]]} ],
      "events": [ {"atEnd": true, "function": "OnGUITransitionOver"} ] } ]
})";

// Drives the switcher through the event bus: a state change looks for a matching row in the switch
// table, the row's animation plays on the real animator, and the clip's end event comes back over
// the bus to a recording handler. The setup order matters, since the end event is registered and
// both components exist before the controller is set. Tests fill the table first, then send a
// change and step frames to let the animation run.
class GUISwitcherTest : public ::testing::Test {
protected:
    GUISwitcherTest() {
        h.WriteAsset("Animation/Switch.json", kSwitchGraph);
        h.Launch();
        GUISwitcher::RegisterAnimationEvents(h.engine().animation().registry());
        engine::GameObject::Create("bus").AddComponent<EventAggregator>();
        engine::GameObject& root = engine::GameObject::Create("GUI");
        // The names double as the curve paths in the graph, relative to the root that carries the
        // animator, so renaming a screen cuts it off from its curves.
        for (const char* name : {"A", "B", "Menu"})
            screens.push_back(&engine::GameObject::Create(name, &root.transform()));
        // The switcher takes the animator on its object when created; the graph binds its end event
        // to the switcher.
        animator = &root.AddComponent<engine::Animator>();
        switcher = &root.AddComponent<GUISwitcher>();
        animator->SetRuntimeAnimatorController(engine::Resources::Load<engine::AnimatorController>("Animation/Switch"));
        // The event takes a plain function, so the static handler reaches this test's list through
        // the static pointer set on the next line.
        EventAggregator::OnGUITransitionOver.Subscribe(&GUISwitcherTest::RecordEnd);
        ends = &endsSeen;
    }
    ~GUISwitcherTest() override {
        // The event is static and outlives the test. The handler leaves before the pointer is
        // cleared and before the engine member is torn down, so a late event cannot write through
        // null.
        EventAggregator::OnGUITransitionOver.Unsubscribe(&GUISwitcherTest::RecordEnd);
        ends = nullptr;
    }

    // Stores a copy of the arguments, so a test can still read them frames later.
    static void RecordEnd(engine::Component*, const GUIStateEventArgs* e) { ends->push_back(*e); }

    // The from state sent is none whatever the current state; the switcher goes by its own, as the
    // later end event from mainMenu to game shows.
    void Change(GUIState to) {
        EventAggregator::OnGUIStateChanged.Force(nullptr, GUIStateEventArgs(GUIState::none, to));
    }
    // Joins the names in creation order, so with all three screens active it gives "ABMenu".
    std::string Shown() const {
        std::string shown;
        for (const engine::GameObject* s : screens) {
            if (s->activeSelf()) shown += s->name();
        }
        return shown;
    }
    bool Playing(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

    engine::testing::HeadlessEngine h;
    std::vector<engine::GameObject*> screens;
    GUISwitcher* switcher = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<GUIStateEventArgs> endsSeen;
    static inline std::vector<GUIStateEventArgs>* ends = nullptr;
};

TEST_F(GUISwitcherTest, TheLastMatchingRowPlaysAndAChangeWithoutARowOnlyMovesTheState) {
    // The first flag lets a row match from any state, the second to any state. The first row
    // therefore needs exactly mainMenu to game, while the second takes any state to gameOver.
    switcher->switchData = {{GUIState::mainMenu, GUIState::game, false, false, "ShowA"},
                            {GUIState::none, GUIState::gameOver, true, false, "ShowB"}};
    struct Case {
        GUIState to;
        GUIState expected;
        const char* playing;  // the animator's state after the frame
        const char* shown;
    };
    const Case cases[] = {
        {GUIState::mainMenu, GUIState::mainMenu, "Idle", "ABMenu"},  // no row: nothing plays
        {GUIState::gameOver, GUIState::gameOver, "ShowB", "B"},      // any state to gameOver
        {GUIState::upgrades, GUIState::upgrades, "ShowB", "B"},
        {GUIState::game, GUIState::game, "ShowB", "B"},  // mainMenu to game only: upgrades to game plays nothing
    };
    // The cases share one switcher, so each starts from the state the one before left. The last
    // goes from upgrades to game and misses the first row, which wants mainMenu; their order
    // cannot be changed freely.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.to));
        // Clearing on each pass leaves only the last case's warning for the check after the loop.
        h.ClearLog();
        Change(c.to);
        h.Step();
        EXPECT_EQ(switcher->GetCurrentGUIState(), c.expected);
        EXPECT_TRUE(Playing(c.playing));
        EXPECT_EQ(Shown(), c.shown);
    }
    // Each change without a row names both states.
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Warning),
              std::vector<std::string>{"GUISwitcher: no switch animation from upgrades to game"});
}

TEST_F(GUISwitcherTest, TwoMatchingRowsShowTheLaterOnesAnimation) {
    // Both rows match none to game. The first names the target exactly and the second matches
    // anything, yet the later one wins, so order in the table counts and not how specific a row
    // is.
    switcher->switchData = {{GUIState::none, GUIState::game, true, false, "ShowA"},
                            {GUIState::none, GUIState::none, true, true, "ShowB"}};
    Change(GUIState::game);
    h.Step();
    EXPECT_TRUE(Playing("ShowB"));
    EXPECT_EQ(Shown(), "B");
}

TEST_F(GUISwitcherTest, TheStateAlreadyCurrentRestartsNothing) {
    switcher->switchData = {{GUIState::none, GUIState::game, true, false, "ShowA"}};
    Change(GUIState::game);
    h.Step(3);
    // A restart would throw the time back towards zero, so a larger value after the repeated
    // change shows that the clip simply ran on.
    const float time = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Change(GUIState::game);
    h.Step();
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, time);
    h.Step(10);
    EXPECT_EQ(endsSeen.size(), 1u);
}

TEST_F(GUISwitcherTest, TheScenesLoadedEventAnnouncesTheInitialStateToEverySubscriberAtOnce) {
    switcher->initialState = GUIState::game;
    switcher->switchData = {{GUIState::none, GUIState::game, false, false, "ShowA"}};
    // Static, so that the lambda needs no capture and can become the plain function the event
    // takes; it is cleared because its contents would survive a repeated run.
    static std::vector<GUIStateEventArgs> heard;
    heard.clear();
    auto listen = [](engine::Component* sender, const GUIStateEventArgs* e) {
        EXPECT_NE(dynamic_cast<GUISwitcher*>(sender), nullptr);
        heard.push_back(*e);
    };
    EventAggregator::OnGUIStateChanged.Subscribe(+listen, 1);
    // No frame is stepped before the checks: the announcement and the new state must both be there
    // when this call returns.
    EventAggregator::OnPostScenesLoaded.Force(nullptr);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].fromState, GUIState::none);
    EXPECT_EQ(heard[0].toState, GUIState::game);
    EXPECT_EQ(switcher->GetCurrentGUIState(), GUIState::game);
    EventAggregator::OnGUIStateChanged.Unsubscribe(+listen);
}

TEST_F(GUISwitcherTest, TheEndComesLateInTheFrameAndTheAnimatorGoesOffTwoFramesLater) {
    switcher->switchData = {{GUIState::none, GUIState::mainMenu, true, false, "ShowMenu"},
                            {GUIState::mainMenu, GUIState::game, false, false, "ShowA"}};
    Change(GUIState::mainMenu);
    int frames = 0;
    // The limit ends the loop if the end event never comes, and the assertion below then reports
    // it.
    while (endsSeen.empty() && frames < 20) {
        h.Step();
        ++frames;
    }
    ASSERT_EQ(endsSeen.size(), 1u);
    EXPECT_EQ(endsSeen[0].fromState, GUIState::none);
    EXPECT_EQ(endsSeen[0].toState, GUIState::mainMenu);
    EXPECT_EQ(Shown(), "Menu");
    EXPECT_TRUE(animator->enabled());
    // With the end seen in frame N, the animator is still on after N + 1 and off after N + 2.
    h.Step();
    EXPECT_TRUE(animator->enabled());
    h.Step();
    EXPECT_FALSE(animator->enabled());

    // A switch within the two frames keeps the animator on.
    Change(GUIState::game);
    // The animator was off after the last step; the change must turn it on at once, without
    // waiting for a frame.
    EXPECT_TRUE(animator->enabled());
    // The frame count runs on from the first loop, so 40 is the limit for both together.
    while (endsSeen.size() < 2 && frames < 40) {
        h.Step();
        ++frames;
    }
    ASSERT_EQ(endsSeen.size(), 2u);
    EXPECT_EQ(endsSeen[1].fromState, GUIState::mainMenu);
    EXPECT_EQ(endsSeen[1].toState, GUIState::game);
    // Uses up the first of the two frames, so the step after the change below completes the count.
    h.Step();
    Change(GUIState::gameOver);  // no row: nothing plays, but the pending switch-off is not
                                 // cancelled either
    h.Step();
    EXPECT_FALSE(animator->enabled());
    // The screen last shown stays as the clip left it once the animator is off.
    EXPECT_EQ(Shown(), "A");
}

TEST_F(GUISwitcherTest, ASwitchWithinTheTwoFramesCancelsTheSwitchOff) {
    // With both flags set this row matches any change, so both changes below play ShowA.
    switcher->switchData = {{GUIState::none, GUIState::none, true, true, "ShowA"}};
    Change(GUIState::mainMenu);
    for (int i = 0; i < 20 && endsSeen.empty(); ++i) h.Step();
    ASSERT_EQ(endsSeen.size(), 1u);
    h.Step();  // one of the two frames
    Change(GUIState::game);
    // The first count would have run out in the first of these steps; the animator still being on
    // after the second shows it was cancelled.
    h.Step(2);
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(Playing("ShowA"));
}

}  // namespace
