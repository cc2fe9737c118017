// The network session over a stand-in peer built by a stand-in factory: the
// settings handed to the factory, the order of subscriptions' effects, the
// confirmation while the peer is no longer connected, the clocks frame by
// frame, and the three ends with what the message manager is told.
#include "game/net/session/NetworkManager.h"

#include "engine/object/GameObject.h"
#include "game/net/messages/MessageManager.h"
#include "game/net/session/ProtocolFactory.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Vornak::Network {
namespace {

using Common::OperationResponse;

// Drives a NetworkManager without a socket. The factory below hands the session a peer that only
// stores what it is given; the tests play the server by invoking that peer's events or setting its
// connection flags. Results are read from three places: the strings the message manager recorded,
// the words the session's own listeners pushed to raised, and the engine's log. The session's
// references must be set before the first step, since that is when it fetches its peer from the
// factory.
class StandInPeer final : public Common::IClientPeer {
public:
    base::Event<const std::string&>& OnDebugMessage() override { return debug; }
    base::Event<const OperationResponse&>& OnOperationResponse() override { return operation; }
    base::Event<const OperationResponse&>& OnReceiveEvent() override { return event; }
    base::Event<std::uint16_t>& OnDisconnect() override { return disconnect; }
    base::Event<>& OnTimeoutDisconnect() override { return timeout; }
    base::Event<>& OnFailedConnect() override { return failed; }
    void SetLocalMsTimestampDelegate(Common::IntegerMillisecondsDelegate clock) override { local = clock; }
    void SetRealMsTimestampDelegate(Common::IntegerMillisecondsDelegate clock) override { real = clock; }
    std::int32_t RealConnectionTime() const override { return real(); }
    void SetTimePingInterval(std::int32_t ms) override { pingInterval = ms; }
    std::int32_t RoundTripTime() const override { return 42; }
    std::int32_t MainInterpolationTime() const override { return 0; }
    std::int32_t IdealInterpolationTime() const override { return 0; }
    std::int32_t AccumulatedLag() const override { return 0; }
    void SetAccumulatedLag(std::int32_t) override {}
    bool IsConnected() const override { return connected; }
    bool IsConnecting() const override { return connecting; }
    void Connect(const std::string& address) override { addresses.push_back(address); }
    void Disconnect() override { ++disconnects; }
    void OpCustom(std::uint8_t code, std::shared_ptr<DWebSockets::Serialization::ParameterTable> table,
                  std::uint8_t channel) override {
        // Shared ownership keeps the table readable after SendActiveConnectionData has returned.
        sent.push_back({code, std::move(table), channel});
    }
    void ProcessLag(std::int32_t) override {}

    struct Sent {
        std::uint8_t code;
        std::shared_ptr<DWebSockets::Serialization::ParameterTable> table;
        std::uint8_t channel;
    };
    base::Event<const std::string&> debug;
    base::Event<const OperationResponse&> operation, event;
    base::Event<std::uint16_t> disconnect;
    base::Event<> timeout, failed;
    Common::IntegerMillisecondsDelegate local, real;
    std::int32_t pingInterval = 0;
    // Set by hand in the tests. Connect above changes neither, so a confirmation can arrive while
    // the peer is neither connected nor connecting.
    bool connected = false, connecting = false;
    int disconnects = 0;
    std::vector<std::string> addresses;
    std::vector<Sent> sent;
};

class StandInFactory final : public ProtocolFactory {
public:
    std::shared_ptr<Common::IClientPeer> CreateAndInitialize(std::int32_t interpolationDelay, float pingMultiplier,
                                                             std::int32_t maxAccumulatedLag, float maxLagProcessSpeed,
                                                             std::int32_t lagSmoothTime) override {
        // Stored as float in argument order so that one vector comparison covers all five; the
        // expected values are exact in a float, so plain equality holds.
        settings = {static_cast<float>(interpolationDelay), pingMultiplier, static_cast<float>(maxAccumulatedLag),
                    maxLagProcessSpeed, static_cast<float>(lagSmoothTime)};
        // The factory shares ownership, which lets a test read the peer's counters after the
        // session has been destroyed.
        peer = std::make_shared<StandInPeer>();
        return peer;
    }
    // Only counts: the peer stays alive here, so an event can still be invoked on it after its
    // release.
    void ReleasePeer(Common::IClientPeer&) override { ++released; }
    std::vector<float> settings;
    std::shared_ptr<StandInPeer> peer;
    int released = 0;
};

// One list for all four calls, so a comparison checks their order too.
class Recording final : public MessageManager {
public:
    void OnConnect(std::shared_ptr<Common::IClientPeer>) override { calls.push_back("connect"); }
    void OnDisconnect() override { calls.push_back("disconnect"); }
    void OnEvent(const OperationResponse& e) override { calls.push_back("event " + std::to_string(e.OperationCode)); }
    void OnOperationResponse(const OperationResponse& r, std::shared_ptr<Common::IClientPeer>) override {
        calls.push_back("operation " + std::to_string(r.OperationCode));
    }
    std::vector<std::string> calls;
};

class SessionStandInTest : public ::testing::Test {
protected:
    SessionStandInTest() {
        h.Launch();
        engine::GameObject& level = engine::GameObject::Create("Level");
        factory = &level.AddComponent<StandInFactory>();
        messages = &level.AddComponent<Recording>();
        session = &level.AddComponent<NetworkManager>();
        session->protocolFactory = factory;
        session->messageManager = messages;
        session->OnConnect.Add([this] { raised.push_back("connect"); });
        session->OnFailedToConnect.Add([this] { raised.push_back("failed"); });
        session->OnDisconnect.Add([this] { raised.push_back("disconnect"); });
        session->OnAuthenticate.Add([this] { raised.push_back("authenticate"); });
        h.Step();
        peer = factory->peer.get();
    }
    void Receive(std::uint8_t code) { peer->operation.Invoke(OperationResponse(code, nullptr)); }
    bool Logged(const std::string& text) const {
        const auto logged = h.LoggedMessages(engine::LogType::Log);
        return std::find(logged.begin(), logged.end(), text) != logged.end();
    }

    engine::testing::HeadlessEngine h;
    StandInFactory* factory = nullptr;
    Recording* messages = nullptr;
    NetworkManager* session = nullptr;
    StandInPeer* peer = nullptr;
    std::vector<std::string> raised;
};

TEST_F(SessionStandInTest, StartHandsTheSettingsToTheFactoryAndTheClocksToThePeer) {
    // The fixture sets none of these, so they are the session's defaults, in the order of
    // CreateAndInitialize's parameters.
    EXPECT_EQ(factory->settings, (std::vector<float>{50, 0.5f, 2500, 3, 250}));
    ASSERT_TRUE(peer->local && peer->real);
    EXPECT_EQ(peer->local(), session->GetConnectionTimestamp());
    EXPECT_EQ(peer->real(), session->GetRealConnectionTimestamp());
    // Local testing is on by default, so host and port are ignored and both calls give the same
    // address. The last argument shows in the ping interval: the second call, with false, leaves
    // 2000.
    session->Connect("any", 1, true);
    session->Connect("any", 1, false);
    EXPECT_EQ(peer->addresses, (std::vector<std::string>{"ws://localhost:9090", "ws://localhost:9090"}));
    EXPECT_EQ(peer->pingInterval, 2000);
}

TEST_F(SessionStandInTest, TheRealClockIsZeroAfterTheConfirmationAndThenGrowsByEachFrame) {
    // Ten frames of 16.67 ms are about 167 ms, so the clock already runs before the confirmation
    // and the zero below comes from a reset.
    h.Step(10);
    EXPECT_GT(session->GetRealConnectionTimestamp(), 100);
    peer->connected = true;
    Receive(254);
    EXPECT_EQ(session->GetRealConnectionTimestamp(), 0);
    const std::int32_t local = session->GetConnectionTimestamp();
    h.Step(3);
    // Truncating each frame to 16 ms would give 48 here.
    EXPECT_EQ(session->GetRealConnectionTimestamp(), 50);  // three frames of 16.67 ms
    EXPECT_EQ(session->GetConnectionTimestamp() - local, 50);
}

// 254 alone is enough for the message manager's OnConnect, while the session's own OnConnect also
// needs a connected peer. The two steps give a delayed event time to appear.
TEST_F(SessionStandInTest, AConfirmationWhileNotConnectedEnablesTheMessageManagerWithoutOnConnect) {
    Receive(254);
    h.Step(2);
    EXPECT_EQ(messages->calls, std::vector<std::string>{"connect"});
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(Logged("Confirmation received"));
    EXPECT_FALSE(Logged("Connected to the server"));
}

// The session holds the event back and looks again frame by frame: three steps raise nothing, and
// the first step after the flags change raises it once.
TEST_F(SessionStandInTest, OnConnectWaitsWhileThePeerIsConnecting) {
    peer->connecting = true;
    Receive(254);
    h.Step(3);
    EXPECT_TRUE(raised.empty());
    peer->connecting = false;
    peer->connected = true;
    h.Step();
    EXPECT_EQ(raised, std::vector<std::string>{"connect"});
}

// No step is needed between the calls: each event is handled inside Invoke. The session handles
// 254 and 253 itself and passes neither on as an operation; operation 10 and event 3 go to the
// message manager.
TEST_F(SessionStandInTest, ServerOperationsAndEvents) {
    peer->connected = true;
    Receive(254);
    Receive(253);
    Receive(253);  // again for every further one
    Receive(10);
    peer->event.Invoke(OperationResponse(3, nullptr));
    peer->debug.Invoke("a peer text");
    EXPECT_EQ(raised, (std::vector<std::string>{"connect", "authenticate", "authenticate"}));
    EXPECT_EQ(messages->calls, (std::vector<std::string>{"connect", "operation 10", "event 3"}));
    EXPECT_TRUE(Logged("Successfully authenticated"));
    EXPECT_TRUE(Logged("a peer text"));
}

TEST_F(SessionStandInTest, TheEndsAndWhatTheMessageManagerIsTold) {
    struct Case {
        const char* name;
        void (*end)(StandInPeer&);
        const char* event;
        const char* text;
        // Also decides the set-up: two entries mean that the session is confirmed before the end,
        // none that it never was.
        std::vector<std::string> calls;
    };
    // The time-out raises the same event as the close and differs only in its text. Without a
    // confirmation the message manager is told nothing, not even of the end.
    const Case cases[] = {
        {"close",
         [](StandInPeer& p) { p.disconnect.Invoke(1000); },
         "disconnect",
         "Disconnected from the server. Reason code: 1000",
         {"connect", "disconnect"}},
        {"time-out",
         [](StandInPeer& p) { p.timeout.Invoke(); },
         "disconnect",
         "Timeout disconnect",
         {"connect", "disconnect"}},
        {"failed", [](StandInPeer& p) { p.failed.Invoke(); }, "failed", "Failed to connect", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An end leaves the session disabled, so each case builds its own level; the fixture's
        // session stays idle in the first one.
        engine::GameObject& level = engine::GameObject::Create(c.name);
        factory = &level.AddComponent<StandInFactory>();
        messages = &level.AddComponent<Recording>();
        session = &level.AddComponent<NetworkManager>();
        session->protocolFactory = factory;
        session->messageManager = messages;
        // The log is not cleared along with it; the check on the text still works because the
        // three texts differ.
        raised.clear();
        session->OnDisconnect.Add([this] { raised.push_back("disconnect"); });
        session->OnFailedToConnect.Add([this] { raised.push_back("failed"); });
        h.Step();
        peer = factory->peer.get();
        if (c.calls.size() == 2) Receive(254);
        c.end(*peer);
        EXPECT_FALSE(session->enabled());
        EXPECT_EQ(raised, std::vector<std::string>{c.event});
        EXPECT_TRUE(Logged(c.text));
        EXPECT_EQ(messages->calls, c.calls);
        // Destroyed without a frame, so the counters can be read on the next lines; the factory is
        // a component of the level and survives.
        engine::Object::DestroyImmediate(session);
        EXPECT_EQ(peer->disconnects, 1);  // Disconnect as it goes
        EXPECT_EQ(factory->released, 1);
        peer->disconnect.Invoke(1000);  // a late end reaches nobody
        EXPECT_EQ(raised.size(), 1u);
    }
}

TEST_F(SessionStandInTest, ConnectionDataGoAsOperation255OnChannelOne) {
    session->SendActiveConnectionData("Nick", std::string("admin"), "token", true, true);
    ASSERT_EQ(peer->sent.size(), 1u);
    EXPECT_EQ(peer->sent[0].code, 255);
    EXPECT_EQ(peer->sent[0].channel, 1);
    std::vector<std::uint8_t> keys;
    for (const auto& entry : *peer->sent[0].table) keys.push_back(entry.key);
    // Compared as a sequence, so the order in which the table yields its keys is fixed too.
    EXPECT_EQ(keys, (std::vector<std::uint8_t>{1, 5, 3, 6, 4}));
}

}  // namespace
}  // namespace Vornak::Network
