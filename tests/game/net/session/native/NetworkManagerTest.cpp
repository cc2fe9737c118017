// The network session end to end on the loopback game server, in both loop
// modes: confirmation, connection data and authentication, the two clocks,
// the ping interval, what reaches the message manager (a recording stand-in),
// the three ends, and the session's teardown.
#include "game/net/session/NetworkManager.h"

#include "engine/application/ApplicationState.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/frame/threading/AmbitThreadDispatcher.h"
#include "game/frame/threading/DispatchGate.h"
#include "game/net/messages/MessageManager.h"
#include "game/net/peer/DWSProtocolFactory.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/native/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Vornak::Network {
namespace {

using DravEngine::Threading::AmbitThreadDispatcher;
using DWebSockets::DWSClientPeer;
using DWebSockets::DWSProtocolFactory;
using engine::testing::LoopbackGameServer;
using MessageType = DWebSockets::Serialization::MessageSerializer::MessageType;

// Runs the session with the real factory and peer against a game server on the loopback interface.
// MakeSession builds a level whose components work in a chain: the factory makes the peer, the
// peer reaches the frame through the dispatcher, and the session passes what arrives to this
// recorder. The tests act on the server or the session, then run frames until an effect shows in
// ends, in the recorded calls or in the log. The parameter decides whether the receive loop has
// its own thread; both modes must give the same results except where a test tells them apart.
class RecordingMessageManager final : public MessageManager {
public:
    void OnConnect(std::shared_ptr<Common::IClientPeer> peer) override {
        calls.push_back("connect");
        // Kept so that a test can compare it with the session's own peer.
        this->peer = std::move(peer);
    }
    void OnDisconnect() override { calls.push_back("disconnect"); }
    void OnEvent(const Common::OperationResponse& eventData) override {
        calls.push_back("event " + std::to_string(eventData.OperationCode));
    }
    void OnOperationResponse(const Common::OperationResponse& response, std::shared_ptr<Common::IClientPeer>) override {
        calls.push_back("operation " + std::to_string(response.OperationCode));
    }
    std::vector<std::string> calls;
    std::shared_ptr<Common::IClientPeer> peer;
};

class SessionTest : public ::testing::TestWithParam<bool> {
protected:
    // 40 ms each way makes a round trip of 80 ms. The server's clock is 5,000 s off, so a time
    // estimate that missed the offset could not pass.
    explicit SessionTest(LoopbackGameServer::Options options = {.oneWayDelayMs = 40, .serverClockOffsetMs = 5'000'000})
        : server(h, options) {
        h.Launch();
        MakeSession();
    }
    ~SessionTest() override {
        // The server has to let go of the peer before the level is destroyed; the frame of zero
        // length then carries out the Destroy.
        server.Unwatch();
        if (level) engine::Object::Destroy(level);
        h.engine().RunFrame(0.0f);
    }

    void MakeSession() {
        level = &engine::GameObject::Create("Level");
        dispatcher = &level->AddComponent<AmbitThreadDispatcher>();
        factory = &level->AddComponent<DWSProtocolFactory>();
        // Has to be chosen before the first frame, in which the peer is made.
        factory->runInSeparateThread = GetParam();
        DWSClientPeer::LevelAccess access;
        // A Ref is captured and tested at each call, since a peer can be held longer than its
        // level.
        access.queue = [d = engine::Ref<AmbitThreadDispatcher>(*dispatcher)] { return d ? d->Gate() : nullptr; };
        access.dispatcher = [d = engine::Ref<AmbitThreadDispatcher>(*dispatcher)] { return d.get(); };
        factory->SetLevelAccess(std::move(access));
        // Ties the receive loops to the server's pacing, through which the tests settle them and
        // count those still running.
        factory->SetReceiveLoopPacers(server.pacing().Factory());
        messages = &level->AddComponent<RecordingMessageManager>();
        session = &level->AddComponent<NetworkManager>();
        session->protocolFactory = factory;
        session->messageManager = messages;
        // Otherwise Connect would ignore host and port and go to localhost:9090.
        session->isLocalTesting = false;
        session->OnConnect.Add([this] { ends.push_back("connect"); });
        session->OnAuthenticate.Add([this] { ends.push_back("authenticate"); });
        session->OnFailedToConnect.Add([this] { ends.push_back("failed"); });
        session->OnDisconnect.Add([this] { ends.push_back("disconnect"); });
        server.Frame();  // Start: the peer
        peer = dynamic_cast<DWSClientPeer*>(session->Peer().get());
        server.Watch(*peer);
    }
    // Waits for a count of exactly one, so ends must hold no connect from an earlier session and
    // the fixture's OnConnect listener must still be attached.
    void Connect(bool active = true) {
        session->Connect("127.0.0.1", server.port(), active);
        ASSERT_TRUE(server.FramesUntil([&] { return Count("connect") == 1; }, 100));
    }
    int Count(const std::string& what) const { return static_cast<int>(std::count(ends.begin(), ends.end(), what)); }
    bool Logged(const std::string& text) const {
        const auto logged = h.LoggedMessages(engine::LogType::Log);
        return std::find(logged.begin(), logged.end(), text) != logged.end();
    }

    // Declared before the server, which is built from it and so has to be destroyed first.
    engine::testing::HeadlessEngine h;
    LoopbackGameServer server;
    engine::GameObject* level = nullptr;
    AmbitThreadDispatcher* dispatcher = nullptr;
    DWSProtocolFactory* factory = nullptr;
    RecordingMessageManager* messages = nullptr;
    NetworkManager* session = nullptr;
    DWSClientPeer* peer = nullptr;
    std::vector<std::string> ends;
};

std::string ModeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Thread" : "Routine"; }

TEST_P(SessionTest, ConfirmationConnectionDataAuthenticationAndTheClockEstimate) {
    EXPECT_TRUE(h.engine().application().runInBackground());
    Connect();
    EXPECT_TRUE(Logged("Confirmation received"));
    EXPECT_TRUE(Logged("Connected to the server"));
    EXPECT_EQ(messages->calls, std::vector<std::string>{"connect"});
    EXPECT_EQ(messages->peer.get(), peer);
    EXPECT_EQ(peer->TimePingInterval(), 1000);

    session->SendActiveConnectionData("Nick", std::nullopt, "token", true, false);
    ASSERT_TRUE(server.FramesUntil([&] { return Count("authenticate") == 1; }, 100));
    EXPECT_TRUE(Logged("Successfully authenticated"));
    const auto operations = server.receivedMessages(MessageType::operationType);
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].code, 255);
    EXPECT_TRUE(LoopbackGameServer::ValidConnectionData(operations[0].parameters));
    EXPECT_FALSE(operations[0].parameters.ContainsKey(4));

    // Pings for some seconds: the round trip nears the fixture's 80 ms, the offset its clock's.
    server.Frames(600);
    // Two legs of 40 ms are the lower bound; the upper one leaves another 40 ms, a little over two
    // frames, for waiting on frames.
    EXPECT_GE(peer->RoundTripTime(), 80);
    EXPECT_LE(peer->RoundTripTime(), 120);
    const std::int32_t serverNow = server.ServerTime();
    EXPECT_NEAR(peer->ServerTimeInMilliSeconds(), serverNow, 40);
    // 50 is the interpolation delay that the session passes to the factory.
    EXPECT_EQ(peer->MainInterpolationTime(), peer->IdealInterpolationTime() - 50);
}

TEST_P(SessionTest, TheRealClockCountsFromTheConfirmationAtTheMonotonicRate) {
    Connect();
    // The confirmation was handled in the last frame: the clock has moved one frame since.
    EXPECT_LE(session->GetRealConnectionTimestamp(), 17);
    const std::int32_t start = session->GetRealConnectionTimestamp();
    server.Frames(600);  // 10 s at 60 frames a second
    // 600 frames of 16.67 ms are 10,000 ms. The tolerance covers the rounding of two readings, not
    // an error that grows with the number of frames.
    EXPECT_NEAR(session->GetRealConnectionTimestamp() - start, 10'000, 1);
    // This clock is the engine's monotonic time in whole milliseconds; the confirmation does not
    // move its zero.
    EXPECT_EQ(session->GetConnectionTimestamp(),
              static_cast<std::int32_t>(h.clock().MonotonicNanoseconds() / 1'000'000));
    EXPECT_EQ(peer->RealConnectionTime(), session->GetRealConnectionTimestamp());
}

TEST_P(SessionTest, TheSummedRealClockRunsSlowBehindItsSetting) {
    session->sumFrameTimesForRealClock = true;
    Connect();
    const std::int32_t start = session->GetRealConnectionTimestamp();
    server.Frames(600);
    // That is 9,600 ms where the default clock shows 10,000, so 400 ms are lost in ten seconds.
    EXPECT_EQ(session->GetRealConnectionTimestamp() - start, 600 * 16);  // 16.67 ms truncated each frame
}

TEST_P(SessionTest, PassiveConnectionsPingLessOften) {
    // The interval is set inside Connect, so no frame has to run before the check.
    session->Connect("127.0.0.1", server.port(), false);
    EXPECT_EQ(peer->TimePingInterval(), 2000);
}

TEST_P(SessionTest, OperationsAndEventsGoToTheMessageManager) {
    Connect();
    // Both are built into one message, and the client must hand them on in the order they have
    // there.
    server.SendNow(server.Build({LoopbackGameServer::Event(12), LoopbackGameServer::Operation(30)}));
    server.Frames(10);
    EXPECT_EQ(messages->calls, (std::vector<std::string>{"connect", "event 12", "operation 30"}));
}

TEST_P(SessionTest, ASecondConfirmationIsLoggedAndIgnored) {
    Connect();
    server.Frames(30);
    // 30 frames are about 500 ms. Had the second confirmation restarted the clock, at most ten
    // frames, about 167 ms, would show at the check below.
    const std::int32_t before = session->GetRealConnectionTimestamp();
    server.SendNow(server.Build({LoopbackGameServer::Operation(254)}));
    server.Frames(10);
    EXPECT_EQ(Count("connect"), 1);
    EXPECT_EQ(messages->calls, std::vector<std::string>{"connect"});
    EXPECT_GT(session->GetRealConnectionTimestamp(), before);
    // The Logged helper reads only messages of type Log, and this one is a warning.
    const auto warnings = h.LoggedMessages(engine::LogType::Warning);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "A second connection confirmation was ignored"),
              warnings.end());
}

TEST_P(SessionTest, EachEndDisablesTheSessionWithItsEventAndText) {
    struct Case {
        const char* name;
        std::function<void(LoopbackGameServer&)> end;
        const char* event;
        const char* text;
        bool messageManagerTold;
    };
    // A dropped TCP connection brings no close frame and is reported as 1006. Close code 4002 is
    // singled out: it ends as a time-out, with the same event but no reason code in the text.
    const Case cases[] = {
        {"close 1000", [](LoopbackGameServer& s) { s.Close(1000); }, "disconnect",
         "Disconnected from the server. Reason code: 1000", true},
        {"TCP drop", [](LoopbackGameServer& s) { s.Drop(); }, "disconnect",
         "Disconnected from the server. Reason code: 1006", true},
        {"time-out", [](LoopbackGameServer& s) { s.Close(4002); }, "disconnect", "Timeout disconnect", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect();
        c.end(server);
        ASSERT_TRUE(server.FramesUntil([&] { return Count(c.event) == 1; }, 60));
        // Ten more frames let a second end event appear before the count is checked again below.
        server.Frames(10);
        EXPECT_FALSE(session->enabled());
        EXPECT_TRUE(Logged(c.text));
        EXPECT_EQ(messages->calls.back(), "disconnect");
        const std::int32_t stopped = session->GetRealConnectionTimestamp();
        server.Frames(10);
        EXPECT_EQ(session->GetRealConnectionTimestamp(), stopped);  // the clocks stand still
        EXPECT_EQ(Count(c.event), 1);
        // The match reloads: a new scene, a new session.
        server.Unwatch();
        engine::Object::Destroy(level);
        server.Frame();
        // The next Connect depends on this: a connect left over would satisfy its wait at once.
        ends.clear();
        h.ClearLog();
        // Runs after the last case too, which leaves the destructor a level to destroy.
        MakeSession();
    }
}

TEST_P(SessionTest, AFailedConnectDisablesTheSessionAndLeavesTheMessageManagerOut) {
    session->Connect("127.0.0.1", 1, true);
    ASSERT_TRUE(server.FramesUntil([&] { return Count("failed") == 1; }, 100));
    EXPECT_FALSE(session->enabled());
    EXPECT_TRUE(Logged("Failed to connect"));
    EXPECT_TRUE(messages->calls.empty());
}

TEST_P(SessionTest, ConnectedIsLoggedOnlyWithAListener) {
    // Removes the fixture's own listener, so the Connect helper would wait in vain; the log line
    // of the confirmation is awaited instead.
    session->OnConnect.Clear();
    session->Connect("127.0.0.1", server.port(), true);
    ASSERT_TRUE(server.FramesUntil([&] { return Logged("Confirmation received"); }, 100));
    server.Frames(5);
    EXPECT_FALSE(Logged("Connected to the server"));
}

TEST_P(SessionTest, TheDestroyedSessionShutsDownThePeerItsSendersStillHold) {
    Connect();
    const std::shared_ptr<Common::IClientPeer> held = session->Peer();  // as a send manager holds it
    server.SendNow(server.Build({LoopbackGameServer::Event(12)}));
    if (GetParam()) {
        server.Frames(1);
        // The loop's thread takes the frame and queues its hand-off; no frame has drained it yet.
        h.clock().AdvanceSeconds(0.01);
        // Advancing the clock runs no frame, so the dispatcher cannot drain while the loop's
        // thread works.
        ASSERT_TRUE(server.pacing().Settle());
    } else {
        // A frame sent now may reach the socket after the step of the next frame has read it.
        ASSERT_TRUE(server.FramesUntil([&] { return messages->calls.size() == 2; }, 100));
    }
    server.Unwatch();
    // Only the session component goes. The level and the recorder stay, so a hand-off that still
    // got through would be recorded.
    engine::Object::DestroyImmediate(session);
    server.Frames(10);
    // Routine mode ran the hand-off inside its own step; thread mode's queued one goes nowhere.
    const std::vector<std::string> expected =
        GetParam() ? std::vector<std::string>{"connect"} : std::vector<std::string>{"connect", "event 12"};
    EXPECT_EQ(messages->calls, expected);
    // The held pointer keeps the object alive but not its connection, which the session's teardown
    // closes.
    EXPECT_FALSE(held->IsConnected());
    EXPECT_EQ(server.pacing().running(), 0u);
    // Teardown does not count as an end: no disconnect is raised.
    EXPECT_EQ(ends, std::vector<std::string>{"connect"});
}

TEST(SessionWithoutPeerTest, DisconnectWithoutAPeerDoesNothing) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    // No factory is set and no frame runs, so there is no peer, and both calls must return without
    // one.
    NetworkManager& session = engine::GameObject::Create("Session").AddComponent<NetworkManager>();
    session.Disconnect();
    session.Connect("127.0.0.1", 1, true);
    EXPECT_EQ(session.Peer(), nullptr);
}

// Bool() yields false and true, which ModeName turns into Routine and Thread.
INSTANTIATE_TEST_SUITE_P(Modes, SessionTest, ::testing::Bool(), ModeName);

}  // namespace
}  // namespace Vornak::Network
