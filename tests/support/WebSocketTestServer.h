#pragma once
// A web-socket server on loopback for tests, on an ephemeral port: natively
// in-process, on Boost.Beast with a thread of its own; in the test page (the
// browser build) one the servers program (tests/support/native/programs/TestServers.cpp)
// starts and runs for the page, through its control address. Each test
// scripts it: accept or refuse the upgrade, which subprotocols to echo, TLS,
// echo what arrives; and per connection send frames, close with a code or
// without a status, drop the connection without a close frame, or stall
// (read nothing more, answer nothing). Every connection records what it
// received and how the client closed. Every wait takes a time limit, by
// default one that only stops a hang (HangLimit.h).
//
// A fixed port and a handler called for every received message (natively
// only) let a test script a peer (answer, hold, drop); OnOnePort puts servers
// on several loopback addresses (127.0.0.1, 127.0.0.2, ...) behind one port.
//
//   engine::testing::WebSocketTestServer server({.protocols = {"GpBinaryV16"}});
//   client connects to server.url() ...
//   auto connection = server.WaitForConnection();
//   connection->SendBinary({1, 2, 3});

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/HangLimit.h"

namespace engine::testing {

using namespace std::chrono_literals;

class WebSocketTestServer {
public:
    class Connection;
    struct Message;

    struct Options {
        std::string host = "127.0.0.1";
        // 0: an ephemeral port.
        std::uint16_t port = 0;
        // The server echoes the first subprotocol the client offers that is listed here.
        std::vector<std::string> protocols{};
        // Answer with this subprotocol whatever was offered (a faulty server).
        std::string forcedProtocol{};
        // Answer the upgrade request with 403.
        bool refuse = false;
        // Accept the TCP connection and never answer the upgrade request.
        bool stallHandshake = false;
        // Send every received message straight back.
        bool echo = false;
        std::size_t readLimit = 16 * 1024 * 1024;
        // TLS when both are set (PEM files; natively only).
        std::string certificateFile{};
        std::string keyFile{};
        // TLS with the test certificate for 127.0.0.1 (TestCertificates.h),
        // the one the test page's browser is told to trust.
        bool testCertificate = false;
        // Called on the server's thread for every received message, once it
        // is recorded. Natively only: a handler cannot cross into the servers
        // program, and its users (the load balancers' tests) are native-only.
        std::function<void(Connection&, const Message&)> onMessage{};
    };

    struct Message {
        std::vector<std::uint8_t> data;
        bool text = false;
    };

    // One accepted connection; its operations may be called from any thread.
    class Connection {
    public:
        virtual ~Connection() = default;
        virtual void SendBinary(std::vector<std::uint8_t> data) = 0;
        virtual void SendText(std::string text) = 0;
        virtual void Close(std::uint16_t code) = 0;
        virtual void CloseWithoutStatus() = 0;
        virtual void Drop() = 0;
        virtual void Stall() = 0;
        virtual void Ping() = 0;

        // The Sec-WebSocket-Protocol header of the upgrade request, as sent.
        virtual std::string offeredProtocols() const = 0;
        virtual std::string requestTarget() const = 0;
        virtual std::vector<Message> messages() const = 0;
        virtual bool WaitForMessages(std::size_t count, std::chrono::milliseconds limit = kHangLimit) const = 0;
        // The code of the client's close frame (0: it had no status); none
        // when the connection ended otherwise or the limit passed.
        virtual std::optional<std::uint16_t> WaitForClientClose(std::chrono::milliseconds limit = kHangLimit) const = 0;
        // Whether the server has completed the opening handshake.
        virtual bool WaitForOpen(std::chrono::milliseconds limit = kHangLimit) const = 0;
        // Whether the connection has ended on the server's side.
        virtual bool WaitForEnd(std::chrono::milliseconds limit = kHangLimit) const = 0;
    };

    WebSocketTestServer();
    explicit WebSocketTestServer(Options options);
    ~WebSocketTestServer();
    // One server per options, each on its own host, all on one port (any
    // port given is ignored): the first binds an ephemeral port, the others
    // take it; a port taken on another address is given up for a new one.
    static std::vector<std::unique_ptr<WebSocketTestServer>> OnOnePort(std::vector<Options> options);
    WebSocketTestServer(const WebSocketTestServer&) = delete;
    WebSocketTestServer& operator=(const WebSocketTestServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "ws://host:port" + target, or "wss://..." with TLS.
    std::string url(const std::string& target = "/") const;

    // What a client must trust to accept the test certificate: the test's
    // authority natively; in the test page nothing (its browser is told to
    // trust the certificate's key), so empty.
    static std::string TestAuthorityFile();

    // The next connection accepted (in order of acceptance), or none after the limit.
    std::shared_ptr<Connection> WaitForConnection(std::chrono::milliseconds limit = kHangLimit);
    std::size_t acceptedCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint16_t port_ = 0;
};

}  // namespace engine::testing
