// The in-house peer against the loopback game server, in both loop modes (the
// thread on the simulated clock): the send queue, the receive loop's steps and
// outcomes, the clock messages, the hand-off to the level's queue, hostile
// frames, and the peer's shutdown.
#include "game/net/peer/DWSClientPeer.h"

#include "base/Exceptions.h"
#include "engine/object/GameObject.h"
#include "game/frame/threading/AmbitThreadDispatcher.h"
#include "game/frame/threading/DispatchGate.h"
#include "protocol/net/InHouseTypeRegister.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/native/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace DWebSockets {
namespace {

using DravEngine::Threading::AmbitThreadDispatcher;
using engine::testing::LoopbackGameServer;
using Serialization::ParameterTable;
using MessageType = Serialization::MessageSerializer::MessageType;

// Each test here runs twice, with the peer's loop on a thread of its own or as a routine, and
// drives it frame by frame through a local server. The fixture holds the engine, the server and a
// level object with a dispatcher, and MakePeer builds a peer whose listeners append short texts to
// shared vectors. A test connects, advances frames, then compares those vectors with the messages
// the server recorded. The server watches the peer, so a peer has to be unwatched before it is
// destroyed.
class Host : public engine::Component {};

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

class PeerTest : public ::testing::TestWithParam<bool> {
protected:
    // The server is built on the engine before Launch runs. The level object and its components
    // belong to the engine, so the fixture keeps only raw pointers to them.
    explicit PeerTest(LoopbackGameServer::Options options = {}) : server(h, options) {
        h.Launch();
        engine::GameObject& root = engine::GameObject::Create("Level");
        host = &root.AddComponent<Host>();
        dispatcher = &root.AddComponent<AmbitThreadDispatcher>();
    }
    // The peer has to go before member destruction starts: debug, events and ends are declared
    // after it and would be destroyed first, while its listeners still append to them.
    ~PeerTest() override { DropPeer(); }

    // Unwatch comes first because the server was handed this peer by reference. A second call is
    // harmless to the pointer, which matters to tests that drop the peer themselves before the
    // destructor does.
    void DropPeer() {
        server.Unwatch();
        peer.reset();
    }
    bool ThreadMode() const { return GetParam(); }

    // The loop mode in the passed settings is overwritten by the test's parameter. With level
    // false both access functions stay empty, which is how a peer without a level is made.
    DWSClientPeer& MakePeer(DWSClientPeer::Settings settings = {}, bool level = true) {
        settings.runInSeparateThread = ThreadMode();
        auto typeRegister = std::make_unique<Serialization::SerializationTypeRegister>();
        Vornak::Common::Protocol::Types::InHouseTypeRegister::RegisterGameTypes(*typeRegister);
        DWSClientPeer::LevelAccess access;
        if (level) {
            // levelBound is read at each call, not when the peer is made, so a test can take the
            // level away and give it back while the loop runs.
            access.queue = [this] { return levelBound ? dispatcher->Gate() : nullptr; };
            access.dispatcher = [this] { return levelBound ? dispatcher : nullptr; };
        }
        // The new peer is complete before the assignment destroys an old one, so tests that make
        // several drop the previous one first. Passing the server's pacing lets tests settle the
        // loop and check through running() that it has ended.
        peer = std::make_unique<DWSClientPeer>(h.engine(), *host, std::move(typeRegister), settings, std::move(access),
                                               server.pacing().Factory());
        peer->SetTimePingInterval(1000);
        peer->OnDebugMessage().Add([this](const std::string& text) { debug.push_back(text); });
        peer->OnOperationResponse().Add([this](const Vornak::Common::OperationResponse& r) {
            events.push_back("operation " + std::to_string(r.OperationCode));
        });
        peer->OnReceiveEvent().Add([this](const Vornak::Common::OperationResponse& r) {
            events.push_back("event " + std::to_string(r.OperationCode));
        });
        peer->OnDisconnect().Add([this](std::uint16_t code) { ends.push_back("disconnect " + std::to_string(code)); });
        peer->OnTimeoutDisconnect().Add([this] { ends.push_back("timeout"); });
        peer->OnFailedConnect().Add([this] { ends.push_back("failed"); });
        // Watching starts after the listeners are in place, and MakePeer does not connect, so
        // nothing from the first connection goes unrecorded.
        server.Watch(*peer);
        return *peer;
    }
    // Connected, the clock start's fetch and first ping sent.
    void ConnectAndStart() {
        // The server keeps messages from earlier connections, so a reconnect must wait for a ping
        // beyond the count taken here; waiting for one ping in total would succeed at once.
        const std::size_t before = Sent(MessageType::pingType);
        peer->Connect(server.url());
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // an unready connection. The 200 is an upper bound in frames, not a fixed wait.
        ASSERT_TRUE(server.FramesUntil([&] { return Sent(MessageType::pingType) > before; }, 200));
        server.Frames(2);
    }
    std::size_t Sent(MessageType type) const { return server.receivedMessages(type).size(); }
    // A frame counts by its first message alone, and frames without readable messages are skipped.
    // The result is a snapshot, so tests call this again after sending more.
    std::vector<LoopbackGameServer::Received> OperationFrames() const {
        std::vector<LoopbackGameServer::Received> frames;
        for (const auto& frame : server.received()) {
            if (frame.messages && !frame.messages->empty() &&
                frame.messages->front().type == MessageType::operationType)
                frames.push_back(frame);
        }
        return frames;
    }
    // Each request carries its index under key 1, so a test can check order as well as number.
    void Queue(int count, std::uint8_t code = 7) {
        for (int i = 0; i < count; ++i) {
            peer->OpCustom(code, std::make_shared<ParameterTable>(ParameterTable{{1, std::int32_t{i}}}), 0);
        }
    }
    // Matches the start only, because the rest of a text can hold an address or an exception's
    // wording.
    bool DebugStartsWith(const std::string& start) const {
        for (const std::string& text : debug) {
            if (StartsWith(text, start)) return true;
        }
        return false;
    }

    // Declared first and so destroyed last: the server is built on this engine, and the level's
    // components live in it.
    engine::testing::HeadlessEngine h;
    LoopbackGameServer server;
    Host* host = nullptr;
    AmbitThreadDispatcher* dispatcher = nullptr;
    // While false, the peer's access functions return null, as if the level had gone.
    bool levelBound = true;
    std::unique_ptr<DWSClientPeer> peer;
    std::vector<std::string> debug;
    std::vector<std::string> events;
    // Ends of a connection are kept apart from events, so a test can show that exactly one was
    // raised, or none.
    std::vector<std::string> ends;
};

// Turns the parameter into the test name's suffix, so a failure shows which loop mode it came
// from.
std::string ModeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Thread" : "Routine"; }

TEST_P(PeerTest, OpensThenFetchesTheClockAndPingsASecondLater) {
    MakePeer();
    // Zero until the socket opens, which lets the next wait use a positive value as the sign of
    // opening.
    EXPECT_EQ(peer->ConnectionTime(), 0);
    peer->Connect(server.url());
    ASSERT_TRUE(server.FramesUntil([&] { return peer->ConnectionTime() > 0; }, 20));
    const std::int64_t openedAt = server.ClockMs();
    ASSERT_TRUE(server.FramesUntil([&] { return Sent(MessageType::pingType) >= 1; }, 200));
    const auto frames = server.received();
    // Exactly two frames also shows that the fetch and the ping were not joined into one.
    ASSERT_EQ(frames.size(), 2u);
    // The fetch first, then the first ping, id 0; both a second (of frames) after the open.
    EXPECT_EQ(frames[0].messages->front().type, MessageType::timestampFetchType);
    EXPECT_EQ(frames[1].messages->front().type, MessageType::pingType);
    EXPECT_EQ(frames[1].messages->front().parameters.At(0).Get<std::uint8_t>(), 0);
    EXPECT_GE(frames[0].serverTime - openedAt, 1000);
    EXPECT_LE(frames[0].serverTime - openedAt, 1100);
    EXPECT_EQ(debug.front(), "ReceiveLoop()");
    // The next ping follows the interval.
    const std::int64_t firstPing = frames[1].serverTime;
    ASSERT_TRUE(server.FramesUntil([&] { return Sent(MessageType::pingType) >= 2; }, 200));
    EXPECT_GE(server.received().back().serverTime - firstPing, 1000);
    // Simulated time advances in steps, so a ping due after 1000 ms can go out a little late; the
    // range allows 40 ms.
    EXPECT_LE(server.received().back().serverTime - firstPing, 1040);
    EXPECT_EQ(server.receivedMessages(MessageType::pingType)[1].parameters.At(0).Get<std::uint8_t>(), 1);
}

// Twenty is the most requests one frame takes here, and the remainder follows in the next frame
// rather than waiting for more.
TEST_P(PeerTest, TwentyFiveRequestsGoAsTwentyThenFiveAndOneGoesBare) {
    MakePeer();
    ConnectAndStart();
    Queue(25);
    server.Frames(3);
    auto frames = OperationFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].aggregated);
    EXPECT_EQ(frames[0].messages->size(), 20u);
    EXPECT_EQ(frames[1].messages->size(), 5u);
    for (std::size_t i = 0; i < 25; ++i) {
        // Maps the running index to its frame: request 19 is the last entry of the first frame,
        // and request 20 is entry 0 of the second.
        const auto& message = i < 20 ? (*frames[0].messages)[i] : (*frames[1].messages)[i - 20];
        EXPECT_EQ(message.parameters.At(1).Get<std::int32_t>(), static_cast<std::int32_t>(i));
    }
    Queue(1, 9);
    server.Frames(2);
    frames = OperationFrames();
    ASSERT_EQ(frames.size(), 3u);
    // A lone request travels without the aggregate wrapper, so the receiver must accept both
    // forms.
    EXPECT_FALSE(frames[2].aggregated);
    EXPECT_EQ(frames[2].messages->front().code, 9);
}

TEST_P(PeerTest, AFrameOfEchoEventAndOperationSetsTheTargetAtOnceAndRaisesBothInOrder) {
    MakePeer();
    ConnectAndStart();
    // Automatic echoes are switched off so that the one built by hand below is what answers the
    // ping with id 1.
    server.SetOptions({.answerPings = false});
    server.Frames(70);  // a ping goes out unanswered
    // Two pings means ids 0 and 1 have gone out, and the echo sent below names id 1.
    ASSERT_GE(Sent(MessageType::pingType), 2u);
    events.clear();
    levelBound = false;  // nothing runs on the main thread: the echo alone is handled
    server.SendNow(server.Build(
        {LoopbackGameServer::PingEcho(1), LoopbackGameServer::Event(12), LoopbackGameServer::Operation(30)}));
    server.Frames(2);
    EXPECT_LT(peer->Synchronizer().TargetRoundTripTime(), 300.0f);
    EXPECT_TRUE(events.empty());
    levelBound = true;
    server.SendNow(server.Build(
        {LoopbackGameServer::Event(13), LoopbackGameServer::Operation(31), LoopbackGameServer::Event(14)}));
    server.Frames(2);
    // Event 12 and operation 30 came while no level was bound and do not turn up later: hand-offs
    // without a level are lost, not stored. The three sent afterwards keep their order within the
    // frame.
    EXPECT_EQ(events, (std::vector<std::string>{"event 13", "operation 31", "event 14"}));
}

// Code 4002 is the one that becomes a timeout; the others pass their code to the disconnect event.
// 1005 and 1006 are reserved by the WebSocket standard for a close without a status and a
// connection lost without a close frame, so they are set on the receiving side.
TEST_P(PeerTest, EachEndOfAnOpenConnectionRaisesItsOneEvent) {
    struct Case {
        const char* name;
        std::function<void(LoopbackGameServer&)> end;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"close 1000", [](LoopbackGameServer& s) { s.Close(1000); }, {"disconnect 1000"}},
        {"close 4002", [](LoopbackGameServer& s) { s.Close(4002); }, {"timeout"}},
        {"no status", [](LoopbackGameServer& s) { s.CloseWithoutStatus(); }, {"disconnect 1005"}},
        {"TCP drop", [](LoopbackGameServer& s) { s.Drop(); }, {"disconnect 1006"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        MakePeer();
        ConnectAndStart();
        c.end(server);
        server.Frames(10);
        EXPECT_EQ(ends, c.expected);
        EXPECT_TRUE(peer->IsDisconnected());
        // More frames after the end give a second event the chance to appear, for example one from
        // the close and another from the loop's exit.
        server.Frames(10);
        EXPECT_EQ(ends.size(), 1u);
        DropPeer();
    }
}

// The address is well formed, so Connect returns normally and the failure arrives later as an
// event. The three requests queued beforehand are not sent.
TEST_P(PeerTest, AnErrorBeforeOpenFailsTheConnectAndSendsNothing) {
    MakePeer();
    Queue(3);
    peer->Connect("ws://127.0.0.1:1/");
    ASSERT_TRUE(server.FramesUntil([&] { return !ends.empty(); }, 100));
    EXPECT_EQ(ends, std::vector<std::string>{"failed"});
    EXPECT_TRUE(DebugStartsWith("Exiting receive thread due to error: "));
    EXPECT_EQ(peer->traffic().framesSent.load(), 0u);
    EXPECT_EQ(peer->ConnectionTime(), 0);
}

TEST_P(PeerTest, ConnectWhileOpeningOrOpenIsIgnoredAndAClosedPeerConnectsAgain) {
    MakePeer();
    peer->Connect(server.url());
    // Neither this call nor the one made once open may start a second socket; the connection count
    // below proves it.
    peer->Connect(server.url());  // opening
    ConnectAndStart();
    peer->Connect(server.url());  // open
    server.Frames(5);
    EXPECT_EQ(server.connections(), 1u);
    server.Close(1000);
    ASSERT_TRUE(server.FramesUntil([&] { return !ends.empty(); }, 30));
    ConnectAndStart();
    EXPECT_EQ(server.connections(), 2u);
    // The clock state carries over: the second connection's first ping is id 1 or later.
    const auto pings = server.receivedMessages(MessageType::pingType);
    // Ids count on from the first connection while the server's list covers both, so the last id
    // is the total less one: with one ping on each connection, id 1 and size 2.
    EXPECT_EQ(pings.back().parameters.At(0).Get<std::uint8_t>(), pings.size() - 1);
    Queue(1);
    server.Frames(2);
    // Connections are numbered from 0, so 1 is the second one.
    EXPECT_EQ(OperationFrames().back().connection, 1u);
}

// An address the socket cannot take throws from Connect itself, unlike an unreachable one, which
// reports through an event. The peer must stay disconnected, or the later valid Connect would be
// ignored.
TEST_P(PeerTest, AnAddressTheSocketRefusesFailsInConnectAndLeavesThePeerFree) {
    MakePeer();
    EXPECT_THROW(peer->Connect("http://127.0.0.1:1/"), base::ArgumentException);
    EXPECT_THROW(peer->Connect("no address"), base::ArgumentException);
    EXPECT_TRUE(peer->IsDisconnected());
    ConnectAndStart();
    EXPECT_TRUE(peer->IsConnected());
}

// Even the disconnect is not raised without a level, so a caller in that state has to ask
// IsDisconnected.
TEST_P(PeerTest, WithoutALevelNothingReachesTheMainThreadWhileTheLoopRunsOn) {
    MakePeer({}, /*level=*/false);
    ConnectAndStart();
    server.SendNow(server.Build({LoopbackGameServer::Operation(30), LoopbackGameServer::Event(12)}));
    server.Frames(70);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(debug.empty());
    EXPECT_GE(Sent(MessageType::pingType), 2u);  // still pinging
    server.Close(1000);
    server.Frames(10);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(peer->IsDisconnected());
}

TEST_P(PeerTest, AThrowingListenerIsLoggedAndTheLoopGoesOn) {
    MakePeer();
    // This listener is added after the fixture's recorder, so operation 40 is recorded before the
    // exception is thrown.
    peer->OnOperationResponse().Add([](const Vornak::Common::OperationResponse& r) {
        if (r.OperationCode == 40) throw std::runtime_error("remote call without its stamp");
    });
    ConnectAndStart();
    events.clear();  // 254
    server.SendNow(server.Build({LoopbackGameServer::Operation(40)}));
    server.Frames(3);
    server.SendNow(server.Build({LoopbackGameServer::Operation(41)}));
    server.Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"operation 40", "operation 41"}));
    bool logged = false;
    for (const auto& entry : h.logged())
        logged |= entry.message.find("remote call without its stamp") != std::string::npos;
    EXPECT_TRUE(logged);
    // Sending is checked too, since one loop serves both directions.
    Queue(1);
    server.Frames(2);
    EXPECT_EQ(OperationFrames().size(), 1u);
    EXPECT_TRUE(ends.empty());
}

// The string of 12000 characters fails when written. Requests 1 and 3 still share one frame in
// their order, and the connection stays open.
TEST_P(PeerTest, ARequestTooLongToWriteIsDroppedAloneWithItsText) {
    MakePeer();
    ConnectAndStart();
    peer->OpCustom(1, std::make_shared<ParameterTable>(ParameterTable{{1, std::int32_t{1}}}), 0);
    peer->OpCustom(2, std::make_shared<ParameterTable>(ParameterTable{{1, std::string(12000, 'x')}}), 0);
    peer->OpCustom(3, std::make_shared<ParameterTable>(ParameterTable{{1, std::int32_t{3}}}), 0);
    server.Frames(3);
    const auto frames = OperationFrames();
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].messages->size(), 2u);
    EXPECT_EQ((*frames[0].messages)[0].code, 1);
    EXPECT_EQ((*frames[0].messages)[1].code, 3);
    int issues = 0;
    for (const std::string& text : debug)
        issues += StartsWith(text, "Send issue. Server: '" + server.url() + "' Exception: ");
    EXPECT_EQ(issues, 1);
    EXPECT_TRUE(ends.empty());
}

// Thread mode fixes the contents when the request is queued, so 1 arrives. Routine mode reads the
// shared table when it sends, so the later 2 arrives; callers there must leave a table alone until
// it has gone out.
TEST_P(PeerTest, ATableChangedAfterQueueingTravelsAsQueuedOnlyInThreadMode) {
    MakePeer();
    ConnectAndStart();
    auto table = std::make_shared<ParameterTable>(ParameterTable{{1, std::int32_t{1}}});
    peer->OpCustom(2, table, 1);
    table->Set(1, std::int32_t{2});  // a pooled table refilled before the loop writes it
    server.Frames(2);
    const auto frames = OperationFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].messages->front().parameters.At(1).Get<std::int32_t>(), ThreadMode() ? 1 : 2);
}

// Frames the peer cannot read close the connection through the close path; nothing hangs.
TEST_P(PeerTest, HostileFramesEndThroughTheClosePath) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> frame;
        bool text;
        // Unreadable frames are reported by the receive step, whereas an oversized one is refused
        // by the socket and reported with a different text.
        const char* debugStart;
    };
    // Type codes: 0 byte, 2 bool, 6 int, 14 list.
    const Case cases[] = {
        {"truncated", {0, 5, 1, 6, 0x00}, false, "Receive issue. Server: '"},
        {"unknown message type", {9, 5, 1, 0, 1}, false, "Receive issue. Server: '"},
        {"unknown value type", {1, 5, 1, 0x69, 1}, false, "Receive issue. Server: '"},
        {"huge count", {0, 5, 1, 14, 0xFF, 0xFF, 0xFF, 0x7F, 6}, false, "Receive issue. Server: '"},
        {"echo of the wrong type", {3, 0, 0, 6, 0, 0, 0, 1}, false, "Receive issue. Server: '"},
        {"reply of the wrong type", {2, 0, 0, 2, 1}, false, "Receive issue. Server: '"},
        {"reply without its parameter", {2, 0}, false, "Receive issue. Server: '"},
        {"text frame", {'h', 'i'}, true, "Receive issue. Server: '"},
        {"over the read limit", std::vector<std::uint8_t>(70000, 1), false, "Disconnected with error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        // Debug texts must be cleared too, or the prefix check could match a text left by the
        // previous case.
        debug.clear();
        MakePeer();
        ConnectAndStart();
        server.SendNow(c.frame, c.text);
        ASSERT_TRUE(server.FramesUntil([&] { return !ends.empty(); }, 60));
        server.Frames(5);
        EXPECT_EQ(ends.size(), 1u);
        // The close code is left open; what counts is a single disconnect rather than a timeout or
        // a failed connect.
        EXPECT_TRUE(StartsWith(ends.front(), "disconnect")) << ends.front();
        EXPECT_TRUE(DebugStartsWith(c.debugStart));
        DropPeer();
    }
}

TEST_P(PeerTest, ShutdownStopsTheLoopClosesTheSocketAndSilencesQueuedHandOffs) {
    MakePeer();
    ConnectAndStart();
    server.SendNow(server.Build({LoopbackGameServer::Operation(30)}));
    // The operation is in the level's queue, not yet run.
    server.Frames(1);
    if (!ThreadMode()) {
        // Routine mode runs it inside the loop's own drain; queue another hand-off by hand.
        server.SendNow(server.Build({LoopbackGameServer::Operation(31)}));
    }
    h.clock().AdvanceSeconds(0.02);
    server.pacing().Settle();
    server.Frames(0);
    // Cleared just before Shutdown, so whatever is recorded from here on would come from a
    // hand-off that outlived it.
    events.clear();
    peer->Shutdown();
    server.Frames(5);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(server.pacing().running(), 0u);
    DropPeer();
    // Runs the level's queue once more with the peer destroyed: an entry still waiting there must
    // not reach it.
    server.Frames(2);
}

// Silence alone does not end a connection: after 200 frames without an answer the peer still
// counts as connected. Shutdown must also return without the server's part of the close.
TEST_P(PeerTest, AStalledServerEndsNothingAndTheShutdownStillReturns) {
    MakePeer();
    ConnectAndStart();
    server.Stall();
    Queue(3);
    server.Frames(200);  // pings and requests go out; nothing comes back
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(peer->IsConnected());
    peer->Shutdown();
    server.Frames(2);
    EXPECT_EQ(server.pacing().running(), 0u);
    EXPECT_TRUE(ends.empty());
}

TEST_P(PeerTest, ShutdownWhileOpeningClosesTheSocket) {
    MakePeer();
    peer->Connect(server.url());
    peer->Shutdown();
    server.Frames(5);
    // Fails only when the peer reports connected and not disconnected, so a socket still on its
    // way to closed passes.
    EXPECT_TRUE(peer->IsDisconnected() || !peer->IsConnected());
    EXPECT_EQ(server.pacing().running(), 0u);
    EXPECT_TRUE(ends.empty());
}

// Bool() yields false and true, so every TEST_P above runs in both modes.
INSTANTIATE_TEST_SUITE_P(Modes, PeerTest, ::testing::Bool(), ModeName);

}  // namespace
}  // namespace DWebSockets
