/*
 * Checks the events that can be switched on and off, above all DelayedEvent, which calls its
 * listeners at once or after a delay. A delayed call needs a host: an active component, or the
 * hub's global runner, where it runs under a key. The tests request an invocation, step the
 * headless engine and compare the frames in which listeners ran. They also follow the pending
 * state, which allows one waiting invocation per event and must end when that invocation
 * completes, fails or is cancelled.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/DelayedEvent.h"
#include "core/events/SceneEvent.h"
#include "core/events/ThingEvent.h"
#include "core/events/VoidEvent.h"
#include "core/routines/OnEnableRunner.h"
#include "core/scene/ActiveScene.h"
#include "engine/json/JsonUtility.h"
#include "engine/object/GameObject.h"
#include "engine/resources/ScriptableObject.h"
#include "engine/time/Time.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

// The two kinds of context: a component hosts the routine itself, while a data asset only serves
// as its key on the global runner.
class Host : public engine::Component {};
class Settings : public engine::ScriptableObject {};

class CoreEventsTest : public ::testing::Test {
protected:
    CoreEventsTest() {
        // This state is set through a static call and could carry over from an earlier test, so it
        // is reset before the hub is created.
        ActiveScene::SetQuitting(false);
        h.AddScene("Start");
        ActiveScene::RegisterActiveSceneListener();
        h.Launch();
        h.Step(2);  // the hub's runner is installed
    }

    // An enabled event that notes the frame of each call.
    std::unique_ptr<DelayedEvent> Noting(TimeInterval delay = TimeInterval::Frame) {
        auto event = std::make_unique<DelayedEvent>();
        // While this is false, the TryInvoke calls return false and nothing is queued.
        event->m_IsEnabled = true;
        event->m_Delay = delay;
        event->AddListener([this] { calls.push_back(engine::Time::frameCount()); });
        return event;
    }
    static int64_t Now() { return engine::Time::frameCount(); }
    Host& NewHost() { return engine::GameObject::Create("host").AddComponent<Host>(); }

    engine::testing::HeadlessEngine h;
    std::vector<int64_t> calls;
};

TEST_F(CoreEventsTest, DisabledEventsCallNothingUntilSwitchedOn) {
    int count = 0;
    VoidEvent plain;
    plain.AddListener([&] { ++count; });
    plain.Invoke();
    ThingEvent<int> thing;
    thing.AddListener([&](const int&) { ++count; });
    // A void listener pairs a callback with an owner. This one has no owner and still counts as
    // callable once the event is enabled.
    thing.m_VoidListeners.push_back({[&] { ++count; }, {}});
    thing.Invoke(1);
    SceneEvent scene;
    scene.AddListener([&](const engine::Scene&) { ++count; });
    scene.Invoke(engine::Scene());
    EXPECT_EQ(count, 0);

    Host& host = NewHost();
    const auto delayed = Noting(TimeInterval::Zero);
    // With a zero delay a call would show at once; the steps below also rule out one queued for
    // later.
    delayed->SetEnabled(false);
    EXPECT_FALSE(delayed->TryInvoke());
    EXPECT_FALSE(delayed->TryInvokeOnActiveScene());
    EXPECT_FALSE(delayed->TryInvokeOn(&host));
    h.Step(2);
    EXPECT_TRUE(calls.empty());

    plain.SetEnabled(true);
    plain.Invoke();
    thing.m_IsEnabled = true;
    thing.Invoke(1);
    scene.m_IsEnabled = true;
    scene.Invoke(engine::Scene());
    // One call from the plain event, two from the thing event (typed and void), and one from the
    // scene event.
    EXPECT_EQ(count, 4);
}

TEST_F(CoreEventsTest, AStoredSwitchIsReadWithTheCallsAndKeepsRuntimeListeners) {
    VoidEvent event;
    int count = 0;
    event.AddListener([&] { ++count; });
    // The switch is stored beside the calls in the same object. Listeners added in code are not in
    // the JSON, so reading it must leave them in place.
    engine::json::JsonUtility::FromJsonOverwrite(R"({"persistentCalls": [], "m_IsEnabled": true})", event);
    event.Invoke();
    EXPECT_EQ(count, 1);
    EXPECT_NE(engine::json::JsonUtility::ToJson(event).find("\"m_IsEnabled\":true"), std::string::npos);
}

TEST_F(CoreEventsTest, ADelayBelowOneFrameInvokesInsideTheCall) {
    const auto event = Noting(TimeInterval::Zero);
    EXPECT_TRUE(event->TryInvoke());  // no context needed
    EXPECT_EQ(calls, std::vector<int64_t>{Now()});
    EXPECT_FALSE(event->IsPending());
    EXPECT_FALSE(event->TryCancelInvoke());

    // An error of an immediate invocation reaches the caller.
    event->AddListener([] { throw std::runtime_error("listener"); });
    // No runner stands between the listener and the caller here, so the exception passes through.
    // The event must not be left pending, or later requests would be refused.
    EXPECT_THROW(event->TryInvokeOnActiveScene(), std::runtime_error);
    EXPECT_FALSE(event->IsPending());
}

TEST_F(CoreEventsTest, TheDefaultsNeedTheGlobalRouteAndInvokeOneFrameLater) {
    const auto event = Noting();
    EXPECT_FALSE(event->TryInvoke());  // no context, not global
    const int64_t at = Now();
    EXPECT_TRUE(event->TryInvokeOnActiveScene());
    EXPECT_TRUE(event->IsPending());
    EXPECT_FALSE(event->TryInvokeOnActiveScene());  // one pending at a time
    event->SetEnabled(false);                       // does not stop the pending one
    // The switch is checked when the invocation is requested, not when it falls due, so the call
    // still happens on this step.
    h.Step();
    EXPECT_EQ(calls, std::vector<int64_t>{at + 1});
    EXPECT_FALSE(event->IsPending());
    h.Step(3);
    EXPECT_EQ(calls.size(), 1u);

    event->SetEnabled(true);
    event->m_Delay = TimeInterval::OfFrames(3);
    const int64_t again = Now();
    EXPECT_TRUE(event->TryInvokeOnActiveScene());
    h.Step(3);
    // The delay counts from the frame of the request: three steps after `again` the call has just
    // been made.
    EXPECT_EQ(calls, (std::vector<int64_t>{at + 1, again + 3}));
}

TEST_F(CoreEventsTest, AContextComponentHostsTheInvocationWhileActiveAndEnabled) {
    Host& host = NewHost();
    const auto event = Noting(TimeInterval::OfFrames(2));
    event->m_Context = engine::Ref<engine::Object>(host);
    host.SetEnabled(false);
    // A disabled component cannot host, and the refusal leaves nothing pending: the same request
    // succeeds once it is enabled.
    EXPECT_FALSE(event->TryInvoke());
    host.SetEnabled(true);
    const int64_t at = Now();
    EXPECT_TRUE(event->TryInvoke());
    EXPECT_FALSE(event->TryInvokeOn(&host));  // pending
    h.Step(2);
    EXPECT_EQ(calls, std::vector<int64_t>{at + 2});

    // Cancelled on the host: nothing runs.
    EXPECT_TRUE(event->TryInvokeOn(&host));
    EXPECT_TRUE(event->TryCancelInvoke());
    EXPECT_FALSE(event->IsPending());
    h.Step(3);
    EXPECT_EQ(calls.size(), 1u);

    // Its host deactivated: the routine ends without invoking; the event stays pending
    // until cancelled, and that cancel finds no host to stop it on.
    EXPECT_TRUE(event->TryInvoke());
    host.gameObject().SetActive(false);
    h.Step(3);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(event->IsPending());
    EXPECT_FALSE(event->TryInvoke());
    // False means there was no routine to stop, yet the call still clears the pending state.
    // Without it the event would refuse every later request.
    EXPECT_FALSE(event->TryCancelInvoke());
    EXPECT_FALSE(event->IsPending());
}

TEST_F(CoreEventsTest, RefusedHosts) {
    Host& host = NewHost();
    const auto event = Noting();
    // The context field accepts any engine object, so a game object can be stored there and is
    // refused only when the event is invoked.
    event->m_Context = engine::Ref<engine::Object>(host.gameObject());  // neither component nor data asset
    EXPECT_FALSE(event->TryInvoke());
    EXPECT_FALSE(event->TryInvokeOn(nullptr));
    host.SetEnabled(false);
    EXPECT_FALSE(event->TryInvokeOn(&host));
    EXPECT_FALSE(event->IsPending());
    // A global event goes to the runner whatever its context is.
    event->m_RunInGlobalContext = true;
    // The same call was refused above with the same context; only the global flag differs. The
    // disabled host does not matter either.
    EXPECT_TRUE(event->TryInvoke());
    h.Step();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CoreEventsTest, OnTheHubItRunsUnderAGeneratedKey) {
    const auto event = Noting(TimeInterval::OfFrames(2));
    ActiveScene* const hub = ActiveScene::Current().get();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(event->TryInvokeOn(hub));
    EXPECT_TRUE(event->TryCancelInvoke());  // halts the key on the global runner
    h.Step(3);
    EXPECT_TRUE(calls.empty());
    // Cancelling frees the event at once, so it can be requested again. The single call below
    // shows that the cancelled routine did not run as well.
    EXPECT_TRUE(event->TryInvokeOn(hub));
    h.Step(2);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CoreEventsTest, CancellingOneOfTwoEventsOfOneContextHaltsBoth) {
    const engine::Ref<Settings> asset = engine::ScriptableObject::CreateInstance<Settings>();
    const auto first = Noting(TimeInterval::OfFrames(2));
    const auto second = Noting(TimeInterval::OfFrames(2));
    first->m_Context = asset;
    second->m_Context = asset;
    // The context asset itself is the key, so both events register under the same one. Halting
    // that key stops every routine under it, whichever event asked.
    EXPECT_TRUE(first->TryInvoke());  // a data asset is a key on the global runner
    EXPECT_TRUE(second->TryInvoke());
    EXPECT_TRUE(ActiveScene::Routines().IsRunning(engine::Ref<engine::Object>(asset)));
    EXPECT_TRUE(first->TryCancelInvoke());
    EXPECT_FALSE(ActiveScene::Routines().IsRunning(engine::Ref<engine::Object>(asset)));
    h.Step(3);
    EXPECT_TRUE(calls.empty());
    // The second event is not told that its routine was halted. It stays pending and refuses
    // requests until it is cancelled itself.
    EXPECT_TRUE(second->IsPending());
    EXPECT_FALSE(second->TryInvoke());
    // This returns true although the key was already halted, unlike the cancel on a deactivated
    // component, which returns false.
    EXPECT_TRUE(second->TryCancelInvoke());
}

TEST_F(CoreEventsTest, AFailingDelayedListenerEndsThePendingState) {
    const auto event = Noting();
    event->AddListener([] { throw std::runtime_error("listener"); });
    EXPECT_TRUE(event->TryInvokeOnActiveScene());
    // A delayed listener runs inside the engine's step, so its exception does not reach the code
    // that made the request. The noting listener was added first and has already run, hence the
    // one call.
    EXPECT_NO_THROW(h.Step());
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(event->IsPending());
    // A failed invocation must not block the event, so a new request is accepted.
    EXPECT_TRUE(event->TryInvokeOnActiveScene());
}

TEST_F(CoreEventsTest, AScaledDelayWaitsGameTime) {
    const auto event = Noting(TimeInterval::OfSeconds(0.1));
    event->m_ScaledTime = true;
    const float start = engine::Time::time();
    EXPECT_TRUE(event->TryInvokeOnActiveScene());
    while (calls.empty() && Now() < 100) h.Step();
    // The loop above gives up at frame 100, so a call that never comes fails here instead of
    // hanging.
    ASSERT_EQ(calls.size(), 1u);
    // Game time is a float summed over frames, so a small shortfall is allowed. The upper bound
    // leaves two and a half frames at 60 per second, about 0.142 s in all.
    EXPECT_GE(engine::Time::time() - start, 0.1f - 1e-4f);
    EXPECT_LT(engine::Time::time() - start, 0.1f + 2.5f / 60.0f);
    EXPECT_FALSE(event->IsPending());
}

TEST_F(CoreEventsTest, AnEventGoneBeforeItsInvocationLeavesAHarmlessRoutine) {
    auto event = Noting(TimeInterval::OfFrames(2));
    EXPECT_TRUE(event->TryInvokeOnActiveScene());
    const DelayedEvent copy = *event;  // settings and listeners, not the pending state
    EXPECT_FALSE(copy.IsPending());
    // The routine is still waiting on the runner when its event is destroyed. It must notice this
    // when it falls due, and must not call through the copy, which shares the listeners but asked
    // for nothing.
    event.reset();
    h.Step(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CoreEventsTest, VoidListenersOfAThingEventFollowTheNewestOwner) {
    std::vector<std::string> order;
    ThingEvent<int> thing(true);
    thing.AddListener([&](const int& value) { order.push_back("with " + std::to_string(value)); });
    Host& early = NewHost();
    Host& late = NewHost();
    thing.m_VoidListeners.push_back({[&] { order.push_back("a"); }, engine::Ref<engine::Object>(early)});
    thing.m_VoidListeners.push_back({[&] { order.push_back("b"); }, engine::Ref<engine::Object>(late)});
    // Listeners that take the value run first, then the void ones in the order they were added.
    thing.Invoke(7);
    EXPECT_EQ(order, (std::vector<std::string>{"with 7", "a", "b"}));

    order.clear();
    // Only the owner of the last listener is destroyed, yet "a" falls silent too: the newest owner
    // decides for the whole void list, even though the owner of "a" is alive.
    engine::Object::DestroyImmediate(&late.gameObject());
    thing.Invoke(8);
    EXPECT_EQ(order, std::vector<std::string>{"with 8"});  // the older listener is skipped too
}

TEST_F(CoreEventsTest, ADisablingRunnerCannotHostDelayedEventsOnItself) {
    OnEnableRunner& runner = engine::GameObject::Create("runner").AddComponent<OnEnableRunner>();
    std::vector<std::string> ran;
    const auto event = [&ran](std::string name, TimeInterval delay, bool global) {
        DelayedEvent e;
        e.m_IsEnabled = true;
        e.m_Delay = delay;
        e.m_RunInGlobalContext = global;
        e.AddListener([&ran, name] { ran.push_back(name); });
        return e;
    };
    // The events are copied into the list, which keeps their settings and listeners. They cover
    // the three routes open to a runner being disabled: at once, hosted on itself, and on the
    // global runner.
    runner.m_OnDisabled = {event("now", TimeInterval::Zero, false), event("on self", TimeInterval::Frame, false),
                           event("global", TimeInterval::Frame, true)};
    runner.m_OnEnabled = {event("enabled", TimeInterval::Frame, false)};
    // By the time the list is invoked the runner no longer counts as enabled. "now" needs no host
    // and runs inside this call, "on self" is refused, and "global" waits one frame on the hub's
    // runner.
    runner.SetEnabled(false);
    EXPECT_EQ(ran, std::vector<std::string>{"now"});
    // The refused event is dropped, not postponed: it does not run when the runner is enabled
    // again.
    EXPECT_FALSE(runner.m_OnDisabled[1].IsPending());
    h.Step(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "global"}));
    runner.SetEnabled(true);  // an enabled runner hosts its own
    h.Step(2);
    EXPECT_EQ(ran.back(), "enabled");
    runner.m_OnDisabled.clear();  // the engine's teardown disables it after `ran` is gone
}

}  // namespace
}  // namespace Quellix::Ostrel
