/*
 * Checks the scene hub that ActiveScene keeps: how it queues routines before it exists, hands them
 * to a runner once started, is rebuilt after a scene load, and relays updates. The tests step a
 * headless engine frame by frame, because the hub appears at launch, starts on the next step and
 * passes its queue on one step later. Routines leave a trace in a shared list, which shows what
 * ran and in which order.
 */
#include "core/scene/ActiveScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/routines/DelayedRoutine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

class ActiveSceneTest : public ::testing::Test {
protected:
    ActiveSceneTest() {
        h.AddScene("Start");
        h.AddScene("Next");
        ActiveScene::RegisterActiveSceneListener();
    }

    // The routine writes its name and the frame it ran in, such as "a@3". It captures the fixture,
    // so it must not run after the test has ended.
    std::shared_ptr<DelayedRoutine> Note(std::string name, int32_t frames = 0) {
        return std::make_shared<DelayedRoutine>([this, name] { ran.push_back(name + "@" + std::to_string(engine::Time::frameCount())); }, frames);
    }

    engine::testing::HeadlessEngine h;
    std::vector<std::string> ran;
};

TEST_F(ActiveSceneTest, RequestsBeforeTheHubStartInOrderOneFrameAfterItStarts) {
    std::string guid;
    EXPECT_TRUE(ActiveScene::Routines().Run(Note("a")));
    // The generated key is written to guid and already answers IsRunning while the request is
    // queued.
    EXPECT_TRUE(ActiveScene::Routines().RunWithGuid(Note("b", 3), guid));
    EXPECT_TRUE(ActiveScene::Routines().Run(Note("c"), "c"));
    EXPECT_TRUE(ActiveScene::Routines().IsRunning(guid));
    EXPECT_FALSE(ActiveScene::IsPlaying());

    h.Launch();
    ASSERT_TRUE(ActiveScene::Current());
    EXPECT_EQ(ActiveScene::Current()->gameObject().name(), "[ActiveScene]");
    EXPECT_TRUE(ActiveScene::IsPlaying());
    EXPECT_TRUE(ActiveScene::Routines().IsRunning(guid));  // still queued
    h.Step();  // the hub's start
    EXPECT_TRUE(ran.empty());
    h.Step();  // one frame later: the runner takes over
    // "b" was queued second but waits three more frames, so only "a" and "c" have run. Only the
    // names are compared, so the test does not depend on the frame number.
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].substr(0, 2), "a@");
    EXPECT_EQ(ran[1].substr(0, 2), "c@");
    EXPECT_TRUE(ActiveScene::Routines().IsRunning(guid));  // now running
    // Routines() can return a different object after the takeover or a rebuild, so ask for it each
    // time instead of keeping the reference.
    EXPECT_NE(dynamic_cast<RoutineRunner*>(&ActiveScene::Routines()), nullptr);
    h.Step(3);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_FALSE(ActiveScene::Routines().IsRunning(guid));
}

TEST_F(ActiveSceneTest, AHubTakenByASingleLoadIsRebuilt) {
    h.Launch();
    h.Step(2);
    const engine::Ref<ActiveScene> first = ActiveScene::Current();
    ASSERT_TRUE(first);
    EXPECT_TRUE(ActiveScene::Routines().Run(Note("long", 100), "long"));

    engine::SceneManager::LoadScene("Next");
    h.Step();
    h.Step();
    // The reference reads as empty once its hub is destroyed, which proves that Current() below is
    // a new one.
    EXPECT_FALSE(first);
    ASSERT_TRUE(ActiveScene::Current());
    EXPECT_EQ(ActiveScene::Scene().name(), "Next");
    EXPECT_FALSE(ActiveScene::Routines().IsRunning("long"));  // it went with the old runner

    EXPECT_TRUE(ActiveScene::Routines().Run(Note("after"), "after"));
    h.Step(3);
    // Only the new request ran; "long" was neither carried over nor run early.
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
    // The count depends on the frame in which the hub starts, so only a lower bound is checked.
    // The late relay must match it exactly.
    EXPECT_GE(updates, 2);
    EXPECT_EQ(updates, lateUpdates);
    // The relays are reached through static calls and the listeners refer to local counters, so
    // they must be removed before this test returns.
    ActiveScene::OnUpdate().Remove(update);
    ActiveScene::OnLateUpdate().Remove(late);

    EXPECT_GE(ActiveScene::GetSceneAge().Ticks, 0);
    EXPECT_EQ(ActiveScene::GetSceneAge("Next"), TimeInterval::Zero);  // never loaded
}

}  // namespace
}  // namespace Quellix::Ostrel
