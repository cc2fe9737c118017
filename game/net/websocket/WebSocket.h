#pragma once
// The program's web socket: a thin layer over the engine's WebSocketClient
// (which does the transport on a thread of its own) that turns the client's
// events into state the game polls: the received messages, taken one at a
// time, the last error text and the code of the last close. The connection
// opens from a routine the caller steps once a frame, with an optional time
// limit counted on the engine's millisecond tick count.
//
//   WebSocket socket(engine, "wss://host:9091", &buffers);
//   co_await socket.Connect(30);
//   if (socket.IsConnected()) socket.Send(frame);
//   while (auto message = socket.Recv()) ...
//
// The client gives a close code on every end (1005 without a status, 1006
// when the connection ended without a close frame or never opened), always
// after the error of that end: a caller that sees the code sees the error.
// A close never blocks; the end arrives as the close code. Errors and closes
// are never thrown: they are polled.
//
// Threads: Connect and the destructor on the owner's thread; Send, Recv,
// Close and the polled values from any thread (a listener may close the
// socket). OnMessageThreaded listeners run on the client's thread, before the
// message is queued; the destructor waits for a listener that is running and
// none runs after it.

#include "engine/log/LockedEvent.h"
#include "engine/routine/Routine.h"
#include "engine/websocket/WebSocketClient.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace DWebSockets {

class WebSocketBuffersManager;

class WebSocket {
public:
    // The one subprotocol offered.
    static constexpr std::string_view kSubprotocol = "GpBinaryV16";

    // `url` is checked at once: a scheme other than "ws" and "wss" throws
    // base::ArgumentException "Unsupported protocol: " + scheme, and so does a
    // malformed address (with the parser's reason). The buffer manager, when
    // given, must outlive the socket.
    WebSocket(engine::Engine& engine, std::string url, WebSocketBuffersManager* buffersManager = nullptr);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Opens the connection; ends once it is open, has failed or was closed, or
    // after `timeoutSeconds` (-1: no limit of its own; the client's handshake
    // time-out still ends an opening that never completes).
    engine::Routine Connect(int timeoutSeconds);
    // Hands one binary message to the client to send; false when the socket is not open.
    bool Send(std::vector<std::uint8_t> data);
    // The oldest received message, or none.
    std::optional<std::vector<std::uint8_t>> Recv();
    // Starts closing and returns at once.
    void Close();

    bool IsConnected() const { return StateIs(engine::WebSocketState::Open); }
    bool IsConnecting() const { return StateIs(engine::WebSocketState::Connecting); }
    bool IsDisconnecting() const { return StateIs(engine::WebSocketState::Closing); }
    bool IsDisconnected() const;

    // The text of the last error ("message / exception" when the failure has
    // a text of its own), or none.
    std::optional<std::string> Error() const;
    // The code of the last close; 0 until one arrives, and again from a new Connect.
    std::uint16_t LastDisconnectReasonCode() const { return _lastDisconnectReasonCode.load(std::memory_order_acquire); }
    const std::string& ServerAddress() const { return mUrl; }

    // Every received message, on the client's thread.
    engine::LockedEvent<const std::vector<std::uint8_t>&> OnMessageThreaded;

private:
    bool StateIs(engine::WebSocketState state) const;
    bool HasError() const;
    engine::WebSocketEvents Events();
    engine::WebSocketClient* Client() const { return _client.load(std::memory_order_acquire); }

    engine::Engine& _engine;
    const std::string mUrl;
    WebSocketBuffersManager* const mBuffersManager;

    mutable std::mutex _lockObject;
    std::deque<std::vector<std::uint8_t>> m_Messages;
    mutable std::mutex _errorLock;
    std::optional<std::string> m_Error;
    std::atomic<std::uint16_t> _lastDisconnectReasonCode{0};

    // Last: the client goes first, so no event reaches the members above once they go.
    std::unique_ptr<engine::WebSocketClient> m_Socket;
    // The client as other threads (a listener closing the socket among them) reach it: it is
    // taken away before the client goes, whose destructor waits for an event under way.
    std::atomic<engine::WebSocketClient*> _client{nullptr};
};

}  // namespace DWebSockets
