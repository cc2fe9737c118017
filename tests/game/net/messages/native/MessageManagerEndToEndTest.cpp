// The registry, the queue and the interpolators behind the in-house peer and
// the loopback game server, in both loop modes: projectiles spawned and
// streaming states over a jittery link, played back at their render time;
// remote calls run at their stamps; a soak of 100 objects with spawn and
// destroy churn; hostile frames. The session is not part of this: the test
// hands the peer's messages to the registry as the session does.

#include "game/net/messages/MessageManager.h"

#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/frame/events/EventAggregator.h"
#include "game/frame/threading/AmbitThreadDispatcher.h"
#include "game/net/peer/DWSClientPeer.h"
#include "game/net/transform/SimpleProjectileInterpolator.h"
#include "protocol/net/InHouseTypeRegister.h"
#include "protocol/records/InstantiateData.h"
#include "protocol/records/SimpleProjectileTransformData.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/native/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using DravEngine::Network::DravNetworkView;
using DWebSockets::Serialization::ParameterTable;
using DWebSockets::Serialization::TypedValue;
using engine::testing::LoopbackGameServer;
using Vornak::Common::Codes::ObjectTypeID;
using Vornak::Common::Codes::OperationCodes;
using Vornak::Common::Input::InstantiateData;
using Vornak::Common::Input::SimpleProjectileTransformData;
using Vornak::Network::MessageManager;
using Vornak::Network::SimpleProjectileInterpolator;

// Positions move 0.001 per server millisecond, so a correct blend at render
// time r shows 0.001 x r (from the first state to the newest).
constexpr float kSpeed = 0.001f;
// Server time at the end of Connect. It must be set before the first state is built, since both
// the positions sent and the positions expected are counted from it.
std::int32_t gBase = 0;
// The subtraction is done on integers, so the float only has to hold the short time since gBase. A
// stamp 2000 ms after it gives 2.0.
float PositionAt(std::int32_t stamp) { return kSpeed * static_cast<float>(stamp - gBase); }

// A projectile's replica: states into its interpolator, one step a frame,
// the render time it stepped at and the calls it got.
class ProjectileReplica : public engine::Component, public DravEngine::Network::INetworkable {
public:
    // The latest render time reached so far; it never moves backwards, even when the peer's
    // estimate does.
    std::int32_t render = 0;
    bool stepped = false;
    // Set for a frame in which the clock estimate fell below the render time already reached. The
    // playback check leaves such frames out.
    bool renderWentBack = false;
    std::int32_t earliest = 0, newest = 0;
    // What the buffer held when it last stepped.
    std::int32_t steppedEarliest = 0, steppedNewest = 0;
    std::size_t received = 0, steppedReceived = 0;
    std::vector<std::int32_t> callLateness;  // MainInterpolationTime - stamp when a call ran
    SimpleProjectileInterpolator::SimpleProjectileInterpolationOutput output;

    void OnNetworkSend() override {}
    // Reads the stamp from key 2 and the record from key 3. Key 0 is only tested for presence, and
    // the answer is passed on to the interpolator.
    void OnNetworkReceive(const ParameterTable& data) override {
        const std::int32_t stamp = data.At(2).Get<std::int32_t>();
        _interpolator->Insert(data.At(3).Get<SimpleProjectileTransformData>(), stamp, false, data.ContainsKey(0));
        // The first stamp is taken as it is. Starting min and max from the fields' initial 0 would
        // mix in a time that no state ever had.
        earliest = received == 0 ? stamp : std::min(earliest, stamp);
        newest = received == 0 ? stamp : std::max(newest, stamp);
        ++received;
    }
    void OnRPC(OperationCodes, const ParameterTable& opParams) override {
        // Read while the call is running, so it measures how far past its stamp the registry let
        // it go; a negative value would mean it ran early.
        callLateness.push_back(_view->Player()->MainInterpolationTime() - opParams.At(2).Get<std::int32_t>());
    }
    void OnNetworkCreate(const TypedValue&, bool) override {
        _view = GetComponent<DravNetworkView>();
        _interpolator = GetComponent<SimpleProjectileInterpolator>();
        // Update works out the render time from the peer's clock and interpolationTime alone, so
        // no accumulated lag may come on top.
        _interpolator->accumulatesLag = false;
        _interpolator->Initialize(*_view);
        // Update does nothing until this is set, because it uses both pointers found above.
        _live = true;
    }
    // The replica removes its own object. The churn test counts on this when it looks for exactly
    // 100 replicas at the end.
    void OnNetworkDestroy() override { engine::Object::Destroy(&gameObject()); }
    engine::Component* GetNetworkBehaviour() override { return this; }

protected:
    void Update() override {
        if (!_live) return;
        const std::int32_t now = _view->Player()->IdealInterpolationTime() - _interpolator->interpolationTime;
        // Uses stepped and render as the previous frame left them, so it has to come before both
        // are overwritten. With render at 1000 and now at 995 the flag is set and render stays at
        // 1000.
        renderWentBack = stepped && now < render;
        render = std::max(render, now);
        // The span is copied right before the step. States that arrive later in the frame would
        // otherwise widen it and the check would expect a position the step could not know.
        steppedEarliest = earliest;
        steppedNewest = newest;
        steppedReceived = received;
        stepped = _interpolator->Step(output, 16);
    }

private:
    DravNetworkView* _view = nullptr;
    SimpleProjectileInterpolator* _interpolator = nullptr;
    bool _live = false;
};

class EndToEndTest : public ::testing::TestWithParam<bool> {
protected:
    // States take 40 ms one way with up to 30 ms of jitter, and the fixed seed keeps the run
    // repeatable.
    EndToEndTest() : server(h, {.oneWayDelayMs = 40, .jitterMs = 30, .seed = 7}) {
        h.Launch();
        engine::Template& projectile = engine::Resources::RegisterTemplate("Projectile", [](engine::GameObject& root) {
            // All three go on the root, because the replica finds the view and the interpolator
            // with GetComponent on its own object.
            root.AddComponent<DravNetworkView>();
            root.AddComponent<SimpleProjectileInterpolator>();
            root.AddComponent<ProjectileReplica>();
        });
        engine::GameObject& level = engine::GameObject::Create("Level");
        level.AddComponent<Vornak::Events::Aggregators::EventAggregator>();
        dispatcher = &level.AddComponent<DravEngine::Threading::AmbitThreadDispatcher>();
        manager = &level.AddComponent<MessageManager>();
        manager->networkTemplates = {{ObjectTypeID::spit, &projectile, false, 0}};
        Vornak::Events::Aggregators::EventAggregator::OnPostScenesLoaded.Force(nullptr);
    }
    ~EndToEndTest() override {
        // The registry and the views hold the peer too: end its connection
        // (and its loop) before the server goes, then the objects with the engine.
        if (peer) {
            // A test that never connected has no peer. Otherwise frames keep running after the
            // disconnect, at most 120, until no loop is left in the server's pacing.
            peer->Disconnect();
            server.FramesUntil([&] { return server.pacing().running() == 0; }, 120);
        }
        // Watch() was given the peer by reference, so the server lets go of it before the last
        // pointer is dropped.
        server.Unwatch();
        h.engine().Shutdown();
        peer.reset();
    }

    void Connect() {
        auto typeRegister = std::make_unique<DWebSockets::Serialization::SerializationTypeRegister>();
        Vornak::Common::Protocol::Types::InHouseTypeRegister::RegisterGameTypes(*typeRegister);
        DWebSockets::DWSClientPeer::Settings settings;
        // The test parameter picks the loop: true runs the peer in a thread of its own, false does
        // not.
        settings.runInSeparateThread = GetParam();
        DWebSockets::DWSClientPeer::LevelAccess access;
        access.queue = [this] { return dispatcher->Gate(); };
        access.dispatcher = [this] { return dispatcher; };
        peer = std::make_shared<DWebSockets::DWSClientPeer>(h.engine(), *manager, std::move(typeRegister), settings,
                                                            std::move(access), server.pacing().Factory());
        peer->SetTimePingInterval(1000);
        // Stands in for the session: the connected message starts the registry, the authenticated
        // one is swallowed and all others go into the queue. The handlers are in place before
        // Connect() so that no early message is missed.
        peer->OnOperationResponse().Add([this](const Vornak::Common::OperationResponse& r) {
            if (r.OperationCode == static_cast<std::uint8_t>(OperationCodes::clientConnected)) {
                manager->OnConnect(peer);
            } else if (r.OperationCode != static_cast<std::uint8_t>(OperationCodes::authenticated)) {
                manager->OnOperationResponse(r, peer);
            }
        });
        peer->OnReceiveEvent().Add([this](const Vornak::Common::OperationResponse& r) { manager->OnEvent(r); });
        server.Watch(*peer);
        peer->Connect(server.url());
        // Confirmed, and the clock estimate from the fetch in place.
        ASSERT_TRUE(server.FramesUntil([&] { return manager->enabled(); }, 300));

        // States are stamped with server time and played back by the peer's estimate of it, so the
        // tests start only once the two are less than 200 ms apart.
        ASSERT_TRUE(server.FramesUntil(
            [&] { return std::abs(peer->IdealInterpolationTime() - server.ServerTime()) < 200; }, 200))
            << peer->IdealInterpolationTime() << " " << server.ServerTime() << " " << peer->RoundTripTime();
        gBase = server.ServerTime();
    }

    // Stamped with the current server time, so the client keeps the spawn queued until its
    // interpolation time gets there. States for the same id can arrive in the meantime and are
    // buffered.
    LoopbackGameServer::Message SpawnMessage(std::int16_t id) const {
        return LoopbackGameServer::Operation(
            0, {{1, TypedValue::Custom(
                        InstantiateData(id, ObjectTypeID::spit, server.ServerTime(), false, {0.0f, 0.0f}, 0.0f))}});
    }
    LoopbackGameServer::Message StateMessage(std::int16_t id) const {
        // Read once and used for both the stamp and the position, so the two cannot disagree.
        const std::int32_t stamp = server.ServerTime();
        return LoopbackGameServer::Event(
            0,
            {{1, id}, {2, stamp}, {3, TypedValue::Custom(SimpleProjectileTransformData({PositionAt(stamp), 1.0f}))}});
    }
    ProjectileReplica* Replica(std::int16_t id) {
        return dynamic_cast<ProjectileReplica*>(manager->GetNetworkBehaviour(id).get());
    }
    // Each stepped replica shows its blend at the render time it used.
    void ExpectPlaybackOnTime(const std::vector<std::int16_t>& ids, int& checked) {
        // Skips ids not spawned yet, replicas that did not step, frames where the clock went back,
        // and replicas with fewer than two states, which have nothing to blend between.
        for (const std::int16_t id : ids) {
            const ProjectileReplica* replica = Replica(id);
            if (replica == nullptr || !replica->stepped || replica->renderWentBack || replica->steppedReceived < 2)
                continue;
            // Outside the states it holds, a replica shows the nearest end: at render time 950
            // with states from 1000 to 1300 it should stand where the state of 1000 put it.
            const std::int32_t shown = std::clamp(replica->render, replica->steppedEarliest, replica->steppedNewest);
            // The tolerance of 0.001 is the distance covered in one millisecond. An ASSERT here
            // leaves only this helper, not the test that called it.
            ASSERT_NEAR(replica->output.position.x, PositionAt(shown), 1e-3)
                << "id " << id << " render " << replica->render;
            // The callers demand a minimum count, so a run in which every replica was skipped
            // cannot pass.
            ++checked;
        }
    }

    engine::testing::HeadlessEngine h;
    LoopbackGameServer server;
    DravEngine::Threading::AmbitThreadDispatcher* dispatcher = nullptr;
    MessageManager* manager = nullptr;
    std::shared_ptr<DWebSockets::DWSClientPeer> peer;
};

std::string ModeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Thread" : "Routine"; }

TEST_P(EndToEndTest, ObjectsSpawnStreamAndPlayBackAtTheirRenderTime) {
    Connect();
    const std::vector<std::int16_t> ids = {1, 2, 3, 4, 5};
    std::vector<LoopbackGameServer::Message> spawns;
    for (const std::int16_t id : ids) spawns.push_back(SpawnMessage(id));
    server.SendNow(server.Build(spawns));
    int checked = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // One state for each object every sixth frame, 40 rounds over the 240 frames.
        if (frame % 6 == 0) {
            std::vector<LoopbackGameServer::Message> states;
            for (const std::int16_t id : ids) states.push_back(StateMessage(id));
            server.SendNow(server.Build(states));
        }
        if (frame == 60) {
            // Calls half a second ahead, in reverse id order.
            std::vector<LoopbackGameServer::Message> calls;
            // The stamps lie ahead so that the calls arrive well before they are due and the
            // queue, not the link, decides when they run.
            for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
                calls.push_back(
                    LoopbackGameServer::Operation(static_cast<std::uint8_t>(OperationCodes::massGet),
                                                  {{1, *id}, {2, server.ServerTime() + 500}, {3, std::int32_t{1}}}));
            }
            server.SendNow(server.Build(calls));
        }
        ASSERT_TRUE(server.Frame());
        ExpectPlaybackOnTime(ids, checked);
    }
    EXPECT_EQ(manager->RegisteredCount(), 5);
    // Five objects over 240 frames allow at most 1200 checks; 750 leaves room for the start,
    // before spawns and states have come in.
    EXPECT_GT(checked, 5 * 150);
    for (const std::int16_t id : ids) {
        const ProjectileReplica* replica = Replica(id);
        ASSERT_NE(replica, nullptr);
        // Below the 40 sent, because the last rounds may still be on their way.
        EXPECT_GT(replica->received, 35u);
        // The call ran in the first frame its stamp was reached.
        ASSERT_EQ(replica->callLateness.size(), 1u) << id;
        // Not before the stamp, and less than 40 ms after it.
        EXPECT_GE(replica->callLateness[0], 0) << id;
        EXPECT_LT(replica->callLateness[0], 40) << id;
    }
    EXPECT_EQ(manager->QueuedRPCCount(), 0);
}

TEST_P(EndToEndTest, AHundredObjectsWithChurnKeepEveryCountBounded) {
    Connect();
    std::vector<std::int16_t> live;
    std::int16_t next = 1;
    std::vector<LoopbackGameServer::Message> spawns;
    for (; next <= 100; ++next) {
        live.push_back(next);
        spawns.push_back(SpawnMessage(next));
    }
    server.SendNow(server.Build(spawns));
    int checked = 0;
    std::size_t peakBuffered = 0;
    for (int frame = 0; frame < 900; ++frame) {
        std::vector<LoopbackGameServer::Message> messages;
        if (frame % 6 == 0) {
            for (const std::int16_t id : live) messages.push_back(StateMessage(id));
        }
        // These frames are three past a multiple of six, so churn and states never share a frame.
        // Over 900 frames that is 50 rounds: ids 1 to 250 leave and 251 to 350 remain.
        if (frame % 18 == 9) {
            // Five leave, five arrive.
            for (int i = 0; i < 5; ++i) {
                // The oldest object goes, and the destroy is sent ahead of the spawn that replaces
                // it.
                messages.push_back(LoopbackGameServer::Operation(1, {{1, live.front()}, {2, server.ServerTime()}}));
                live.erase(live.begin());
                live.push_back(next);
                messages.push_back(SpawnMessage(next++));
            }
        }
        if (!messages.empty()) server.SendNow(server.Build(messages));
        ASSERT_TRUE(server.Frame());
        if (frame % 30 == 0) ExpectPlaybackOnTime(live, checked);
        // Ten above the hundred wanted, as room for spawns and destroys that are due at different
        // moments.
        ASSERT_LE(manager->RegisteredCount(), 110);
        ASSERT_LE(manager->QueuedRPCCount(), 120);  // the first hundred spawns wait together
        // Sampled after each frame, since a peak in the middle of the run would no longer show at
        // the end.
        peakBuffered = std::max(peakBuffered, static_cast<std::size_t>(manager->BufferedStateCount()));
    }
    // The last churn is sent at frame 891; these frames let it arrive and reach its stamp before
    // the counts are taken.
    server.Frames(60);
    EXPECT_EQ(manager->RegisteredCount(), 100);
    EXPECT_EQ(manager->QueuedRPCCount(), 0);
    EXPECT_LE(peakBuffered, 250u);
    // Playback is checked in 30 of the frames, for a hundred objects each, so 3000 is the most
    // there can be.
    EXPECT_GT(checked, 1000);
    // Counts the replicas in the scene and not in the registry, so an object that was unregistered
    // but left behind would show.
    EXPECT_EQ(static_cast<int>(engine::Object::FindObjectsOfType<ProjectileReplica>().size()), 100);
}

TEST_P(EndToEndTest, HostileFramesAreLoggedAndTheLoopRunsOn) {
    Connect();
    h.ClearLog();
    std::vector<LoopbackGameServer::Message> hostile;
    for (std::int16_t id = 1000; id < 4000; ++id) hostile.push_back(StateMessage(id));  // never spawned
    // Well formed, but addressed to id 5, which nothing has.
    hostile.push_back(LoopbackGameServer::Operation(7, {{1, std::int16_t{5}}, {2, std::int32_t{0}}, {3, 0}}));
    hostile.push_back(LoopbackGameServer::Operation(0, {{1, std::int32_t{5}}}));         // no record
    hostile.push_back(LoopbackGameServer::Operation(4, {{1, std::int16_t{5}}}));         // no stamp
    hostile.push_back(LoopbackGameServer::Event(0, {{1, 3.5f}, {2, std::int32_t{0}}}));  // wrong id type
    // The record itself is sound and gets queued. The type 77 has no template, so the spawn throws
    // when it runs and shows up as the one exception below.
    hostile.push_back(LoopbackGameServer::Operation(
        0, {{1, TypedValue::Custom(
                    InstantiateData(9, static_cast<ObjectTypeID>(77), server.ServerTime(), false, {}, 0.0f))}}));
    // The 3005 messages go out in 16 frames of up to 200; the last holds five, and std::min keeps
    // its end inside the list.
    for (std::size_t start = 0; start < hostile.size(); start += 200) {
        server.SendNow(
            server.Build({hostile.begin() + static_cast<std::ptrdiff_t>(start),
                          hostile.begin() + static_cast<std::ptrdiff_t>(std::min(start + 200, hostile.size()))}));
    }
    server.Frames(120);
    // Three thousand ids without an object fill the buffer exactly to its limit and no further.
    EXPECT_EQ(manager->BufferedObjectCount(), manager->maxBufferedObjects);
    const auto errors = h.LoggedMessages(engine::LogType::Error);
    for (const char* text : {"Instantiate is not valid", "RPC is not valid!", "Event data is invalid"}) {
        // Searched for and not compared as a whole list, because the overfull buffer logs an error
        // of its own.
        EXPECT_NE(std::find(errors.begin(), errors.end(), text), errors.end()) << text;
    }
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Exception).size(), 1u);  // the type without a template
    EXPECT_EQ(manager->RegisteredCount(), 0);
    EXPECT_EQ(manager->QueuedRPCCount(), 0);

    // Still running: a good spawn goes through.
    server.SendNow(server.Build({SpawnMessage(2)}));
    server.Frames(30);
    EXPECT_NE(Replica(2), nullptr);

    // Far-future stamps hold the queue, within its limit; past it the connection closes.
    manager->maxQueuedRPCs = 300;
    std::vector<LoopbackGameServer::Message> far;
    for (int i = 0; i < 301; ++i) {
        far.push_back(
            LoopbackGameServer::Operation(4, {{1, std::int16_t{2}}, {2, server.ServerTime() + 1'000'000}, {3, 0}}));
    }
    server.SendNow(server.Build({far.begin(), far.begin() + 150}));
    server.SendNow(server.Build({far.begin() + 150, far.end()}));
    bool closed = false;
    peer->OnDisconnect().Add([&closed](std::uint16_t) { closed = true; });
    server.FramesUntil([&] { return closed; }, 120);
    EXPECT_TRUE(closed);
    // The call that went over the limit is not stored, and closing the connection does not empty
    // the queue.
    EXPECT_EQ(manager->QueuedRPCCount(), 300);
}

// Each test runs twice, under the name Routine for false and Thread for true.
INSTANTIATE_TEST_SUITE_P(BothLoops, EndToEndTest, ::testing::Values(false, true), ModeName);

}  // namespace
