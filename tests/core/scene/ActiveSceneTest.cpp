/*
 * Follows the scene hub from before the engine's launch through scene loads and replacement by a
 * placed hub, along with the routines and events that pass through it. `ActiveScene::Routines()`
 * is a buffer at first and becomes the real runner two frames after the launch, so many tests step
 * twice before they rely on it. Requests made earlier are kept and started at the handover. Event
 * relays are static, which lets a listener be added before a hub exists.
 */
#include "core/scene/ActiveScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/log/Qonsole.h"
#include "core/routines/DelayedRoutine.h"
#include "core/routines/QInvoke.h"
#include "engine/json/JsonUtility.h"
#include "engine/object/GameObject.h"
#include "engine/resources/ScriptableObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

class ActiveSceneTest : public ::testing::Test {
protected:
    // The engine is not launched here: some tests need the time before the hub exists, so each
    // launches it itself. The listener has to be registered before that for the launch to create a
    // hub.
    ActiveSceneTest() {
        h.AddScene("Start");
        h.AddScene("Next");
        ActiveScene::RegisterActiveSceneListener();
    }

    std::shared_ptr<DelayedRoutine> Note(std::string name, int32_t frames = 0) {
        // Notes the frame as well as the name. The exact frame is not what the tests check, so
        // they compare the part before the "@".
        return std::make_shared<DelayedRoutine>(
            [this, name] { ran.push_back(name + "@" + std::to_string(engine::Time::frameCount())); }, frames);
    }

    engine::testing::HeadlessEngine h;
    std::vector<std::string> ran;
};

TEST_F(ActiveSceneTest, RequestsBeforeTheHubStartInOrderOneFrameAfterItStarts) {
    std::string guid;
    EXPECT_TRUE(ActiveScene::Routines().Run(Note("a")));
    EXPECT_TRUE(ActiveScene::Routines().RunWithGuid(Note("b", 3), guid));
    EXPECT_TRUE(ActiveScene::Routines().Run(Note("c"), "c"));
    // A request waiting in the buffer already counts as running, so callers need not know whether
    // the runner is there.
    EXPECT_TRUE(ActiveScene::Routines().IsRunning(guid));
    EXPECT_FALSE(ActiveScene::IsPlaying());

    h.Launch();
    ASSERT_TRUE(ActiveScene::Current());
    EXPECT_EQ(ActiveScene::Current()->gameObject().name(), "[ActiveScene]");
    EXPECT_TRUE(ActiveScene::IsPlaying());
    EXPECT_TRUE(ActiveScene::Routines().IsRunning(guid));  // still queued
    h.Step();                                              // the hub's start
    EXPECT_TRUE(ran.empty());
    h.Step();  // one frame later: the runner takes over
    // "a" and "c" have no delay and end as the runner takes them over. "b" lies between them in
    // the queue but still has 3 frames to wait.
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].substr(0, 2), "a@");
    EXPECT_EQ(ran[1].substr(0, 2), "c@");
    EXPECT_TRUE(ActiveScene::Routines().IsRunning(guid));  // now running
    // The buffer and the runner share an interface; the cast tells which of the two is behind it
    // now.
    EXPECT_NE(dynamic_cast<RoutineRunner*>(&ActiveScene::Routines()), nullptr);
    h.Step(3);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_FALSE(ActiveScene::Routines().IsRunning(guid));
}

TEST_F(ActiveSceneTest, AHubTakenByASingleLoadIsRebuilt) {
    h.Launch();
    h.Step(2);
    // The reference turns false once its object is destroyed, which makes the loss of the old hub
    // visible below.
    const engine::Ref<ActiveScene> first = ActiveScene::Current();
    ASSERT_TRUE(first);
    // A wait of 100 frames ensures that the routine is still running when the scene changes, so
    // its absence later is not a normal end.
    EXPECT_TRUE(ActiveScene::Routines().Run(Note("long", 100), "long"));

    engine::SceneManager::LoadScene("Next");
    // The load and the rebuilding of the hub need frames, and the old reference must not be taken
    // as valid in between.
    h.Step();
    h.Step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(ActiveScene::Current());
    EXPECT_EQ(ActiveScene::Scene().name(), "Next");
    EXPECT_FALSE(ActiveScene::Routines().IsRunning("long"));  // it went with the old runner

    EXPECT_TRUE(ActiveScene::Routines().Run(Note("after"), "after"));
    // Three steps cover both possibilities: the new hub's runner already in place, or the request
    // still waiting in the buffer for it.
    h.Step(3);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].substr(0, 6), "after@");
}

TEST_F(ActiveSceneTest, RelaysAndSceneAges) {
    int updates = 0;
    int lateUpdates = 0;
    const auto update = ActiveScene::OnUpdate().Add([&] { ++updates; });
    const auto late = ActiveScene::OnLateUpdate().Add([&] { ++lateUpdates; });
    h.Launch();
    h.Step(3);
    EXPECT_GE(updates, 2);
    EXPECT_EQ(updates, lateUpdates);
    // The relays are static and the listeners capture local counters by reference, so they must be
    // removed before this test returns.
    ActiveScene::OnUpdate().Remove(update);
    ActiveScene::OnLateUpdate().Remove(late);

    EXPECT_GE(ActiveScene::GetSceneAge().Ticks, 0);
    EXPECT_EQ(ActiveScene::GetSceneAge("Next"), TimeInterval::Zero);  // never loaded
}

TEST_F(ActiveSceneTest, AfterDelay) {
    h.Launch();
    h.Step(2);
    auto* runner = dynamic_cast<RoutineRunner*>(&ActiveScene::Routines());
    ASSERT_NE(runner, nullptr);
    std::vector<std::string> calls;
    // With a zero delay the call runs at once, or is dropped at once if the condition says no.
    // Nothing reaches the runner in either case.
    QInvoke::AfterDelay([&] { calls.push_back("now"); }, TimeInterval::Zero);
    QInvoke::AfterDelay([&] { calls.push_back("never"); }, TimeInterval::Zero, [] { return false; });
    EXPECT_EQ(calls, std::vector<std::string>{"now"});
    EXPECT_EQ(runner->ActiveRoutineCount(), 0);  // nothing scheduled

    bool allowed = true;
    // Both calls are scheduled whatever their condition says, as the count of 2 shows. The
    // condition is asked when the delay is over, so "refused" uses up its two frames and is then
    // dropped.
    QInvoke::AfterDelay([&] { calls.push_back("later"); }, TimeInterval::OfFrames(2), [&] { return allowed; });
    QInvoke::AfterDelay([&] { calls.push_back("refused"); }, TimeInterval::OfFrames(2), [&] { return !allowed; });
    EXPECT_EQ(runner->ActiveRoutineCount(), 2);
    h.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"now", "later"}));
    EXPECT_EQ(runner->ActiveRoutineCount(), 0);
    // An immediate call runs on the caller's stack, so its exception reaches the caller.
    EXPECT_THROW(QInvoke::AfterDelay([] { throw std::runtime_error("x"); }, TimeInterval::Zero), std::runtime_error);
}

TEST_F(ActiveSceneTest, AHubPlacedInASceneReplacesTheLibrarysOwnAndRelaysToItsEvents) {
    h.Launch();
    h.Step(2);
    const engine::Ref<ActiveScene> own = ActiveScene::Current();
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->IsReplaceable());
    // The placed hub becomes current inside `AddComponent`, while the replaced one lives on until
    // the frame ends. For that short time two hubs exist, so code should go through `Current()`.
    ActiveScene& placed = engine::GameObject::Create("placed hub").AddComponent<ActiveScene>();
    EXPECT_EQ(ActiveScene::Current().get(), &placed);
    EXPECT_FALSE(placed.IsReplaceable());
    h.Step();
    EXPECT_FALSE(own);  // its scene object went at the end of the frame

    std::vector<std::string> order;
    const auto token = ActiveScene::OnUpdate().Add([&] { order.push_back("static"); });
    placed.m_OnUpdate.AddListener([&] { order.push_back("own"); });
    h.Step();
    EXPECT_EQ(order, std::vector<std::string>{"static"});  // the own event is off until switched on
    placed.m_OnUpdate.SetEnabled(true);
    // Drops the "static" entry of the frame before, so the next comparison covers a single frame
    // and shows the order: static relay first, then the hub's own event.
    order.clear();
    h.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"static", "own"}));
    ActiveScene::OnUpdate().Remove(token);

    // A second placed hub goes: the first is not replaceable.
    ActiveScene& second = engine::GameObject::Create("second hub").AddComponent<ActiveScene>();
    // The hub is destroyed during the next step, after which the plain reference dangles. This one
    // can still be asked.
    const engine::Ref<ActiveScene> doomed(second);
    h.Step();
    EXPECT_FALSE(doomed);
    EXPECT_EQ(ActiveScene::Current().get(), &placed);
}

TEST_F(ActiveSceneTest, TheEnginesOwnStartOnTheHubIsAnErrorAndRunsOnTheRunnerWithoutBookkeeping) {
    h.Launch();
    ActiveScene& hub = *ActiveScene::Current();
    const engine::Ref<Qonsole> qonsole = engine::ScriptableObject::CreateInstance<Qonsole>();
    h.ClearLog();
    // Unlike a request to `Routines()`, this one is not buffered: without a runner the handle is
    // dead and the routine is lost.
    EXPECT_FALSE(hub.StartCoroutine(Note("early")).IsRunning());  // no runner yet
    h.Step(2);
    const engine::RoutineHandle handle = hub.StartCoroutine(Note("direct", 2));
    EXPECT_TRUE(handle.IsRunning());
    auto* runner = dynamic_cast<RoutineRunner*>(&ActiveScene::Routines());
    ASSERT_NE(runner, nullptr);
    // The routine runs, but the runner neither counts it nor files it under a key, so it cannot be
    // halted by one.
    EXPECT_EQ(runner->ActiveRoutineCount(), 0);
    h.Step(3);
    // Just "direct" ran, yet both calls logged an error: the message concerns the way of starting,
    // not the result.
    EXPECT_EQ(ran.size(), 1u);
    const auto errors = h.LoggedMessages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("ActiveScene::Routines()"), std::string::npos);
    h.ClearLog();  // the errors were the point
}

TEST_F(ActiveSceneTest, TheOlderEnqueueFormsForwardToTheRoutines) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    h.Launch();  // the runner comes two frames later: until then the buffer takes the requests
    std::string guid;
    engine::GameObject& holder = engine::GameObject::Create("holder");
    ActiveScene::EnqueueRoutine(Note("plain"));
    ActiveScene::EnqueueRoutine(Note("keyed", 5), "key");
    ActiveScene::EnqueueRoutineWithGuid(Note("guid", 5), guid);
    ActiveScene::EnqueueRoutine(Note("contract", 5), engine::Ref<engine::Object>(holder));
    EXPECT_TRUE(ActiveScene::Routines().IsRunning("key"));
    EXPECT_TRUE(ActiveScene::Routines().IsRunning(guid));
    // Cancelling reaches requests that still wait in the buffer: the runner has not taken over
    // yet.
    ActiveScene::CancelRoutinesForContract(engine::Ref<engine::Object>(holder));
#pragma GCC diagnostic pop
    EXPECT_FALSE(ActiveScene::Routines().IsRunning(engine::Ref<engine::Object>(holder)));
    // Two frames until the runner arrives plus 5 of delay fit well into 10, so a missing name
    // means that the routine was cancelled.
    h.Step(10);
    std::vector<std::string> names;
    // Cuts the frame number off each entry, which leaves the names to compare.
    for (const std::string& entry : ran) names.push_back(entry.substr(0, entry.find('@')));
    EXPECT_EQ(names, (std::vector<std::string>{"plain", "keyed", "guid"}));
}

TEST_F(ActiveSceneTest, APlacedHubReadsItsSettingsFromItsEditorData) {
    h.Launch();
    ActiveScene& placed = engine::GameObject::Create("placed hub").AddComponent<ActiveScene>();
    // Overwrites the fields named in the text and leaves the others alone, which is why the late
    // update event is still off at the end. The delay is written as text: "3f" reads as three
    // frames.
    engine::json::JsonUtility::FromJsonOverwrite(
        R"({"m_KeepAcrossLoads": true, "m_DelayStartRoutineRunner": "3f", "m_OnUpdate": {"m_IsEnabled": true},
            "m_OnSceneUnloaded": {"m_IsEnabled": true}})",
        placed);
    EXPECT_TRUE(placed.m_KeepAcrossLoads);
    EXPECT_EQ(placed.m_DelayStartRoutineRunner, TimeInterval::OfFrames(3));
    EXPECT_TRUE(placed.m_OnUpdate.IsEnabled());
    EXPECT_TRUE(placed.m_OnSceneUnloaded.m_IsEnabled);
    EXPECT_FALSE(placed.m_OnLateUpdate.IsEnabled());
}

}  // namespace
}  // namespace Quellix::Ostrel
