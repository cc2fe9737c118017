// The bus in the engine's real frame loop, headless: where the late-frame
// drain runs, events deferred during and after it, the end-of-frame event,
// and the aggregator's binding, clearing and destruction.

#include "game/frame/events/EndOfFrameChecker.h"
#include "game/frame/events/EventAggregator.h"

#include "base/Exceptions.h"
#include "engine/log/LogType.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using DravEngine::Helpers::EndOfFrameChecker;
using engine::Component;
using engine::GameObject;
using engine::testing::Recorder;
using engine::testing::Trace;
using Vornak::Events::Aggregators::EventAggregator;
using Vornak::Events::EventArgs::FlagEventArgs;
using Vornak::Events::EventArgs::IntEventArgs;
using BaseEventArgs = DravEngine::Events::BaseEventArgs;

// Writes what it hears to the trace; `onLevelUp` runs after recording.
struct Listener {
    Trace& trace;
    // Because the entry is written first, a callback that throws or destroys the aggregator still
    // leaves its delivery in the trace.
    std::function<void(int)> onLevelUp;
    // Overwritten by each level-up delivery. It starts as null, so a test that expects null has to
    // see another value first.
    Component* lastSender = nullptr;

    void LevelUp(Component* sender, const IntEventArgs* e) {
        lastSender = sender;
        trace.Add("levelUp " + std::to_string(e->value));
        if (onLevelUp) onLevelUp(e->value);
    }
    void Mass(Component*, const IntEventArgs* e) { trace.Add("mass " + std::to_string(e->value)); }
    void FirstPlace(Component*, const FlagEventArgs*) { trace.Add("firstPlace"); }
    // This event is expected to carry no payload. If one arrived, the question mark would make the
    // comparison of the traces fail.
    void EndOfFrame(Component*, const BaseEventArgs* e) { trace.Add(e == nullptr ? "endOfFrame" : "endOfFrame?"); }
};

class EventAggregatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback runs when the scene loads during the launch, so the pointers are set only
        // after that. The aggregator and the checker share one object, so destroying it ends both.
        h.AddScene("Level", [this](engine::Scene) {
            GameObject& bus = GameObject::Create("bus");
            aggregator = &bus.AddComponent<EventAggregator>();
            checker = &bus.AddComponent<EndOfFrameChecker>();
            recorder = &GameObject::Create("r").AddComponent<Recorder>(trace, "r");
        });
        h.Launch();
        // Drops what the recorder wrote while loading. Its Start has not run by then, which is why
        // the first step of a test still shows r.Start.
        trace.Clear();
    }
    void TearDown() override {
        // Subscriptions of this test end with its aggregator; none may leak into the next test.
        h.engine().Shutdown();
        // The channels are static and outlast the engine, so it is the aggregator's destruction
        // during the shutdown that empties them.
        EXPECT_EQ(EventAggregator::OnLevelUp.SubscriberCount(), 0);
        EXPECT_EQ(EventAggregator::OnEndOfFrame.SubscriberCount(), 0);
    }

    // The trace without the fixed steps, whose count per frame does not matter here.
    std::vector<std::string> Take() {
        std::vector<std::string> entries = trace.Take();
        std::erase(entries, std::string("r.FixedUpdate"));
        return entries;
    }

    Trace trace;  // outlives the engine, whose shutdown still records
    engine::testing::HeadlessEngine h;
    EventAggregator* aggregator = nullptr;
    EndOfFrameChecker* checker = nullptr;
    Recorder* recorder = nullptr;
    // Destroyed before the engine, as it is declared after it. The explicit shutdown in TearDown
    // therefore ends its subscriptions while it still exists.
    Listener listener{trace, {}};
};

TEST_F(EventAggregatorTest, DeferredEventsArriveAfterTheFramesUpdatesAndBeforeItsEnd) {
    EventAggregator::OnLevelUp.Subscribe(&listener, &Listener::LevelUp);
    EventAggregator::OnPlayerMassChanged.Subscribe(&listener, &Listener::Mass);
    EventAggregator::OnFirstPlaceTaken.Subscribe(&listener, &Listener::FirstPlace);
    EventAggregator::OnEndOfFrame.Subscribe(&listener, &Listener::EndOfFrame);
    // Deferred by an end-of-frame subscriber: after this frame's drain, so in the next one.
    EventAggregator::OnEndOfFrame.Subscribe(+[](Component* sender, const BaseEventArgs*) {
        // The lambda captures nothing, so the plus sign can turn it into a plain function pointer.
        // The channel is static and needs no capture.
        EventAggregator::OnFirstPlaceTaken.AddToQueue(sender, FlagEventArgs(true));
    });
    // Both hooks run in each frame. The level-up waits from Update and the mass change from
    // LateUpdate until the same drain, which delivers them in the order they were queued.
    recorder->onUpdate = [](Recorder& r) { EventAggregator::OnLevelUp.AddToQueue(&r, IntEventArgs(1)); };
    recorder->onLateUpdate = [](Recorder& r) { EventAggregator::OnPlayerMassChanged.AddToQueue(&r, IntEventArgs(2)); };

    h.Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "levelUp 1", "mass 2", "endOfFrame"}));
    h.Step();
    // The first place leads the second frame because it was queued at the end of the first one,
    // before this frame's Update queued its level-up.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Update", "r.LateUpdate", "firstPlace", "levelUp 1", "mass 2",
                                                "endOfFrame"}));
    EXPECT_EQ(aggregator->QueuedCount(), 1);  // the first place of this frame's end, waiting
}

TEST_F(EventAggregatorTest, EventsDeferredDuringTheDrainArriveInThatDrainAfterTheQueuedOnes) {
    EventAggregator::OnLevelUp.Subscribe(&listener, &Listener::LevelUp);
    EventAggregator::OnPlayerMassChanged.Subscribe(&listener, &Listener::Mass);
    // Level 1 queues 3 and level 2 queues 4, both behind what is already waiting. Levels 3 and 4
    // fail the test and queue nothing; without that limit the drain would keep feeding itself.
    listener.onLevelUp = [](int level) {
        if (level < 3) EventAggregator::OnLevelUp.AddToQueue(nullptr, IntEventArgs(level + 2));
    };
    EventAggregator::OnLevelUp.AddToQueue(recorder, IntEventArgs(1));
    EventAggregator::OnPlayerMassChanged.AddToQueue(recorder, IntEventArgs(10));
    EventAggregator::OnLevelUp.AddToQueue(recorder, IntEventArgs(2));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "levelUp 1", "mass 10",
                                                "levelUp 2", "levelUp 3", "levelUp 4"}));
    // Nothing is carried over: the added events were delivered within the same step.
    EXPECT_EQ(aggregator->QueuedCount(), 0);
}

TEST_F(EventAggregatorTest, AThrowingSubscriberDuringTheDrainStopsNothing) {
    EventAggregator::OnLevelUp.Subscribe(&listener, &Listener::LevelUp);
    EventAggregator::OnPlayerMassChanged.Subscribe(&listener, &Listener::Mass);
    // Thrown after the entry is written, so the failed delivery still shows in the trace, and the
    // mass change behind it must follow.
    listener.onLevelUp = [](int) { throw base::InvalidOperationException("listener failed"); };
    EventAggregator::OnLevelUp.AddToQueue(recorder, IntEventArgs(1));
    EventAggregator::OnPlayerMassChanged.AddToQueue(recorder, IntEventArgs(2));
    h.Step();
    // The second frame shows that the failed event was taken off the queue and is not tried again.
    h.Step();
    // Delivered once each; the failure logged once.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "levelUp 1", "mass 2",
                                                "r.Update", "r.LateUpdate"}));
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Exception),
              std::vector<std::string>{"System.InvalidOperationException: listener failed"});
}

TEST_F(EventAggregatorTest, TheSenderReadsAsNoneWhenDestroyedBeforeTheDrain) {
    EventAggregator::OnLevelUp.Subscribe(&listener, &Listener::LevelUp);
    EventAggregator::OnLevelUp.AddToQueue(recorder, IntEventArgs(1));
    h.Step();
    // A living sender arrives unchanged. This also moves the field away from its initial null, so
    // the null below can come only from a second delivery.
    EXPECT_EQ(listener.lastSender, recorder);

    Recorder& gone = GameObject::Create("gone").AddComponent<Recorder>(trace, "gone");
    EventAggregator::OnLevelUp.AddToQueue(&gone, IntEventArgs(2));
    // Destroyed at once and not at the frame's end, so the sender is already gone when the drain
    // reaches its event. The event is still delivered, just without a sender.
    engine::Object::DestroyImmediate(&gone.gameObject());
    h.Step();
    EXPECT_EQ(listener.lastSender, nullptr);
}

TEST_F(EventAggregatorTest, DestroyingTheAggregatorMidDeliveryClearsEveryChannelAndDropsTheQueue) {
    Listener second{trace, {}};
    // The priority of -1 runs this listener first, so the aggregator is destroyed while the second
    // one is still waiting for the same event.
    EventAggregator::OnLevelUp.Subscribe(&listener, &Listener::LevelUp, -1);
    EventAggregator::OnLevelUp.Subscribe(&second, &Listener::LevelUp);
    EventAggregator::OnPlayerMassChanged.Subscribe(&listener, &Listener::Mass);
    EventAggregator::OnEndOfFrame.Subscribe(&listener, &Listener::EndOfFrame);
    listener.onLevelUp = [this](int) { engine::Object::DestroyImmediate(&aggregator->gameObject()); };
    EventAggregator::OnLevelUp.AddToQueue(recorder, IntEventArgs(1));
    EventAggregator::OnPlayerMassChanged.AddToQueue(recorder, IntEventArgs(2));
    h.Step();
    // A single level-up entry shows that the second listener was not reached. The queued mass
    // change is gone as well, and so is the end-of-frame event, whose checker was on the destroyed
    // object.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "levelUp 1"}));
    EXPECT_EQ(EventAggregator::OnLevelUp.SubscriberCount(), 0);
    EXPECT_EQ(EventAggregator::OnPlayerMassChanged.SubscriberCount(), 0);
    EXPECT_EQ(EventAggregator::OnEndOfFrame.SubscriberCount(), 0);

    // With its aggregator gone a channel drops what is deferred on it.
    EventAggregator::OnLevelUp.Subscribe(&listener, &Listener::LevelUp);
    // The channel was bound once and now ignores the call. A channel that no aggregator ever bound
    // throws instead, as the tests of the single channel show.
    EXPECT_NO_THROW(EventAggregator::OnLevelUp.AddToQueue(recorder, IntEventArgs(5)));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
    // No aggregator is left to empty this static channel, so the test does it; otherwise the count
    // in TearDown would be 1.
    EventAggregator::OnLevelUp.UnsubscribeAll();
}

TEST_F(EventAggregatorTest, TheAggregatorMadeLastOwnsTheDeferredEventsAndAnyDestroyedOneClearsTheChannels) {
    // Making a second aggregator binds the shared channels to it, so an event deferred from now on
    // goes into its queue and not into the older one's.
    EventAggregator& newer = GameObject::Create("newer bus").AddComponent<EventAggregator>();
    EventAggregator::OnLevelUp.Subscribe(&listener, &Listener::LevelUp);
    EventAggregator::OnLevelUp.AddToQueue(recorder, IntEventArgs(1));
    EXPECT_EQ(newer.QueuedCount(), 1);
    EXPECT_EQ(aggregator->QueuedCount(), 0);

    // The older one's destruction ends every subscription, made before or after the newer one woke.
    engine::Object::DestroyImmediate(&aggregator->gameObject());
    // The subscriptions go although the channels were bound to the other aggregator. The event in
    // the newer queue survives that but finds nobody to call, so the next trace holds no level-up.
    EXPECT_EQ(EventAggregator::OnLevelUp.SubscriberCount(), 0);
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));

    // The newer aggregator is still bound after the older one's end, so a fresh subscription
    // receives deferred events again.
    EventAggregator::OnLevelUp.Subscribe(&listener, &Listener::LevelUp);
    EventAggregator::OnLevelUp.AddToQueue(recorder, IntEventArgs(2));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Update", "r.LateUpdate", "levelUp 2"}));
}

TEST_F(EventAggregatorTest, EndOfFrameFiresOncePerFrameWhileTheCheckerLives) {
    int ends = 0;
    std::vector<int> perFrame;
    struct Counter {
        // A local struct cannot use the variables of the function around it, so the counter is
        // reached through a pointer.
        int* ends;
        void Count(Component* sender, const BaseEventArgs*) {
            ++*ends;
            EXPECT_NE(dynamic_cast<EndOfFrameChecker*>(sender), nullptr);
        }
    } counter{&ends};
    EventAggregator::OnEndOfFrame.Subscribe(&counter, &Counter::Count);
    for (int frame = 0; frame < 3; ++frame) {
        h.Step();
        // Reads the count and resets it in one step, so each entry covers one frame.
        perFrame.push_back(std::exchange(ends, 0));
    }
    // Destruction is put off to the end of the frame, so the fourth frame still counts 1. The last
    // entry is the sum of two further frames and must be 0.
    engine::Object::Destroy(checker);
    h.Step();  // destroyed at the end of this frame, after its routine ran
    perFrame.push_back(std::exchange(ends, 0));
    h.Step(2);
    perFrame.push_back(ends);
    EXPECT_EQ(perFrame, (std::vector<int>{1, 1, 1, 1, 0}));
}

TEST(EventAggregatorChannelsTest, AllChannelsBindInDeclarationOrder) {
    // Uses an engine of its own without the fixture. Nothing is subscribed here, so no
    // subscription has to be cleared afterwards.
    engine::testing::HeadlessEngine h;
    EventAggregator* aggregator = nullptr;
    h.AddScene("Level",
               [&](engine::Scene) { aggregator = &GameObject::Create("bus").AddComponent<EventAggregator>(); });
    h.Launch();
    // A channel of each payload kind defers to the one aggregator.
    EventAggregator::OnEndOfFrame.AddToQueue(nullptr);
    EventAggregator::OnSPDoubleReward.AddToQueue(nullptr);
    EventAggregator::OnLevelUpSlotClicked.AddToQueue(nullptr, EventAggregator::CustomEventArgs<int>(2));
    EventAggregator::OnMainMenuQuestLoadingStateChanged.AddToQueue(
        nullptr, EventAggregator::CustomEventArgs<EventAggregator::QuestLoading>({true, 1}));
    // The four events wait although their channels have no subscribers: deferring does not depend
    // on anyone listening. The next step still takes them all off the queue.
    EXPECT_EQ(aggregator->QueuedCount(), 4);
    h.Step();
    EXPECT_EQ(aggregator->QueuedCount(), 0);
}

}  // namespace
