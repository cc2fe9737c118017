// The web-socket wrapper against the loopback web-socket server: connect
// outcomes, the time limit on the hand-driven tick count, close codes, the
// error texts, the received queue, the buffer hook and the trusted authorities.
#include "game/net/websocket/WebSocket.h"

#include "engine/object/GameObject.h"
#include "engine/web/WebService.h"
#include "game/net/websocket/WebSocketBuffersManager.h"
#include "tests/support/HangLimit.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RealTimeSteps.h"
#include "tests/support/WebSocketTestServer.h"
#include "tests/support/native/TestCertificates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace DWebSockets {
namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::testing::WebSocketTestServer;

class Host : public engine::Component {};

// Waits in real time for what the client's thread does.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = engine::testing::kHangLimit) {
    // The deadline is set once, so the limit covers the whole wait, and the steady clock keeps a
    // change of the system time from moving it.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is asked before the deadline, so one that already holds succeeds at once.
    // After a true answer it is not asked again, which lets callers take a message off the queue
    // inside it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

WebSocketTestServer::Options Server() {
    WebSocketTestServer::Options options;
    options.protocols = {"GpBinaryV16"};
    return options;
}

// Two clocks run here: the connect routine moves on with the frames stepped by hand, while the
// socket's own thread works in real time. Tests therefore use Connect or h.Step for the routine
// and WaitFor for what arrives from the thread.
class WebSocketConnectionTest : public ::testing::Test {
protected:
    // Half a second a frame: the time limits are counted in few frames.
    WebSocketConnectionTest() : h(0.5f) {
        h.Launch();
        host = &engine::GameObject::Create("Host").AddComponent<Host>();
        h.engine().log().messageReceivedThreaded().Add(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                // The handler can run on the socket's thread while the test reads the list, so
                // both sides take the mutex.
                const std::lock_guard lock(mutex);
                threadedLog.push_back({type, text});
            });
    }
    ~WebSocketConnectionTest() override { host->StopAllCoroutines(); }

    // Connects, stepping frames until the routine ends; true when it ended.
    bool Connect(WebSocket& socket, int timeoutSeconds = -1) {
        // A true result says just that the routine ended, which a failed connection does too. The
        // tests read IsConnected or Error for the outcome.
        const engine::RoutineHandle connecting = host->StartCoroutine(socket.Connect(timeoutSeconds));
        return engine::testing::StepUntil(
            h, [&] { return !connecting.IsRunning(); }, static_cast<float>(engine::testing::kHangLimit.count()));
    }
    // The server's side of the next connection once its opening completed: it sends and closes only
    // then.
    static std::shared_ptr<WebSocketTestServer::Connection> Opened(WebSocketTestServer& server) {
        // Null covers both a connection that did not arrive and an opening that did not complete,
        // so callers assert on it before they use it.
        std::shared_ptr<WebSocketTestServer::Connection> connection = server.WaitForConnection();
        return connection != nullptr && connection->WaitForOpen() ? connection : nullptr;
    }
    std::vector<std::string> Warnings() const { return h.LoggedMessages(engine::LogType::Warning); }
    bool LoggedThreaded(engine::LogType type, const std::string& text) {
        const std::lock_guard lock(mutex);
        for (const auto& [entryType, entryText] : threadedLog) {
            if (entryType == type && entryText == text) return true;
        }
        return false;
    }

    engine::testing::HeadlessEngine h;
    Host* host = nullptr;
    std::mutex mutex;
    std::vector<std::pair<engine::LogType, std::string>> threadedLog;
};

TEST_F(WebSocketConnectionTest, ConnectOutcomes) {
    struct Case {
        const char* name;
        std::optional<WebSocketTestServer::Options> server;  // none: nothing listens
        const char* error;                                   // the start of the error text; none: it opens
    };
    WebSocketTestServer::Options refusing = Server();
    refusing.refuse = true;
    WebSocketTestServer::Options otherProtocol = Server();
    otherProtocol.forcedProtocol = "Other";
    const Case cases[] = {
        {"open", Server(), nullptr},
        {"upgrade refused", refusing, "Web-socket handshake failed / "},
        {"nothing listening", std::nullopt, "Could not connect to 127.0.0.1:1 / "},
        // A failure without a text of its own has none after the message.
        {"subprotocol not offered", otherProtocol, "The server chose the subprotocol 'Other', which was not offered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<WebSocketTestServer> server;
        if (c.server) server.emplace(*c.server);
        WebSocket socket(h.engine(), server ? server->url() : "ws://127.0.0.1:1/");
        ASSERT_TRUE(Connect(socket));
        if (c.error == nullptr) {
            EXPECT_TRUE(socket.IsConnected());
            EXPECT_FALSE(socket.Error().has_value());
            EXPECT_EQ(socket.LastDisconnectReasonCode(), 0);
            const auto connection = server->WaitForConnection();
            ASSERT_NE(connection, nullptr);
            EXPECT_EQ(connection->offeredProtocols(), "GpBinaryV16");
            // The client's own entries reach the engine log as they are.
            EXPECT_TRUE(
                WaitFor([&] { return LoggedThreaded(engine::LogType::Log, "Connected. Url: " + server->url()); }));
            continue;
        }
        EXPECT_FALSE(socket.IsConnected());
        ASSERT_TRUE(socket.Error().has_value());
        // A search from the end that may start no later than index 0 can match just there, so 0
        // means that the text starts with the expected one.
        EXPECT_EQ(socket.Error()->rfind(c.error, 0), 0u) << *socket.Error();
        // An expected text that ends in ' / ' must be followed by a detail, and one that does not
        // must be the whole text. 'Web-socket handshake failed / ' gives true on both sides when a
        // reason follows; the subprotocol message gives false on both when nothing does.
        EXPECT_EQ(std::string(c.error).ends_with(" / "), socket.Error()->size() > std::string(c.error).size())
            << *socket.Error();
        // The routine may end before the socket's thread has reported the close, so the code is
        // waited for and the state is read after it.
        EXPECT_TRUE(WaitFor([&] { return socket.LastDisconnectReasonCode() == 1006; }));
        EXPECT_TRUE(socket.IsDisconnected());
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(WebSocketConnectionTest, AStalledOpeningEndsAtTheLimitOfTheTickCountAlsoAcrossItsWrap) {
    WebSocketTestServer::Options stalling = Server();
    stalling.stallHandshake = true;
    WebSocketTestServer server(stalling);
    const std::string timedOut = "Connection timed out. Url: " + server.url();
    // Milliseconds at the start: the count's wrap from 2^31 - 1 to -2^31, and from -1 to 0.
    for (const std::int64_t start : {std::int64_t{0}, (std::int64_t{1} << 31) - 500, (std::int64_t{1} << 32) - 1000}) {
        SCOPED_TRACE(start);
        h.ClearLog();
        h.clock().SetMonotonicNanoseconds(start * 1'000'000);
        WebSocket socket(h.engine(), server.url());
        const engine::RoutineHandle connecting = host->StartCoroutine(socket.Connect(2));
        // Three frames of 0.5 s stay under the limit and the fourth reaches exactly 2 s, so the
        // limit itself already counts as expired.
        h.Step(3);  // 1.5 s
        EXPECT_TRUE(connecting.IsRunning());
        EXPECT_TRUE(socket.IsConnecting());
        EXPECT_TRUE(Warnings().empty());
        h.Step();  // 2 s
        EXPECT_FALSE(connecting.IsRunning());
        EXPECT_EQ(Warnings(), std::vector<std::string>{timedOut});
        // Closed without blocking: abandoning the opening ends it as a connection that never
        // opened.
        EXPECT_TRUE(WaitFor([&] { return socket.LastDisconnectReasonCode() == 1006; }));
    }

    // Without a limit of its own it waits on.
    h.ClearLog();
    WebSocket socket(h.engine(), server.url());
    const engine::RoutineHandle connecting = host->StartCoroutine(socket.Connect(-1));
    h.Step(100);
    EXPECT_TRUE(connecting.IsRunning());
    EXPECT_TRUE(socket.IsConnecting());
    EXPECT_TRUE(Warnings().empty());
    // The routine is still waiting on the socket, a local of this test, so it is stopped before
    // the socket goes out of scope.
    host->StopAllCoroutines();
}

TEST_F(WebSocketConnectionTest, EachEndGivesItsCloseCodeAfterItsError) {
    WebSocketTestServer server(Server());
    struct Case {
        const char* name;
        std::function<void(WebSocketTestServer::Connection&)> end;
        std::uint16_t code;
        const char* error;  // the start of the error text; none: no error
    };
    // 1000 and 4002 travel in the server's close frame. 1005 and 1006 are not sent by a peer: the
    // client's side reports them when a close carried no status or no close frame came at all.
    const Case cases[] = {
        {"normal close", [](WebSocketTestServer::Connection& c) { c.Close(1000); }, 1000, nullptr},
        {"application code", [](WebSocketTestServer::Connection& c) { c.Close(4002); }, 4002, nullptr},
        {"no status", [](WebSocketTestServer::Connection& c) { c.CloseWithoutStatus(); }, 1005, nullptr},
        {"connection dropped", [](WebSocketTestServer::Connection& c) { c.Drop(); }, 1006, "Connection lost / "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebSocket socket(h.engine(), server.url());
        ASSERT_TRUE(Connect(socket));
        ASSERT_TRUE(socket.IsConnected());
        const auto connection = Opened(server);
        ASSERT_NE(connection, nullptr);
        c.end(*connection);
        // No expected code is 0, so a change away from 0 marks the end. WaitFor polls without
        // stepping frames: the code arrives without the engine's help.
        ASSERT_TRUE(WaitFor([&] { return socket.LastDisconnectReasonCode() != 0; }));
        // Read at once: an error is in place before the code.
        const std::optional<std::string> error = socket.Error();
        EXPECT_EQ(socket.LastDisconnectReasonCode(), c.code);
        EXPECT_TRUE(socket.IsDisconnected());
        if (c.error == nullptr) {
            EXPECT_FALSE(error.has_value()) << *error;
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
            EXPECT_GT(error->size(), std::string(c.error).size()) << *error;
        }
    }
}

TEST_F(WebSocketConnectionTest, MessagesAreQueuedInOrderAfterTheThreadedListenersRan) {
    WebSocketTestServer server(Server());
    WebSocket socket(h.engine(), server.url());
    std::optional<bool> queuedDuringListener;
    std::optional<Bytes> seenByListener;
    // Recv takes a message out, so the call in here both asks whether the message is queued
    // already and would remove it if it were. The optional keeps 'the listener did not run' apart
    // from 'it found nothing'.
    const base::EventToken listening = socket.OnMessageThreaded.Add([&](const Bytes& message) {
        seenByListener = message;
        queuedDuringListener = socket.Recv().has_value();
    });
    ASSERT_TRUE(Connect(socket));
    const auto connection = Opened(server);
    ASSERT_NE(connection, nullptr);
    connection->SendBinary({9});
    std::optional<Bytes> first;
    ASSERT_TRUE(WaitFor([&] { return (first = socket.Recv()).has_value(); }));
    EXPECT_EQ(*first, Bytes{9});
    EXPECT_EQ(seenByListener, Bytes{9});
    EXPECT_EQ(queuedDuringListener, false);
    // The listener must go before the next messages: its own Recv could take {1} off the queue
    // when {2, 3} arrives, and the list below would come up short.
    socket.OnMessageThreaded.Remove(listening);

    const std::vector<Bytes> sent = {{1}, {2, 3}, {4, 5, 6}};
    for (const Bytes& message : sent) connection->SendBinary(message);
    std::vector<Bytes> received;
    ASSERT_TRUE(WaitFor([&] {
        while (std::optional<Bytes> message = socket.Recv()) received.push_back(std::move(*message));
        return received.size() >= sent.size();
    }));
    EXPECT_EQ(received, sent);
    EXPECT_FALSE(socket.Recv().has_value());
}

TEST_F(WebSocketConnectionTest, ACloseAgainstAStalledServerNeverHoldsTheFrame) {
    WebSocketTestServer server(Server());
    WebSocket socket(h.engine(), server.url());
    ASSERT_TRUE(Connect(socket));
    const auto connection = Opened(server);
    ASSERT_NE(connection, nullptr);
    connection->Stall();
    // The server no longer answers, so the closing handshake stays unfinished: the code is still 0
    // after the call, and the state remains disconnecting across a frame.
    socket.Close();
    // A close that waited for the server's answer would return closed, after the handshake
    // time-out.
    EXPECT_TRUE(socket.IsDisconnecting());
    EXPECT_EQ(socket.LastDisconnectReasonCode(), 0);
    h.Step();
    EXPECT_TRUE(socket.IsDisconnecting());
}

TEST_F(WebSocketConnectionTest, ReceivedArraysComeFromTheBufferHook) {
    WebSocketTestServer server(Server());
    // Declared before the socket that gets its address, so it outlives it. The message of 300
    // bytes falls between 257 and 2200 and uses up one of 10 buffers; 3000 lies above that range
    // and leaves the count for 300 alone.
    WebSocketBuffersManager buffers(0, 256, 50, 257, 2200, 10);
    WebSocket socket(h.engine(), server.url(), &buffers);
    ASSERT_TRUE(Connect(socket));
    const auto connection = Opened(server);
    ASSERT_NE(connection, nullptr);
    connection->SendBinary(Bytes(300, 1));
    connection->SendBinary(Bytes(3000, 2));
    std::vector<Bytes> received;
    ASSERT_TRUE(WaitFor([&] {
        while (std::optional<Bytes> message = socket.Recv()) received.push_back(std::move(*message));
        return received.size() >= 2;
    }));
    EXPECT_EQ(received[0], Bytes(300, 1));
    EXPECT_EQ(received[1], Bytes(3000, 2));
    EXPECT_EQ(buffers.FreeBuffersCount(300), 9);
    // The array is moved back, which returns the count from 9 to 10. The test must not read
    // received[0] after this, so its content is compared first.
    buffers.ReleaseBuffer(std::move(received[0]));
    EXPECT_EQ(buffers.FreeBuffersCount(300), 10);
}

TEST_F(WebSocketConnectionTest, SecureConnectionsTrustTheEnginesAuthorities) {
    const engine::testing::TestCertificates& certificates = engine::testing::TestCertificates::Get();
    WebSocketTestServer::Options secure = Server();
    secure.certificateFile = certificates.serverCertificate.string();
    secure.keyFile = certificates.serverKey.string();
    WebSocketTestServer server(secure);
    {
        // The engine's settings do not name the test authority yet, so the server's certificate
        // cannot be verified and the TLS handshake fails. The routine still ends normally, with
        // the failure in Error.
        WebSocket socket(h.engine(), server.url());
        ASSERT_TRUE(Connect(socket));
        ASSERT_TRUE(socket.Error().has_value());
        EXPECT_EQ(socket.Error()->rfind("TLS handshake failed / ", 0), 0u) << *socket.Error();
    }
    // The same server is now accepted by a new socket, so the file set here is what decides
    // between the two outcomes.
    h.engine().web().settings().caFile = certificates.caFile.string();
    WebSocket socket(h.engine(), server.url());
    ASSERT_TRUE(Connect(socket));
    EXPECT_TRUE(socket.IsConnected()) << socket.Error().value_or("");
}

}  // namespace
}  // namespace DWebSockets
