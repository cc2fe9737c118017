// The web-socket client against the loopback test server: natively the
// Beast client, in the test page the browser's WebSocket, with the same
// tests. The few places where the browser decides differently say so.
#include "base/Exceptions.h"
#include "engine/websocket/WebSocketClient.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/WebSocketProbe.h"
#include "tests/support/WebSocketTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

namespace engine {
namespace {

using testing::kBrowserBuild;
using testing::LetRealTimePass;
using testing::WebSocketProbe;
using testing::WebSocketTestServer;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Fills in the address alone, so every other setting keeps its default and a test changes just the
// field it is about.
WebSocketSettings SettingsFor(const WebSocketTestServer& server, std::string target = "/") {
    WebSocketSettings settings;
    settings.url = server.url(target);
    return settings;
}

// A client connected to `server`, with the server's side of the connection.
struct Connected {
    // Declared before the client because members are destroyed in reverse order: the client, which
    // reports its events to the probe, goes first.
    WebSocketProbe probe;
    std::unique_ptr<WebSocketClient> client;
    std::shared_ptr<WebSocketTestServer::Connection> server;

    // Starts the connection and waits until both sides are open or one of the waits fails. A
    // failed connection does not throw here; it leaves `opened` false, so a test checks that
    // before it uses the two ends.
    Connected(WebSocketTestServer& testServer, WebSocketSettings settings) {
        client = MakeWebSocketClient(std::move(settings), probe.Events());
        client->ConnectAsync();
        // Null when no connection arrived. The && chain below then stops at its first term, so the
        // null pointer is not followed.
        server = testServer.WaitForConnection();
        // Both sides: the server may still be finishing its handshake when the client reads Open.
        opened = server != nullptr && WebSocketProbe::WaitForOpen(*client) && server->WaitForOpen();
    }
    explicit Connected(WebSocketTestServer& testServer) : Connected(testServer, SettingsFor(testServer)) {}
    // This initializer runs before the constructor body even though it stands after it, so the
    // result assigned there is kept.
    bool opened = false;
};

// A bad address is a mistake of the caller and comes as an exception out of ConnectAsync itself.
// No server is involved, so this test runs without the loopback servers too.
TEST(WebSocketClientTest, MalformedAddressFailsConnectAtOnceAndStartsNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:80", "Unsupported protocol: http"},
        {"ws://127.0.0.1:99999", "bad port"},
        {"ws://", "no host"},
        {"not an address", "no scheme"},
    };
    for (const auto& [url, reason] : cases) {
        SCOPED_TRACE(url);
        WebSocketProbe probe;
        WebSocketSettings settings;
        settings.url = url;
        const auto client = MakeWebSocketClient(settings, probe.Events());
        try {
            client->ConnectAsync();
            // Reached only when ConnectAsync did not throw. It is a non-fatal failure, so the
            // remaining addresses are still tried.
            ADD_FAILURE() << "no error";
        } catch (const base::ArgumentException& e) {
            // Looks for the reason anywhere in the text, so the words around it may change without
            // breaking the test.
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(client->ReadyState(), WebSocketState::Closed);
        // A send on a client that is not connected is refused by its return value, not by an
        // exception.
        EXPECT_FALSE(client->SendAsync({1}));
        client->Close();  // nothing to close: returns at once
        // The exception has already told the caller, so neither event may follow; otherwise one
        // failure would be handled twice.
        EXPECT_TRUE(probe.closes().empty());
        EXPECT_TRUE(probe.errors().empty());
    }
}

TEST(WebSocketClientTest, ExchangesBinaryMessagesBothWaysWithTheChosenSubprotocol) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server({.protocols = {"GpBinaryV16"}});
    WebSocketSettings settings = SettingsFor(server, "/game?room=2");
    // The server knows only the second of the two names offered. A client that simply reported its
    // first offer would give "Other" and fail the check of protocol() below.
    settings.subprotocols = {"Other", "GpBinaryV16"};
    Connected c(server, settings);
    ASSERT_TRUE(c.opened);
    EXPECT_EQ(c.client->protocol(), "GpBinaryV16");
    EXPECT_EQ(c.server->offeredProtocols(), "Other, GpBinaryV16");
    EXPECT_EQ(c.server->requestTarget(), "/game?room=2");

    // 3000 bytes are more than the 125 that a web-socket frame's short length field can hold, so
    // this message takes the longer form of the header.
    const Bytes big(3000, 0xAB);
    EXPECT_TRUE(c.client->SendAsync({1, 2, 3}));
    EXPECT_TRUE(c.client->SendAsync({}));
    EXPECT_TRUE(c.client->SendAsync(big));
    // The sends return before the server has read anything, so the copy of its messages may be
    // taken only after all three are in.
    ASSERT_TRUE(c.server->WaitForMessages(3));
    const auto received = c.server->messages();
    EXPECT_EQ(received[0].data, (Bytes{1, 2, 3}));
    // An empty message is still a message: it keeps its place between the other two and counts
    // towards the three.
    EXPECT_TRUE(received[1].data.empty());
    EXPECT_EQ(received[2].data, big);
    EXPECT_FALSE(received[0].text);

    c.server->SendBinary({9, 8});
    c.server->SendBinary({});
    // A text message is delivered like the binary ones and marked by its kind; it is up to the
    // receiver to ignore it.
    c.server->SendText("not the game's");
    ASSERT_TRUE(c.probe.WaitForMessages(3));
    const auto messages = c.probe.messages();
    EXPECT_EQ(messages[0].data, (Bytes{9, 8}));
    EXPECT_EQ(messages[0].kind, WebSocketMessageKind::Binary);
    EXPECT_TRUE(messages[1].data.empty());
    EXPECT_EQ(std::string(messages[2].data.begin(), messages[2].data.end()), "not the game's");
    EXPECT_EQ(messages[2].kind, WebSocketMessageKind::Text);
}

// The browser fails a connection whose server chose none of the subprotocols offered.
TEST(WebSocketClientTest, OpensWithoutASubprotocolWhenTheServerChoosesNone) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    // With no protocols in its options the server accepts the upgrade without naming one.
    WebSocketTestServer server;
    WebSocketSettings settings = SettingsFor(server);
    settings.subprotocols = {"GpBinaryV16"};
    Connected c(server, settings);
    // The offer reaches the server in the upgrade request, so it can be checked even where the
    // browser then gives the connection up.
    EXPECT_EQ(c.server->offeredProtocols(), "GpBinaryV16");
    if (kBrowserBuild) {
        EXPECT_FALSE(c.opened);
        EXPECT_EQ(c.probe.WaitForClose(), WebSocketCloseCode::Abnormal);
        ASSERT_EQ(c.probe.errors().size(), 1u);
        EXPECT_NE(c.probe.errors()[0].message.find("Could not connect to"), std::string::npos);
        return;
    }
    ASSERT_TRUE(c.opened);
    // The protocol is empty rather than the one offered: it tells what the server chose, not what
    // the client wished for.
    EXPECT_EQ(c.client->protocol(), "");
}

TEST(WebSocketClientTest, PingsAreAnsweredAndNotReported) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server;
    Connected c(server);
    ASSERT_TRUE(c.opened);
    c.server->Ping();
    // Serves as a marker. Frames arrive in the order they were sent, so once this message is
    // delivered the ping before it has been read as well.
    c.server->SendBinary({7});
    ASSERT_TRUE(c.probe.WaitForMessages(1));
    // Leaves time for a second, unwanted message to turn up; without the wait the count could be
    // right merely because it was read too early.
    LetRealTimePass(50ms);
    EXPECT_EQ(c.probe.messages().size(), 1u);
    EXPECT_EQ(c.client->ReadyState(), WebSocketState::Open);
}

// Each way a connection ends, and the close code it gives.
TEST(WebSocketClientTest, EveryEndGivesOneCloseCode) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing and
        // work on the connection they are given.
        void (*end)(Connected&);
        std::uint16_t code;
        bool error;
        // Empty means that the case does not check it, not that the server saw no close.
        std::optional<std::uint16_t> serverSaw;  // the client's close frame, as the server read it
        const char* errorText;                   // part of the error's text, when it matters
    };
    // 1005 and 1006 are never sent in a close frame: the client gives them itself, 1005 when the
    // frame carried no status and 1006 when the connection ended without a frame. Codes up to 4999
    // are passed on as received, as with 4002, and bring no error. 5000 and 65535, the largest
    // value the two-byte field can hold, become 1002 with an error that names the code received.
    const Case cases[] = {
        {"server closes normally", [](Connected& c) { c.server->Close(1000); }, 1000, false, std::nullopt, nullptr},
        {"server time-out code", [](Connected& c) { c.server->Close(4002); }, 4002, false, std::nullopt, nullptr},
        {"server close without status", [](Connected& c) { c.server->CloseWithoutStatus(); }, 1005, false, std::nullopt,
         nullptr},
        {"server drops the connection", [](Connected& c) { c.server->Drop(); }, 1006, true, std::nullopt, nullptr},
        {"client closes", [](Connected& c) { c.client->Close(); }, 1000, false, 1000, nullptr},
        {"client closes with a code", [](Connected& c) { c.client->CloseAsync(4000); }, 4000, false, 4000, nullptr},
        // No code above 4999 is defined: the game sees a protocol error.
        {"server closes with an undefined code", [](Connected& c) { c.server->Close(5000); }, 1002, true, std::nullopt,
         "The server closed with the undefined code 5000"},
        {"server closes with the highest code", [](Connected& c) { c.server->Close(65535); }, 1002, true, std::nullopt,
         "The server closed with the undefined code 65535"},
    };
    WebSocketTestServer server;
    // The cases share the server, but each opens a connection of its own. A failed ASSERT leaves
    // the whole test, so the cases after it do not run.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Connected c(server);
        ASSERT_TRUE(c.opened);
        test.end(c);
        EXPECT_EQ(c.probe.WaitForClose(), test.code);
        // The state must already be Closed when the close event has been seen, so that a handler
        // can rely on it.
        EXPECT_EQ(c.client->ReadyState(), WebSocketState::Closed);
        EXPECT_EQ(c.probe.errors().empty(), !test.error);
        // Holds for both kinds of end: 0 equals 0 where no error is expected, and where one is, it
        // must have been counted before the close arrived.
        EXPECT_EQ(c.probe.errorsBeforeClose(), c.probe.errors().size()) << "the error comes before the close";
        if (test.serverSaw) {
            EXPECT_EQ(c.server->WaitForClientClose(), test.serverSaw);
        }
        if (test.errorText != nullptr) {
            // Fatal, because the next line reads the first element.
            ASSERT_EQ(c.probe.errors().size(), 1u);
            EXPECT_NE(c.probe.errors()[0].message.find(test.errorText), std::string::npos)
                << c.probe.errors()[0].message;
        }
        EXPECT_FALSE(c.client->SendAsync({1}));
        // A second close event would come late, so the count is read only after a pause.
        LetRealTimePass(20ms);
        EXPECT_EQ(c.probe.closes().size(), 1u);
    }
}

TEST(WebSocketClientTest, FailedConnectionsReportAnErrorThenAbnormalClose) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    struct Case {
        const char* name;
        // The options shape the server itself, so each case starts its own server, unlike the test
        // of the close codes.
        WebSocketTestServer::Options options;
        const char* error;
    };
    // The browser tells a page no more than that the connection failed.
    const Case cases[] = {
        {"upgrade refused", {.refuse = true}, kBrowserBuild ? "Could not connect to" : "Web-socket handshake failed"},
        {"subprotocol not offered",
         {.forcedProtocol = "Elsewhere"},
         kBrowserBuild ? "Could not connect to" : "The server chose the subprotocol 'Elsewhere'"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WebSocketTestServer server(test.options);
        WebSocketProbe probe;
        const auto client = MakeWebSocketClient(SettingsFor(server), probe.Events());
        // The address is well formed, so this call must not throw; the failure arrives later, as
        // an error event and a close event.
        client->ConnectAsync();
        EXPECT_EQ(probe.WaitForClose(), WebSocketCloseCode::Abnormal);
        ASSERT_EQ(probe.errors().size(), 1u);
        EXPECT_NE(probe.errors()[0].message.find(test.error), std::string::npos) << probe.errors()[0].message;
        EXPECT_EQ(client->ReadyState(), WebSocketState::Closed);
    }
}

TEST(WebSocketClientTest, NobodyListeningGivesAnErrorAndAbnormalClose) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    // Kept outside the block so that the number outlives the server that held it.
    std::uint16_t port = 0;
    {
        // Lives just long enough to obtain a port. Once it is destroyed nothing listens there, and
        // a connection to that port is refused.
        WebSocketTestServer gone;
        port = gone.port();
    }
    WebSocketProbe probe;
    WebSocketSettings settings;
    settings.url = "ws://127.0.0.1:" + std::to_string(port);
    const auto client = MakeWebSocketClient(settings, probe.Events());
    client->ConnectAsync();
    EXPECT_EQ(probe.WaitForClose(), WebSocketCloseCode::Abnormal);
    ASSERT_EQ(probe.errors().size(), 1u);
    // The text is matched up to the colon because the port differs from run to run.
    EXPECT_NE(probe.errors()[0].message.find("Could not connect to 127.0.0.1:"), std::string::npos);
}

TEST(WebSocketClientTest, ReadLimitRefusesLongerMessagesWithCode1009) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server;
    Connected c(server);
    ASSERT_TRUE(c.opened);
    // The longest message accepted: 65535 bytes is exactly the limit and must arrive whole.
    c.server->SendBinary(Bytes(65535, 1));
    ASSERT_TRUE(c.probe.WaitForMessages(1));
    EXPECT_EQ(c.probe.messages()[0].data.size(), 65535u);

    // One byte over the limit. It ends the connection instead of being cut short or skipped.
    c.server->SendBinary(Bytes(65536, 2));
    EXPECT_EQ(c.probe.WaitForClose(), WebSocketCloseCode::TooBig);
    // Still the first message alone: nothing of the refused one is handed on, not even the part
    // that would have fitted.
    EXPECT_EQ(c.probe.messages().size(), 1u);
    EXPECT_EQ(c.probe.errors().size(), 1u);
}

// A hook that lends arrays of a few lengths and records every request.
class LendingHook final : public ReceiveBufferHook {
public:
    // Puts one array per listed length on the free list and notes its address. List a length once:
    // of two equal ones, the address of the first would be noted while GetFreeBuffer lends the
    // last. The 0xEE filling makes bytes the client failed to overwrite show up in a comparison of
    // contents.
    explicit LendingHook(std::vector<std::size_t> lengths) {
        for (const std::size_t length : lengths) free_[length].emplace_back(length, 0xEE);
        for (auto& [length, arrays] : free_) lent_[length] = arrays.front().data();
    }
    // Lends an array of exactly the length asked for. With {5, 300}, the first request for 300
    // gets the array and a second one gets nothing, which leaves the client to make its own. The
    // request is recorded before the search, so those that get nothing count too.
    std::optional<Bytes> GetFreeBuffer(std::size_t size) override {
        const std::lock_guard lock(mutex_);
        requested_.push_back(size);
        auto found = free_.find(size);
        if (found == free_.end() || found->second.empty()) return std::nullopt;
        // Moving a vector hands over its memory, so the address noted in the constructor still
        // identifies the array when it comes back in a message.
        Bytes array = std::move(found->second.back());
        found->second.pop_back();
        return array;
    }
    // Notes the length and lets the array go. It does not return to the free list, so no array is
    // lent twice and the address checks stay unambiguous.
    void ReleaseBuffer(Bytes buffer) override {
        const std::lock_guard lock(mutex_);
        released_.push_back(buffer.size());
    }
    std::vector<std::size_t> requested() const {
        // The copy is made under the lock, so the caller can compare it while the client goes on
        // asking for arrays.
        const std::lock_guard lock(mutex_);
        return requested_;
    }
    // Needs no lock, since the map is filled in the constructor and not changed afterwards. A
    // length that was not listed makes at() throw.
    const std::uint8_t* lentArray(std::size_t length) const { return lent_.at(length); }

private:
    mutable std::mutex mutex_;
    std::map<std::size_t, std::vector<Bytes>> free_;
    std::map<std::size_t, const std::uint8_t*> lent_;
    std::vector<std::size_t> requested_;
    std::vector<std::size_t> released_;
};

TEST(WebSocketClientTest, ReceivedMessagesComeInArraysOfExactlyTheirLengthFromTheHook) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server;
    // Declared before the connection, because the settings carry only a pointer to it and the
    // client must be gone before the hook is.
    LendingHook hook({5, 300});
    WebSocketSettings settings = SettingsFor(server);
    settings.bufferHook = &hook;
    Connected c(server, settings);
    ASSERT_TRUE(c.opened);

    // 5 and the first 300 find an array at the hook; 0, 2201 and the second 300 do not. The
    // filling is the length cut to one byte, for instance 44 for 300 and 153 for 2201, so messages
    // of different length differ in content as well.
    const std::size_t lengths[] = {5, 0, 300, 2201, 300};
    for (const std::size_t length : lengths) c.server->SendBinary(Bytes(length, static_cast<std::uint8_t>(length)));
    ASSERT_TRUE(c.probe.WaitForMessages(5));
    // The hook is asked once per message and in order of arrival, also for the empty one.
    EXPECT_EQ(hook.requested(), (std::vector<std::size_t>{5, 0, 300, 2201, 300}));
    const auto messages = c.probe.messages();
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i].data, Bytes(lengths[i], static_cast<std::uint8_t>(lengths[i])));
        // No spare room either: an array larger than its message would break the promise of the
        // exact length.
        EXPECT_EQ(messages[i].data.capacity(), lengths[i]);
    }
    // Equal addresses show that the message came in the lent array itself and not in a copy of it.
    EXPECT_EQ(messages[0].array, hook.lentArray(5));
    EXPECT_EQ(messages[2].array, hook.lentArray(300));
    EXPECT_NE(messages[4].array, hook.lentArray(300)) << "the second 300-byte array is the client's own";
}

TEST(WebSocketClientTest, ClosingWhileConnectingAbandonsTheAttempt) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server({.stallHandshake = true});
    // Both ways of closing must give up the attempt with the same events.
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async);
        WebSocketProbe probe;
        const auto client = MakeWebSocketClient(SettingsFor(server), probe.Events());
        client->ConnectAsync();
        // Makes sure the attempt has reached the server. As the handshake is not answered, the
        // client cannot get past Connecting, and the close below meets it in that state.
        ASSERT_NE(server.WaitForConnection(), nullptr);
        EXPECT_EQ(client->ReadyState(), WebSocketState::Connecting);
        if (async) {
            client->CloseAsync();
        } else {
            client->Close();
        }
        EXPECT_EQ(probe.WaitForClose(), WebSocketCloseCode::Abnormal);
        EXPECT_EQ(client->ReadyState(), WebSocketState::Closed);
        // Giving up on request is no error, although the code is 1006 because no close frames were
        // exchanged.
        EXPECT_TRUE(probe.errors().empty());
    }
}

TEST(WebSocketClientTest, HandshakeTimeOutEndsAServerThatNeverAnswers) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server({.stallHandshake = true});
    WebSocketProbe probe;
    WebSocketSettings settings = SettingsFor(server);
    // Short enough for a test. Without a limit of its own the client would wait for the default
    // time.
    settings.handshakeTimeout = 200ms;
    const auto client = MakeWebSocketClient(settings, probe.Events());
    client->ConnectAsync();
    EXPECT_EQ(probe.WaitForClose(), WebSocketCloseCode::Abnormal);
    // Here the attempt failed by itself, so an error comes with the 1006, unlike an attempt the
    // client abandons.
    EXPECT_EQ(probe.errors().size(), 1u);
}

// A server that ignores the close frame holds nobody up: Close returns at
// once, the end comes as the close event (1006 at the handshake time-out),
// and the client can be destroyed meanwhile without waiting for it.
TEST(WebSocketClientTest, CloseReturnsAtOnceAndAStalledServerEndsAtTheHandshakeTimeOut) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server;
    {
        Connected c(server);  // the default time-out: 30 s
        ASSERT_TRUE(c.opened);
        // From here on the server leaves the close frame unanswered, so the closing handshake
        // cannot complete.
        c.server->Stall();
        c.client->Close();
        // Closing and not yet Closed: the call has returned while the answer is still outstanding.
        EXPECT_EQ(c.client->ReadyState(), WebSocketState::Closing);
        EXPECT_TRUE(c.probe.closes().empty());
        // Destroys the client in the middle of closing, while the probe lives on to catch any
        // event that would still come.
        c.client.reset();
        EXPECT_TRUE(c.probe.closes().empty()) << "no event after the client is gone";
    }
    WebSocketSettings settings = SettingsFor(server);
    // The same situation, now with a limit the test can wait for, to see how the close ends when
    // the client is kept.
    settings.handshakeTimeout = 300ms;
    Connected c(server, settings);
    ASSERT_TRUE(c.opened);
    c.server->Stall();
    c.client->Close();
    // 1006 and not the 1000 that was asked for, because the server's half of the handshake never
    // came.
    EXPECT_EQ(c.probe.WaitForClose(), WebSocketCloseCode::Abnormal);
    EXPECT_EQ(c.client->ReadyState(), WebSocketState::Closed);
    EXPECT_EQ(c.probe.errors().size(), 1u);
}

TEST(WebSocketClientTest, ClosesFromEitherSideWhileSendingEndCleanly) {
    VORNAK_SKIP_IN_BROWSER_BUILD("sends from a second thread");
    WebSocketTestServer server;
    for (const bool serverCloses : {true, false}) {
        SCOPED_TRACE(serverCloses);
        Connected c(server);
        ASSERT_TRUE(c.opened);
        // Sends until the client refuses, which is what ends the thread once a close from either
        // side has taken effect. SendAsync therefore runs here while the test's thread calls Close
        // on the same client.
        std::thread sender([&] {
            while (c.client->SendAsync(Bytes(1000, 3))) std::this_thread::yield();
        });
        // Lets messages pile up so that the close falls into running traffic.
        LetRealTimePass(20ms);
        if (serverCloses) {
            c.server->Close(1001);
        } else {
            c.client->Close(1000);
        }
        // Has to come before any ASSERT that could leave the scope: destroying a thread that was
        // not joined ends the program, and the thread uses `c`.
        sender.join();
        // Checks that a close arrives, whatever its code.
        ASSERT_TRUE(c.probe.WaitForClose().has_value());
        EXPECT_EQ(c.client->ReadyState(), WebSocketState::Closed);
    }
}

TEST(WebSocketClientTest, DestroyingAnOpenClientEndsItWithoutFurtherEvents) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server;
    // The probe and the server's side are declared outside the block so that they can be asked
    // after the client is gone.
    WebSocketProbe probe;
    std::shared_ptr<WebSocketTestServer::Connection> connection;
    {
        const auto client = MakeWebSocketClient(SettingsFor(server), probe.Events());
        client->ConnectAsync();
        connection = server.WaitForConnection();
        ASSERT_TRUE(WebSocketProbe::WaitForOpen(*client) && connection->WaitForOpen());
        connection->SendBinary({1});
        ASSERT_TRUE(probe.WaitForMessages(1));
    }
    // The server notices the end although nobody called Close: destroying the client is enough to
    // give the connection up.
    EXPECT_TRUE(connection->WaitForEnd());
    EXPECT_TRUE(probe.closes().empty());
}

TEST(WebSocketClientTest, ConnectsOnceOnly) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server;
    Connected c(server);
    ASSERT_TRUE(c.opened);
    // The refusal is an exception and not an event, as with a malformed address. A new connection
    // needs a new client.
    EXPECT_THROW(c.client->ConnectAsync(), base::InvalidOperationException);
}

TEST(WebSocketClientTest, ServerOnAnotherLoopbackAddress) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server({.host = "127.0.0.2"});
    Connected c(server);
    ASSERT_TRUE(c.opened);
    // rfind from position 0 can match only at the start, so this asks whether the address begins
    // with that text.
    EXPECT_EQ(c.client->url().rfind("ws://127.0.0.2:", 0), 0u);
}

TEST(WebSocketClientTest, SecureConnectionWithTheTestCertificateTrusted) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server({.protocols = {"GpBinaryV16"}, .echo = true, .testCertificate = true});
    WebSocketSettings settings = SettingsFor(server);
    settings.subprotocols = {"GpBinaryV16"};
    // Natively the client is given the test's authority; the test page's
    // browser trusts the test key alone (Chromium's SPKI allow-list).
    settings.caFile = WebSocketTestServer::TestAuthorityFile();
    // Guards the test itself: over a plain ws address everything below would pass without any
    // encryption.
    ASSERT_EQ(settings.url.rfind("wss://127.0.0.1:", 0), 0u);
    Connected c(server, settings);
    ASSERT_TRUE(c.opened) << (c.probe.errors().empty() ? "" : c.probe.errors()[0].message);
    EXPECT_EQ(c.client->protocol(), "GpBinaryV16");
    // The server echoes, so the message awaited next is this one, having gone through the
    // encrypted connection both ways.
    ASSERT_TRUE(c.client->SendAsync({4, 5, 6}));
    ASSERT_TRUE(c.probe.WaitForMessages(1));
    EXPECT_EQ(c.probe.messages()[0].data, (Bytes{4, 5, 6}));
    c.client->Close();
    EXPECT_EQ(c.probe.WaitForClose(), WebSocketCloseCode::Normal);
    EXPECT_TRUE(c.probe.errors().empty());
}

// A close code the browser does not let a page send goes out without a
// status there, and nothing the browser throws reaches the page.
TEST(WebSocketClientTest, CloseCodesTheBrowserRefusesGoWithoutAStatus) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    WebSocketTestServer server;
    Connected c(server);
    ASSERT_TRUE(c.opened);
    // A page may pass only 1000 or 3000 to 4999 to the browser's close, so 1001 is refused there,
    // while the native client can send it.
    c.client->CloseAsync(1001);
    // 0 stands for a close frame that carried no status.
    EXPECT_EQ(c.server->WaitForClientClose(), kBrowserBuild ? 0 : 1001);
    ASSERT_TRUE(c.probe.WaitForClose().has_value());
    EXPECT_EQ(c.client->ReadyState(), WebSocketState::Closed);
    if (kBrowserBuild) {
        const auto logs = c.probe.logs();
        EXPECT_NE(std::find(logs.begin(), logs.end(),
                            "The browser cannot send the close code 1001; the close goes without a status"),
                  logs.end());
    }
}

TEST(WebSocketClientTest, AnAddressTheBrowserRefusesFailsLikeAnyConnection) {
    VORNAK_NEEDS_LOOPBACK_SERVERS();
    if (!kBrowserBuild) GTEST_SKIP() << "the browser's own address check";
    WebSocketProbe probe;
    WebSocketSettings settings;
    settings.url = "ws://300.1.1.1:80/";  // a host name to the engine, a bad IPv4 address to the browser
    const auto client = MakeWebSocketClient(settings, probe.Events());
    // The engine's own check accepts the address, so the call does not throw and the browser's
    // refusal has to come as events.
    client->ConnectAsync();
    EXPECT_EQ(probe.WaitForClose(), WebSocketCloseCode::Abnormal);
    ASSERT_EQ(probe.errors().size(), 1u);
    EXPECT_NE(probe.errors()[0].message.find("The browser refused to open a web socket"), std::string::npos)
        << probe.errors()[0].message;
}

}  // namespace
}  // namespace engine
