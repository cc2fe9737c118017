// A long match on the loopback game server, in both loop modes: 20 simulated
// minutes at 60 frames a second, 100 entities streaming a state each every
// 100 ms, 40 +- 30 ms one-way delay, the client sending input every 100 ms,
// and the connection lost every few minutes (no close frame, 4002, 1000),
// each loss followed by the scene's teardown and a new session.
//
// Each session ends with exactly one terminal event, nothing of an old session
// reaches the next, the estimates stay near the fixture's figures, the queues
// stay bounded and no loop thread outlives its session.
#include "engine/math/Vector2.h"
#include "engine/object/GameObject.h"
#include "game/frame/threading/AmbitThreadDispatcher.h"
#include "game/frame/threading/DispatchGate.h"
#include "game/net/messages/MessageManager.h"
#include "game/net/peer/DWSProtocolFactory.h"
#include "game/net/session/NetworkManager.h"
#include "protocol/records/NetworkTransformData.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/native/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Vornak::Network {
namespace {

using DravEngine::Threading::AmbitThreadDispatcher;
using DWebSockets::DWSClientPeer;
using DWebSockets::DWSProtocolFactory;
using DWebSockets::Serialization::ParameterTable;
using DWebSockets::Serialization::TypedValue;
using engine::testing::LoopbackGameServer;

// Plays a long match in which one loop acts for both sides: in a frame it may send a batch of
// states and one input, then it runs the frame and samples the queues. Every lossEvery frames it
// checks the estimates, breaks the connection, checks the counts of the ended session, destroys
// its level and opens the next. Entity ids carry the session's number, which is how the message
// manager notices a state meant for another session. A Session record has to outlive its level,
// because the listeners on the NetworkManager write to it.
constexpr int kEntities = 100;
constexpr std::int32_t kStatePeriodMs = 100;
// Of the opposite sign to the offset in the shorter loopback test, so the estimate is tried in
// both directions.
constexpr std::int32_t kServerOffsetMs = -123'456;

// Counts what the session hands it; every state must carry this session's ids.
class CountingMessageManager final : public MessageManager {
public:
    void OnConnect(std::shared_ptr<Common::IClientPeer>) override { ++connects; }
    void OnDisconnect() override { ++disconnects; }
    void OnEvent(const Common::OperationResponse& eventData) override {
        const std::int16_t id = eventData.Parameters->At(1).Get<std::int16_t>();
        // Ids are number * 1000 + entity: 3042 is entity 42 of session 3. They travel as 16-bit
        // integers, so the session number must not pass 32.
        if (id / 1000 != session) ++foreign;
        ++states;
    }
    void OnOperationResponse(const Common::OperationResponse&, std::shared_ptr<Common::IClientPeer>) override {
        ++operations;
    }
    // Set by open before the first frame; sessions count from 1, so the default matches none.
    int session = 0;
    int connects = 0, disconnects = 0, operations = 0, foreign = 0;
    long states = 0;
};

struct Session {
    engine::GameObject* level = nullptr;
    NetworkManager* manager = nullptr;
    CountingMessageManager* messages = nullptr;
    DWSClientPeer* peer = nullptr;
    // Counts OnDisconnect and OnFailedToConnect together, so an end reported both ways would give
    // 2.
    int terminal = 0;
    int connected = 0;
    int authenticated = 0;
};

// 20 minutes; VORNAK_SOAK_FRAMES sets another length for a quick look.
int SoakFrames() {
    const char* frames = std::getenv("VORNAK_SOAK_FRAMES");
    // 72,000 frames by default. Text that is not a number gives 0 from atoi, and then no frame of
    // the match runs.
    return frames != nullptr ? std::atoi(frames) : 20 * 60 * 60;
}

class NetworkSoakTest : public ::testing::TestWithParam<bool> {};

TEST_P(NetworkSoakTest, TwentyMinutesOfStatesAcrossLostConnections) {
    engine::testing::HeadlessEngine h;
    LoopbackGameServer server(h,
                              {.oneWayDelayMs = 40, .jitterMs = 30, .seed = 7, .serverClockOffsetMs = kServerOffsetMs});
    h.Launch();

    const auto open = [&](int number) {
        auto session = std::make_unique<Session>();
        session->level = &engine::GameObject::Create("Level " + std::to_string(number));
        auto& dispatcher = session->level->AddComponent<AmbitThreadDispatcher>();
        auto& factory = session->level->AddComponent<DWSProtocolFactory>();
        factory.runInSeparateThread = GetParam();
        DWSClientPeer::LevelAccess access;
        access.queue = [d = engine::Ref<AmbitThreadDispatcher>(dispatcher)] { return d ? d->Gate() : nullptr; };
        access.dispatcher = [d = engine::Ref<AmbitThreadDispatcher>(dispatcher)] { return d.get(); };
        factory.SetLevelAccess(std::move(access));
        factory.SetReceiveLoopPacers(server.pacing().Factory());
        session->messages = &session->level->AddComponent<CountingMessageManager>();
        session->messages->session = number;
        session->manager = &session->level->AddComponent<NetworkManager>();
        session->manager->protocolFactory = factory;
        session->manager->messageManager = session->messages;
        session->manager->isLocalTesting = false;
        // The listeners keep this raw pointer. It stays valid when the unique_ptr is moved, as the
        // record itself does not move.
        Session* const s = session.get();
        session->manager->OnConnect.Add([s] {
            ++s->connected;
            s->manager->SendActiveConnectionData("soak", std::nullopt, "token", true, false);
        });
        session->manager->OnAuthenticate.Add([s] { ++s->authenticated; });
        session->manager->OnDisconnect.Add([s] { ++s->terminal; });
        session->manager->OnFailedToConnect.Add([s] { ++s->terminal; });
        server.Frame();
        session->peer = dynamic_cast<DWSClientPeer*>(session->manager->Peer().get());
        server.Watch(*session->peer);
        // Does not wait for the connection; the main loop sends nothing until OnConnect has come.
        session->manager->Connect("127.0.0.1", server.port(), true);
        return session;
    };

    const int totalFrames = SoakFrames();
    // 12,034 frames, so the default length gives five losses and ends in the sixth session.
    const int lossEvery = 3 * 60 * 60 + 1234;  // a little over three minutes
    int number = 1;
    std::unique_ptr<Session> session = open(number);
    std::int64_t nextStates = server.ClockMs();
    int losses = 0;
    std::size_t maxQueued = 0, maxPending = 0;
    // One table serves all inputs; only key 2, the time, changes between sends.
    auto input = std::make_shared<ParameterTable>(ParameterTable{{1, std::int16_t{0}}, {2, std::int32_t{0}}});

    for (int frame = 1; frame <= totalFrames; ++frame) {
        if (session->peer->IsConnected() && session->connected == 1) {
            // Every entity's state once per period, in one frame as a server's tick sends them.
            std::vector<LoopbackGameServer::Message> states;
            // At most one batch per frame. The due time grows by a fixed step instead of
            // restarting from now, so a late frame does not lower the average rate.
            if (nextStates <= server.ClockMs()) {
                for (int entity = 0; entity < kEntities; ++entity) {
                    Common::Input::NetworkTransformData record({static_cast<float>(entity), 1.0f}, 0.0f, 2.0f,
                                                               1000 + entity, 1.0f, {}, {}, false);
                    states.push_back(
                        LoopbackGameServer::Event(0, {{1, static_cast<std::int16_t>(number * 1000 + entity)},
                                                      {2, server.ServerTime()},
                                                      {3, TypedValue::Custom(record)}}));
                }
                nextStates += kStatePeriodMs;
            }
            if (!states.empty()) server.SendNow(server.Build(states));
            if (frame % 6 == 0) {  // the send tick: input every 100 ms
                input->Set(2, session->manager->GetRealConnectionTimestamp());
                session->peer->OpCustom(2, input, 1);
            }
        } else {
            // Moves the schedule along while there is no connection, so a new session does not
            // begin with a run of overdue batches.
            nextStates = server.ClockMs();
        }

        ASSERT_TRUE(server.Frame()) << "frame " << frame;
        maxQueued = std::max(maxQueued, session->peer->QueuedRequests());
        maxPending = std::max(maxPending, server.pending());

        if (frame % lossEvery == 0) {
            SCOPED_TRACE(number);
            // The estimates after minutes of pings.
            EXPECT_GE(session->peer->RoundTripTime(), 20);
            // Two legs of 10 to 70 ms give 20 to 140 ms; the upper bound adds 10 ms.
            EXPECT_LE(session->peer->RoundTripTime(), 150);
            EXPECT_NEAR(session->peer->ServerTimeInMilliSeconds(), server.ServerTime(), 80);
            EXPECT_EQ(session->authenticated, 1);
            // The three ways take turns, so three losses cover them all.
            switch (losses++ % 3) {
                case 0: server.Drop(); break;
                case 1: server.Close(4002); break;
                default: server.Close(1000); break;
            }
            ASSERT_TRUE(server.FramesUntil([&] { return session->terminal > 0; }, 120));
            // Half a second more, in which a second end or a late state would be counted.
            server.Frames(30);
            EXPECT_EQ(session->terminal, 1);
            EXPECT_EQ(session->connected, 1);
            EXPECT_EQ(session->messages->connects, 1);
            EXPECT_EQ(session->messages->disconnects, 1);
            EXPECT_EQ(session->messages->foreign, 0);
            // A low floor that only proves the stream ran: 12,034 frames have room for about 2,000
            // batches of 100 states.
            EXPECT_GT(session->messages->states, 1000);
            // The match reloads the scene.
            server.Unwatch();
            engine::Object::Destroy(session->level);
            server.Frames(2);
            // Checked before the next open, whose own loop would otherwise be counted.
            EXPECT_EQ(server.pacing().running(), 0u);
            // The new record is built first; the old one is freed on assignment, after its level
            // has been destroyed.
            session = open(++number);
        }
    }
    // 72,000 / 12,034 gives 5 in whole numbers; a run shorter than 12,034 frames expects 0.
    EXPECT_GE(losses, totalFrames / lossEvery);
    EXPECT_LE(maxQueued, 25u);
    EXPECT_LT(maxPending, 200u);
    // The last session was never cut, so it must still be without an end.
    EXPECT_EQ(session->terminal, 0);
    EXPECT_EQ(session->messages->foreign, 0);
    server.Unwatch();
    engine::Object::Destroy(session->level);
    server.Frames(2);
    EXPECT_EQ(server.pacing().running(), 0u);
}

std::string ModeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Thread" : "Routine"; }

INSTANTIATE_TEST_SUITE_P(Modes, NetworkSoakTest, ::testing::Bool(), ModeName);

}  // namespace
}  // namespace Vornak::Network
