/*
 * Runs one client connection and turns its callbacks into values that can be polled. Connect
 * replaces the client, wires the callbacks from Events to it and waits frame by frame until the
 * attempt is decided; Send, Close and the state queries reach that client through the atomic
 * pointer. Messages pass through a locked queue to Recv, while the last error and the close code
 * are kept apart from it.
 */
#include "game/net/websocket/WebSocket.h"

#include "base/Exceptions.h"
#include "base/Format.h"
#include "engine/log/LogService.h"
#include "engine/routine/Waits.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"
#include "engine/web/WebService.h"
#include "engine/websocket/WebSocketAddress.h"
#include "game/net/websocket/TickCount.h"
#include "game/net/websocket/WebSocketBuffersManager.h"

#include <utility>

namespace DWebSockets {

WebSocket::WebSocket(engine::Engine& engine, std::string url, WebSocketBuffersManager* buffersManager)
    : _engine(engine), mUrl(std::move(url)), mBuffersManager(buffersManager) {
    std::string error;
    if (!engine::WebSocketAddress::Parse(mUrl, error)) throw base::ArgumentException(error, "url");
}

// Once the pointer is cleared, a Send or Close from a listener that is still running finds no
// client and does nothing, while the reset below waits for that listener.
WebSocket::~WebSocket() {
    _client.store(nullptr, std::memory_order_release);
    m_Socket.reset();
}

engine::WebSocketEvents WebSocket::Events() {
    engine::WebSocketEvents events;
    events.message = [this](std::vector<std::uint8_t>&& data, engine::WebSocketMessageKind) {
        // Listeners read the bytes before they are moved into the queue, and outside the lock, so
        // a listener may call Recv without blocking itself; it gets an earlier message or none.
        OnMessageThreaded.Invoke(data);
        const std::lock_guard lock(_lockObject);
        m_Messages.push_back(std::move(data));
    };
    events.close = [this](std::uint16_t code) { _lastDisconnectReasonCode.store(code, std::memory_order_release); };
    events.error = [this](const engine::WebSocketError& error) {
        const std::lock_guard lock(_errorLock);
        m_Error = error.exception.empty() ? error.message : error.message + " / " + error.exception;
    };
    // The client's entries carry one text; its most severe level is a warning here.
    events.log = [this](engine::WebSocketLogLevel level, const std::string& text) {
        const engine::LogType type =
            level == engine::WebSocketLogLevel::Fatal ? engine::LogType::Warning : engine::LogType::Log;
        _engine.log().Write(type, engine::LogOption::NoStacktrace, text);
    };
    return events;
}

engine::Routine WebSocket::Connect(int timeoutSeconds) {
    engine::WebSocketSettings settings;
    settings.url = mUrl;
    settings.subprotocols = {std::string(kSubprotocol)};
    settings.noDelay = true;
    settings.bufferHook = mBuffersManager;
    // The engine's trusted authorities, as for its web requests.
    settings.caFile = _engine.web().settings().caFile;
    _client.store(nullptr, std::memory_order_release);
    m_Socket.reset();
    m_Socket = engine::MakeWebSocketClient(std::move(settings), Events());
    _client.store(m_Socket.get(), std::memory_order_release);

    const engine::ClockService& clock = _engine.clock();
    // Cleared after the old client is gone and before the new one starts, so that a late close of
    // the old connection cannot end this wait and an early close of the new one is not lost.
    _lastDisconnectReasonCode.store(0, std::memory_order_release);
    const std::int32_t start = clock.TickCount();
    m_Socket->ConnectAsync();

    // Widened first, since from 2147484 seconds up the product would not fit in 32 bits.
    const std::int64_t limit = std::int64_t{timeoutSeconds} * 1000;
    for (;;) {
        // Tested before the time limit, so a connection that opened during the last frame counts
        // even if the limit has passed too. The routine returns no verdict; the caller polls for
        // it.
        if (IsConnected() || HasError() || LastDisconnectReasonCode() != 0) co_return;
        if (timeoutSeconds >= 0 && TicksBetween(start, clock.TickCount()) >= limit) {
            _engine.log().Write(engine::LogType::Warning, engine::LogOption::None,
                                base::Format("Connection timed out. Url: {0}", mUrl));
            m_Socket->CloseAsync();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

bool WebSocket::Send(std::vector<std::uint8_t> data) {
    engine::WebSocketClient* const client = Client();
    return client != nullptr && client->SendAsync(std::move(data));
}

std::optional<std::vector<std::uint8_t>> WebSocket::Recv() {
    const std::lock_guard lock(_lockObject);
    if (m_Messages.empty()) return std::nullopt;
    std::vector<std::uint8_t> message = std::move(m_Messages.front());
    m_Messages.pop_front();
    return message;
}

void WebSocket::Close() {
    if (engine::WebSocketClient* const client = Client()) client->CloseAsync();
}

bool WebSocket::StateIs(engine::WebSocketState state) const {
    const engine::WebSocketClient* const client = Client();
    return client != nullptr && client->ReadyState() == state;
}

// No client counts as disconnected, so this is true before the first Connect, when the three
// StateIs queries are false.
bool WebSocket::IsDisconnected() const {
    const engine::WebSocketClient* const client = Client();
    return client == nullptr || client->ReadyState() == engine::WebSocketState::Closed;
}

std::optional<std::string> WebSocket::Error() const {
    const std::lock_guard lock(_errorLock);
    return m_Error;
}

bool WebSocket::HasError() const {
    const std::lock_guard lock(_errorLock);
    return m_Error.has_value();
}

}  // namespace DWebSockets
