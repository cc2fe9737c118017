// The second peer over the stand-in of the realtime library: its status
// mapping, the clocks, its transport's sends and disconnects, and a connect
// through its factory, which fails.

#include "game/net/photon/PhotonClientPeer.h"
#include "game/net/photon/PhotonProtocolFactory.h"
#include "game/net/photon/SocketWebTcp.h"

#include "engine/object/GameObject.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vornak::PhotonAdapter::PhotonClientPeer;
using Vornak::PhotonAdapter::SocketWebTcp;
namespace Library = Vornak::PhotonAdapter::Library;
using Library::StatusCode;

// What a peer raised, as texts.
struct Raised {
    // The four events share one list, so tests check their order as well as their content. The
    // listeners hold this object's address and are not removed, so it must stay in place and
    // outlive anything the peer raises.
    explicit Raised(Vornak::Common::IClientPeer& peer) {
        peer.OnFailedConnect().Add([this] { all.push_back("failed"); });
        peer.OnTimeoutDisconnect().Add([this] { all.push_back("timeout"); });
        peer.OnDisconnect().Add([this](std::uint16_t code) { all.push_back("close " + std::to_string(code)); });
        peer.OnDebugMessage().Add([this](const std::string& text) { all.push_back("debug " + text); });
    }
    std::vector<std::string> all;
};

// Two of these numbers return in the clock test: 50 is the distance between the two interpolation
// times, and 2500 is the ceiling for the accumulated lag.
std::unique_ptr<PhotonClientPeer> MakePeer() {
    return std::make_unique<PhotonClientPeer>(Library::ConnectionProtocol::WebSocket, "Vornak", 50, 0.5f, 2500, 3.0f,
                                              250.0f);
}

class PhotonClientPeerTest : public ::testing::Test {
protected:
    // The engine is launched afresh for each test, before any peer or game object is made.
    void SetUp() override { h.Launch(); }
    engine::testing::HeadlessEngine h;
};

TEST_F(PhotonClientPeerTest, LibraryStatusesBecomeThePeersEvents) {
    struct Case {
        StatusCode status;
        std::vector<std::string> raised;
    };
    const Case cases[] = {
        {StatusCode::ExceptionOnConnect, {"failed"}},
        {StatusCode::Disconnect, {"close 1000"}},
        {StatusCode::TimeoutDisconnect, {"close 4002"}},  // never OnTimeoutDisconnect on this route
        {StatusCode::Connect, {}},
        {StatusCode::Exception, {}},
        {StatusCode::DisconnectByServer, {}},
    };
    // A new peer for each case keeps one status from affecting the next.
    for (const Case& c : cases) {
        const auto peer = MakePeer();
        Raised raised(*peer);
        // Only queues the status; the events are raised by Service, on the caller's side.
        peer->EnqueueStatusCallback(c.status);
        EXPECT_TRUE(raised.all.empty());  // only inside the library's service call
        peer->Service();
        EXPECT_EQ(raised.all, c.raised) << static_cast<int>(c.status);
    }
}

TEST_F(PhotonClientPeerTest, ClocksFollowTheLibrarysServerTimeAndTheLag) {
    const auto peer = MakePeer();
    peer->SetAccumulatedLag(30);
    EXPECT_EQ(peer->IdealInterpolationTime(), -30);
    // With no connection the server time counts as 0, so a lag of 30 gives -30, and the main time
    // lies another 50 behind at -80.
    EXPECT_EQ(peer->MainInterpolationTime(), -80);
    peer->SetAccumulatedLag(99'999);
    // The setter limits the lag: 99999 is stored as 2500.
    EXPECT_EQ(peer->AccumulatedLag(), 2500);
    peer->SetRealMsTimestampDelegate([] { return 1234; });
    // The delegate's value comes back as it is, although the lag is still 2500 at this point.
    EXPECT_EQ(peer->RealConnectionTime(), 1234);
}

TEST_F(PhotonClientPeerTest, AConnectThroughTheFactoryFailsAndADisconnectAfterItDoesNothing) {
    auto& factory = engine::GameObject::Create("factory").AddComponent<Vornak::PhotonAdapter::PhotonProtocolFactory>();
    const std::shared_ptr<Vornak::Common::IClientPeer> peer = factory.CreateAndInitialize(50, 0.5f, 2500, 3.0f, 250);
    Raised raised(*peer);
    peer->Connect("ws://127.0.0.1:9/");
    // The attempt is already over when Connect returns, but the event is checked after the next
    // engine step. Code that waits for the outcome should listen for the event.
    EXPECT_FALSE(peer->IsConnecting());
    EXPECT_FALSE(peer->IsConnected());
    h.Step();
    EXPECT_EQ(raised.all, std::vector<std::string>{"failed"});
    // Neither call may add a close event to the failure already raised.
    peer->Disconnect();
    peer->Disconnect();
    h.Step(3);
    EXPECT_EQ(raised.all, std::vector<std::string>{"failed"});
}

// The transport with its state set by hand, to reach the connected paths.
class ScriptedSocket : public SocketWebTcp {
public:
    using SocketWebTcp::SetSocketState;
    using SocketWebTcp::SocketWebTcp;
};

TEST_F(PhotonClientPeerTest, TheTransportSkipsSendsWhileNotConnectedAndNeverWritesTheBytes) {
    const auto peer = MakePeer();
    // Lets the transport's debug texts through, since the checks below compare them word for word.
    peer->DebugOut = Library::DebugLevel::All;
    Raised raised(*peer);
    ScriptedSocket socket(*peer);
    const std::vector<std::uint8_t> frame = {'t', 'o', 'k', 'e', 'n'};
    // A skipped send is not an error: it leaves no debug text, which the empty list after Service
    // confirms.
    EXPECT_EQ(socket.Send(frame.data(), 5), SocketWebTcp::SendResults::Skipped);
    peer->Service();
    EXPECT_TRUE(raised.all.empty());

    // Connected but without an open socket: the send fails as an exception.
    socket.SetSocketState(SocketWebTcp::State::Connected);
    EXPECT_EQ(socket.Send(frame.data(), 5), SocketWebTcp::SendResults::Exception);
    // The failed send also takes the transport out of the connected state, so a further send would
    // be skipped rather than fail again.
    EXPECT_EQ(socket.SocketState(), SocketWebTcp::State::Disconnected);
    peer->Service();
    // The text gives the length, 5, and not the content, so what a frame carries stays out of the
    // log.
    EXPECT_EQ(raised.all,
              (std::vector<std::string>{"debug Sending: 5 bytes", "debug Cannot send to: . the socket is not open"}));

    raised.all.clear();
    // Disconnecting an already disconnected transport still returns true and writes its one text;
    // the Dispose after it adds none.
    EXPECT_TRUE(socket.Disconnect());
    socket.Dispose();
    peer->Service();
    EXPECT_EQ(raised.all, std::vector<std::string>{"debug SocketTcp.Disconnect()"});
    EXPECT_EQ(socket.SocketState(), SocketWebTcp::State::Disconnected);
}

}  // namespace
