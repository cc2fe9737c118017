// The registry and the remote-call queue over a hand-clocked peer, with
// small replicas that write down what reaches them.

#include "game/net/messages/MessageManager.h"

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/frame/events/EndOfFrameChecker.h"
#include "game/frame/events/EventAggregator.h"
#include "protocol/records/PlayerProgressData.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ManualClientPeer.h"
#include "tests/support/NetworkReplicas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::testing::Call;
using engine::testing::Destroy;
using engine::testing::ManualClientPeer;
using engine::testing::Message;
using engine::testing::ObjectTypeID;
using engine::testing::OperationCodes;
using engine::testing::ParameterTable;
using engine::testing::Spawn;
using engine::testing::State;
using engine::testing::TestReplica;
using engine::testing::TypedValue;
using Vornak::Events::Aggregators::EventAggregator;
using Vornak::Network::MessageManager;

// Writes the progress records the bus delivers.
class ProgressListener : public engine::Component {
public:
    // The listener keeps a reference to the fixture's trace, so what the bus delivers lands in the
    // same list as the replica and handler entries and its order among them can be checked.
    explicit ProgressListener(engine::testing::Trace& trace) : trace_(trace) {}
    void OnProgress(engine::Component*, const EventAggregator::PlayerProgressDataEventArgs* e) {
        trace_.Add("progress " + std::to_string(e->value.fudsDelta));
    }

protected:
    void Awake() override {
        // The event is reached through the class and not through a bus instance, so the listener
        // takes itself off again in OnDestroy; the subscription would otherwise outlive the
        // component it names.
        EventAggregator::OnPlayerProgressSaveReceived.Subscribe(this, &ProgressListener::OnProgress);
    }
    void OnDestroy() override {
        EventAggregator::OnPlayerProgressSaveReceived.Unsubscribe(this, &ProgressListener::OnProgress);
    }

private:
    engine::testing::Trace& trace_;
};

// Creatures (player) from a template, fruit from a pool of 2, spit without a
// template. The peer's interpolation time starts at 0.
class MessageManagerTest : public ::testing::Test {
protected:
    // The engine steps by this many seconds a frame. The send-tick fixture passes 0.25 to make a
    // frame longer than the tick.
    explicit MessageManagerTest(float frameTime = 1.0f / 60.0f) : h(frameTime) {}

    void SetUp() override {
        // The manager pointer stays null until this scene callback has run, so h.Launch() has to
        // come before the first use of manager in OnConnect.
        h.AddScene("Level", [this](engine::Scene) {
            GameObject& bus = GameObject::Create("bus");
            bus.AddComponent<EventAggregator>();
            bus.AddComponent<ProgressListener>(trace);
            Vornak::Network::NetworkTemplates creature{
                ObjectTypeID::player, &engine::testing::RegisterReplicaTemplate("Creature", trace, false), false, 0};
            Vornak::Network::NetworkTemplates fruit{
                ObjectTypeID::fruit, &engine::testing::RegisterReplicaTemplate("Fruit", trace, true), true, 2};
            manager = &GameObject::Create("network").AddComponent<MessageManager>();
            manager->networkTemplates = {creature, fruit};
            // The trace holds the numeric operation code: "handled 0" is a spawn, "handled 1" a
            // destroy and "handled 4" a massGet. A call that is dropped or throws leaves no such
            // entry.
            manager->OnRPCHandle.AddListener([this](const Vornak::Common::OperationResponse& r) {
                trace.Add("handled " + std::to_string(r.OperationCode));
            });
            manager->OnRPCReceive.AddListener([this](const Vornak::Common::OperationResponse& r) {
                trace.Add("received " + std::to_string(r.OperationCode));
            });
        });
        h.Launch();
        EventAggregator::OnPostScenesLoaded.Force(nullptr);
        peer->serverTime = 50;  // interpolation time 0
        manager->OnConnect(peer);
    }

    // The peer's interpolation time runs 50 ms behind its server time, so asking for 100 sets the
    // server clock to 150.
    void SetInterpolationTime(std::int32_t time) { peer->serverTime = time + 50; }

    // Queues the calls and steps one frame; the trace without the send ticks
    // and the receipts.
    std::vector<std::string> Run(const std::vector<Vornak::Common::OperationResponse>& calls = {}) {
        // All the calls are handed over before the single step, so they sit in the queue together
        // and the order in the trace is the queue's own.
        for (const auto& call : calls) manager->OnOperationResponse(call, peer);
        h.Step();
        return Take();
    }
    // Empties the trace, so each expectation sees only what came after the last one. Tests that
    // look for send ticks must read trace.Take() instead, because this filter would hide them.
    std::vector<std::string> Take() {
        std::vector<std::string> entries = trace.Take();
        std::erase_if(entries,
                      [](const std::string& e) { return e.ends_with("OnNetworkSend") || e.starts_with("received"); });
        return entries;
    }
    // Gives null both for an id the registry does not know and for a component that is not a
    // TestReplica, since dynamic_cast passes a null pointer through.
    TestReplica* Replica(std::int16_t id) {
        const auto component = manager->GetNetworkBehaviour(id);
        return dynamic_cast<TestReplica*>(component.get());
    }

    engine::testing::HeadlessEngine h;
    engine::testing::Trace trace;
    // Shared, because the network views hold the peer too: view->Player() compares equal to this
    // pointer.
    std::shared_ptr<ManualClientPeer> peer = std::make_shared<ManualClientPeer>();
    MessageManager* manager = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(MessageManagerTest, CallsRunInArrivalOrderOnceTheInterpolationTimeReachesThem) {
    // Stamp 0 at interpolation time 0 is already due, so the object exists before the calls below
    // are queued.
    Run({Spawn(1, ObjectTypeID::player, 0)});
    Take();
    SetInterpolationTime(100);
    // At time 100 the call stamped 10 is due and runs. The one stamped 500 is not, and as the new
    // head of the queue it stops the run there.
    EXPECT_EQ(Run({Call(OperationCodes::massGet, 1, 10), Call(OperationCodes::massLost, 1, 500),
                   Call(OperationCodes::levelUp, 1, 20)}),
              (Strings{"1.OnRPC(massGet)", "handled 4"}));
    // The call stamped 20 waits behind the one stamped 500.
    SetInterpolationTime(499);
    // One millisecond short of the head's stamp, so neither remaining call moves.
    EXPECT_EQ(Run(), Strings{});
    EXPECT_EQ(manager->QueuedRPCCount(), 2);
    SetInterpolationTime(500);
    // A stamp equal to the interpolation time counts as reached. Once the head has gone, the call
    // stamped 20 is long overdue and runs in the same frame.
    EXPECT_EQ(Run(), (Strings{"1.OnRPC(massLost)", "handled 5", "1.OnRPC(levelUp)", "handled 12"}));
    EXPECT_EQ(manager->QueuedRPCCount(), 0);
}

TEST_F(MessageManagerTest, TheQueueRunsOnAcrossTheServerClocksWrap) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // Starting 100 below the maximum leaves room for the 50 that SetInterpolationTime adds without
    // overflowing the signed value.
    SetInterpolationTime(kMax - 100);
    Run({Spawn(1, ObjectTypeID::player, kMax - 200)});
    Take();
    // Only 121 ms later, though the number has gone from the top of the range to the bottom: 100
    // up to the maximum, 1 over the wrap and 20 beyond it.
    SetInterpolationTime(kMin + 20);
    // Seen from kMin + 20 the stamps are 31 ms past, 10 ms past and 10 ms ahead, so two calls run
    // and one waits. A plain "stamp <= now" would take kMax - 10 for the far future and hold the
    // whole queue.
    EXPECT_EQ(Run({Call(OperationCodes::massGet, 1, kMax - 10), Call(OperationCodes::massLost, 1, kMin + 10),
                   Call(OperationCodes::levelUp, 1, kMin + 30)}),
              (Strings{"1.OnRPC(massGet)", "handled 4", "1.OnRPC(massLost)", "handled 5"}));
    EXPECT_EQ(manager->QueuedRPCCount(), 1);
}

TEST_F(MessageManagerTest, SpawnsPlaceTheObjectAndHandItsIdentity) {
    const TypedValue extra = std::string("skin");
    // The extra value reaches OnNetworkCreate as given, and a spawn without one hands over null.
    // The pooled fruit gets its OnNetworkCreate before it is activated, so its identity is in
    // place by then.
    EXPECT_EQ(Run({Spawn(3, ObjectTypeID::player, 0, true, {2.0f, -3.0f}, 90.0f, extra),
                   Spawn(4, ObjectTypeID::fruit, 0, false, {5.0f, 6.0f}, 45.0f)}),
              (Strings{"3.OnNetworkCreate(skin)", "handled 0", "4.OnNetworkCreate(null, pooled)", "4.Activate",
                       "handled 0"}));
    // Spawns carry a two-dimensional position; the object is expected at z = 0.
    struct Expected {
        std::int16_t id;
        engine::Vector3 position;
        float rotation;
        bool mine;
    };
    for (const Expected& e :
         {Expected{3, {2.0f, -3.0f, 0.0f}, 90.0f, true}, Expected{4, {5.0f, 6.0f, 0.0f}, 45.0f, false}}) {
        TestReplica* replica = Replica(e.id);
        ASSERT_NE(replica, nullptr) << e.id;
        const auto* view = replica->GetComponent<DravEngine::Network::DravNetworkView>();
        EXPECT_EQ(view->Id(), e.id);
        EXPECT_EQ(view->IsMine(), e.mine);
        EXPECT_EQ(view->Player(), peer);
        // Only the player's own objects get an input pool.
        ASSERT_NE(view->SendManager(), nullptr);
        EXPECT_EQ(view->SendManager()->InputPool() != nullptr, e.mine) << e.id;
        EXPECT_EQ(replica->transform().position(), e.position);
        // The angle is read back out of a quaternion as Euler degrees, which costs a little
        // precision, hence the tolerance.
        EXPECT_NEAR(replica->transform().rotation().eulerAngles().z, e.rotation, 1e-3) << e.id;
        EXPECT_TRUE(replica->gameObject().activeSelf());
    }
    EXPECT_EQ(manager->RegisteredCount(), 2);

    // The pool hands its objects back out: destroyed fruit returns, the next spawn reuses it.
    TestReplica* fruit = Replica(4);
    // The destroy is queued first and both are due, so fruit 4 is back in the pool before 5 asks
    // for one. Comparing the pointers shows that it is the same instance and not a fresh one.
    Run({Destroy(4, 0), Spawn(5, ObjectTypeID::fruit, 0)});
    EXPECT_EQ(Replica(5), fruit);
}

TEST_F(MessageManagerTest, StatesBeforeTheSpawnAreReplayedWithinTheHoldTime) {
    SetInterpolationTime(5000);
    // With the interpolation time at 5000 these are 1001, 1000 and 999 ms old, and the last is 200
    // ms ahead. Being ahead does not hold a state back: unlike calls, states are handed on without
    // waiting for their stamp.
    for (const std::int32_t stamp : {3999, 4000, 4001, 5200}) manager->OnEvent(State(7, stamp));
    manager->OnEvent(State(8, 4500));
    // The count is of ids and not of states: 7 and 8 make two, though five states are held.
    EXPECT_EQ(manager->BufferedObjectCount(), 2);
    // 1000 ms behind is still delivered; 1001 is not.
    EXPECT_EQ(Run({Spawn(7, ObjectTypeID::fruit, 4900)}),
              (Strings{"7.OnNetworkCreate(null, pooled)", "7.Activate", "7.OnNetworkReceive@4000",
                       "7.OnNetworkReceive@4001", "7.OnNetworkReceive@5200", "handled 0"}));
    // The spawn uses up the whole buffer of id 7, including the state that was too old to deliver.
    // Id 8 keeps its own.
    EXPECT_EQ(manager->BufferedObjectCount(), 1);
    // Registered now: states go straight to it.
    manager->OnEvent(State(7, 5300));
    // No step in between: a state for a registered object is delivered inside OnEvent itself.
    EXPECT_EQ(Take(), Strings{"7.OnNetworkReceive@5300"});
}

TEST_F(MessageManagerTest, EdgeCasesOfSpawnDestroyAndCalls) {
    Run({Spawn(1, ObjectTypeID::player, 0)});
    Take();
    h.ClearLog();
    // Nothing has id 9, so this state is buffered; the destroy for 9 below has to clear it.
    manager->OnEvent(State(9, 0));
    const Vornak::Common::Input::PlayerProgressData progress(1, 2.0f, 3, 44, 5);
    // Of the five calls only gameOver is handled, and its record goes out on the bus after the
    // handler entry. The replica with id 1 gets no OnRPC for it, although the call carries its id.
    EXPECT_EQ(
        Run({Spawn(1, ObjectTypeID::fruit, 0),  // an existing id: nothing changes
             Spawn(2, ObjectTypeID::none, 0),   // type none: nothing at all
             Destroy(9, 0),                     // unknown: its buffered states go
             Call(OperationCodes::massGet, 6, 0),
             Message(OperationCodes::gameOver, {{1, std::int16_t{1}}, {2, 0}, {3, TypedValue::Custom(progress)}})}),
        (Strings{"handled 50", "progress 44"}));
    // One warning for each dropped call, in queue order. The spawn of type none is passed over
    // without a word.
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Warning),
              (Strings{"I'm already here! ID = 1; Type = fruit", "There's nothing to destroy. ID = 9",
                       "RPC massGet was dropped because object with ID: 6 is not exist"}));
    EXPECT_EQ(manager->BufferedObjectCount(), 0);
    EXPECT_EQ(manager->RegisteredCount(), 1);
    EXPECT_FALSE(manager->GetNetworkBehaviour(2));
    EXPECT_EQ(manager->GetNetworkBehaviour(1).get(), Replica(1));

    // Malformed at run time: logged and still handled; a global call reaches only the listeners.
    manager->globalRPC = {OperationCodes::leaderboard};
    // The massGet has an id and a stamp, which is enough to be queued, but no entry 3, so the
    // error comes only when it runs. The leaderboard call has no id at all; its entry in globalRPC
    // is what lets it through.
    EXPECT_EQ(Run({Message(OperationCodes::massGet, {{1, std::int16_t{1}}, {2, 0}}),
                   Message(OperationCodes::leaderboard, {{2, 0}, {3, 0}})}),
              (Strings{"handled 4", "handled 7"}));
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Error), Strings{"RPC is not valid!"});

    EXPECT_EQ(Run({Destroy(1, 0)}), (Strings{"1.OnNetworkDestroy", "handled 1"}));
    EXPECT_EQ(manager->RegisteredCount(), 0);
}

TEST_F(MessageManagerTest, ACallThatThrowsIsLoggedAndDroppedAndTheRestRun) {
    // Nothing is set up for spit, so the second spawn throws between two good calls. It leaves no
    // "handled" entry, and the massGet behind it still reaches object 1.
    EXPECT_EQ(
        Run({Spawn(1, ObjectTypeID::player, 0), Spawn(2, ObjectTypeID::spit, 0), Call(OperationCodes::massGet, 1, 0)}),
        (Strings{"1.OnNetworkCreate(null)", "handled 0", "1.OnRPC(massGet)", "handled 4"}));
    const Strings errors = h.LoggedMessages(engine::LogType::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("No network template fits the object type"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("spit"), std::string::npos) << errors[0];
    // The failing call is out of the queue as well; if it stayed at the head it would throw again
    // each frame and block what follows.
    EXPECT_EQ(manager->QueuedRPCCount(), 0);
    EXPECT_EQ(Run(), Strings{});  // nothing runs again
}

TEST_F(MessageManagerTest, MalformedArrivalsAreLoggedAndNeverQueued) {
    struct Case {
        Vornak::Common::OperationResponse message;
        const char* log;
    };
    // The value types count as much as the keys: an id must be an int16 and a stamp an int32, with
    // no conversion from another integer type. A spawn needs its record under key 1, and the last
    // case has no parameter table at all.
    const Case cases[] = {
        {Message(OperationCodes::massGet, {{1, std::int16_t{1}}, {3, 0}}), "RPC is not valid!"},
        {Message(OperationCodes::massGet, {{1, std::int16_t{1}}, {2, std::int64_t{5}}, {3, 0}}), "RPC is not valid!"},
        {Message(OperationCodes::massGet, {{1, std::int32_t{1}}, {2, 5}, {3, 0}}), "RPC is not valid!"},
        {Message(OperationCodes::instantiate, {{1, std::int32_t{3}}}), "Instantiate is not valid"},
        {Message(OperationCodes::instantiate, {{2, 0}}), "Instantiate is not valid"},
        {Message(OperationCodes::destroy, {{2, 5}}), "Destroy is not valid!"},
        {Message(OperationCodes::destroy, {{1, std::int16_t{1}}}), "Destroy is not valid!"},
        {Vornak::Common::OperationResponse(4, nullptr), "RPC is not valid!"},
    };
    for (const Case& c : cases) {
        h.ClearLog();
        manager->OnOperationResponse(c.message, peer);
        // Exactly one error for each arrival, and it appears without a step because the check is
        // made when the message comes in.
        EXPECT_EQ(h.LoggedMessages(engine::LogType::Error), Strings{c.log}) << c.log;
    }
    EXPECT_EQ(manager->QueuedRPCCount(), 0);
    EXPECT_EQ(Run(), Strings{});
    EXPECT_EQ(trace.entries(), Strings{});

    // In turn: an id of the wrong width, a float for a stamp, no stamp, and a null id.
    for (const ParameterTable& table :
         {ParameterTable{{1, std::int32_t{7}}, {2, 0}}, ParameterTable{{1, std::int16_t{7}}, {2, 0.5f}},
          ParameterTable{{1, std::int16_t{7}}}, ParameterTable{{1, nullptr}, {2, 0}}}) {
        h.ClearLog();
        manager->OnEvent(Vornak::Common::OperationResponse(0, std::make_shared<ParameterTable>(table)));
        EXPECT_EQ(h.LoggedMessages(engine::LogType::Error), Strings{"Event data is invalid"});
    }
    EXPECT_EQ(manager->BufferedObjectCount(), 0);
}

TEST_F(MessageManagerTest, AnObjectDestroyedByGameCodeReadsAsGone) {
    Run({Spawn(1, ObjectTypeID::player, 0)});
    // The object goes without a destroy call, so the registry is not told and must notice by
    // itself that the component is gone.
    engine::Object::Destroy(&Replica(1)->gameObject());
    h.Step();
    Take();
    h.ClearLog();
    EXPECT_FALSE(manager->GetNetworkBehaviour(1));
    // Due at once, but the lookup finds nothing alive, so the call is dropped with the same
    // warning as for an id that was never spawned.
    EXPECT_EQ(Run({Call(OperationCodes::massGet, 1, 0)}), Strings{});
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Warning),
              Strings{"RPC massGet was dropped because object with ID: 1 is not exist"});
    // Ten frames at 1/60 s are about 167 ms, longer than the 100 ms send tick, so a tick to the
    // dead object would have shown up here.
    h.Step(10);
    EXPECT_EQ(trace.Take(), Strings{});  // no send tick reaches it
    EXPECT_EQ(manager->RegisteredCount(), 0);
    // The id can be spawned again.
    EXPECT_EQ(Run({Spawn(1, ObjectTypeID::player, 0)}), (Strings{"1.OnNetworkCreate(null)", "handled 0"}));
}

TEST_F(MessageManagerTest, WhatTheServerCanMakeTheClientHoldIsBounded) {
    manager->maxBufferedObjects = 3;
    manager->maxBufferedStatesPerObject = 4;
    manager->maxQueuedRPCs = 5;
    // A thousand ids arrive and three keep a buffer.
    for (std::int16_t id = 10; id < 1010; ++id) manager->OnEvent(State(id, 0));
    EXPECT_EQ(manager->BufferedObjectCount(), 3);
    // With the earlier state stamped 0, id 10 has been sent 31 states and keeps 4. The other two
    // ids still hold one each, which makes 6.
    for (std::int32_t stamp = 1; stamp <= 30; ++stamp) manager->OnEvent(State(10, stamp));
    EXPECT_EQ(manager->BufferedStateCount(), 4 + 1 + 1);
    // One error line stands for everything that was turned away, so a flood of states does not
    // become a flood of log entries.
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Error).size(), 1u);

    // The newest states of an id are the ones kept.
    EXPECT_EQ(Run({Spawn(10, ObjectTypeID::player, 0)}),
              (Strings{"10.OnNetworkCreate(null)", "10.OnNetworkReceive@27", "10.OnNetworkReceive@28",
                       "10.OnNetworkReceive@29", "10.OnNetworkReceive@30", "handled 0"}));
    // A freed slot takes a new id.
    manager->OnEvent(State(2000, 0));
    EXPECT_EQ(manager->BufferedObjectCount(), 3);

    // A far-future stamp holds the queue; past its limit the connection closes.
    h.ClearLog();
    // Five of the eight calls fit. The sixth closes the connection, and the seventh and eighth
    // neither grow the queue nor close it a second time.
    for (int i = 0; i < 8; ++i) manager->OnOperationResponse(Call(OperationCodes::massGet, 10, 1'000'000), peer);
    EXPECT_EQ(manager->QueuedRPCCount(), 5);
    EXPECT_EQ(peer->disconnects, 1);
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Error),
              Strings{"The remote-call queue holds 5 calls, its limit: the connection is closed"});
}

TEST_F(MessageManagerTest, DisconnectedTheQueueWaits) {
    Run({Spawn(1, ObjectTypeID::player, 0)});
    Take();
    manager->OnDisconnect();
    // The call is still accepted into the queue and its stamp is due, yet it does not run while
    // there is no connection.
    EXPECT_EQ(Run({Call(OperationCodes::massGet, 1, 0)}), Strings{});
    EXPECT_EQ(manager->QueuedRPCCount(), 1);
    // Twenty frames are about 333 ms, enough for three send ticks had they kept going.
    h.Step(20);
    EXPECT_EQ(trace.Take(), Strings{});  // no send tick either
}

class MessageManagerSendTickTest : public MessageManagerTest {
protected:
    MessageManagerSendTickTest() : MessageManagerTest(0.25f) {}
    // Steps frame by frame and counts the send entries of object 1. It reads the raw trace,
    // because the fixture's Take() drops those very entries.
    int Ticks(int frames) {
        int ticks = 0;
        for (int i = 0; i < frames; ++i) {
            h.Step();
            for (const std::string& e : trace.Take()) ticks += e == "1.OnNetworkSend";
        }
        return ticks;
    }
};

TEST_F(MessageManagerSendTickTest, OneTickAFrameCatchingUpAndASecondConnectRestartsBoth) {
    Run({Spawn(1, ObjectTypeID::player, 0)});
    trace.Take();
    // 250 ms frames against a 100 ms tick: one a frame, never more.
    EXPECT_EQ(Ticks(8), 8);
    // If only the stopwatch went back to 0, the next tick would still be due far beyond 250 ms and
    // the following frame would send nothing.
    manager->OnConnect(peer);
    // The stopwatch starts at 0 again and the ticks with it: the next frame ticks.
    EXPECT_EQ(Ticks(1), 1);
}

}  // namespace
