#pragma once
// The web-socket client (RFC 6455) the program talks to its servers with.
// The desktop build runs it on Boost.Beast with a thread of its own per
// connection; the page build on the browser's WebSocket, whose events come on
// the main thread between frames (its departures are listed at the end).
//
// Contract:
//  - ConnectAsync validates the address first: a malformed address, a bad
//    port or a scheme other than ws and wss throws base::ArgumentException
//    at once and starts nothing. Otherwise it returns at once with the state
//    Connecting; the rest happens on the client's thread.
//  - Every event runs on the client's thread, one at a time: message (binary,
//    or a text frame reported as text), error (a text, and the failure's own
//    text where there is one), close (the code). Every end of a connection
//    gives exactly one close event, after any error: the peer's code, 1005
//    when its close frame had no status, 1006 when the connection ended
//    without a close frame or never opened. The state reads Closed before
//    these two run.
//  - Pings are answered by the client and never reported as messages.
//  - A message longer than `readLimit` ends the connection with close code
//    1009 (and an error).
//  - SendAsync queues one binary message; messages go out in order. It is
//    refused (false) unless the state is Open.
//  - Close and CloseAsync send a close frame and return at once; the end
//    comes as the close event: the peer's code, or 1006 and an error when the
//    peer does not answer within the handshake time-out. Closing while
//    connecting abandons the attempt.
//  - A peer's close code above 4999 (none is defined) ends the connection
//    with 1002 and an error.
//  - The destructor ends the connection abruptly when it is still up. It
//    waits for an event being delivered at that moment, no longer (a name
//    resolution in flight ends on a thread of its own); no event runs after
//    it returns.
//
// In the page the browser decides some of this:
//  - Closing while connecting reads Closed at once, its close event following.
//  - It sends close codes 1000 and 3000-4999 only: another goes out as a
//    close without a status (with a warning in the log).
//  - It fails a connection whose server chose none of the subprotocols
//    offered (natively it opens without one).
//  - It tells a page no more than that a connection failed: a refused
//    connection, a refused upgrade, a subprotocol not offered and a
//    certificate it distrusts all give "Could not connect to host:port";
//    an address it refuses (one the engine's parser took) gives an error of
//    its own; each then closes with 1006.
//  - It has no read limit and no handshake time-out: the client keeps both
//    (a message longer than `readLimit` has been received whole first); the
//    client's own close then goes out without a status.
//  - No-delay and the trusted authorities (`caFile`) are the browser's.
//  - The destructor sends a close without a status rather than dropping
//    the connection.

#include "engine/websocket/ReceiveBufferHook.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class WebSocketState : std::uint8_t { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

enum class WebSocketMessageKind : std::uint8_t { Binary, Text };

// The levels of the client's log output, most detailed first.
enum class WebSocketLogLevel : std::uint8_t { Trace = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Fatal = 5 };

namespace WebSocketCloseCode {
inline constexpr std::uint16_t Normal = 1000;
inline constexpr std::uint16_t ProtocolError = 1002;
inline constexpr std::uint16_t NoStatus = 1005;
inline constexpr std::uint16_t Abnormal = 1006;
inline constexpr std::uint16_t TooBig = 1009;
// The highest code any protocol or application may use.
inline constexpr std::uint16_t HighestDefined = 4999;
}  // namespace WebSocketCloseCode

struct WebSocketError {
    std::string message;
    std::string exception;  // the failure's own text; empty when there is none
};

// How a connection ends whose peer closed with a code above HighestDefined:
// with ProtocolError and this error.
inline WebSocketError UndefinedCloseCodeError(std::uint16_t code) {
    return WebSocketError{"The server closed with the undefined code " + std::to_string(code), {}};
}

struct WebSocketSettings {
    std::string url;
    std::vector<std::string> subprotocols;
    bool noDelay = true;
    std::size_t readLimit = 65535;
    // Opening and closing handshakes each end in failure after this long.
    std::chrono::milliseconds handshakeTimeout{30000};
    // wss: a file of trusted CA certificates (PEM); empty: the system's.
    std::string caFile;
    // May be none: the client then allocates every received array.
    ReceiveBufferHook* bufferHook = nullptr;

    // The subprotocols as one list, `separator` between them.
    std::string JoinedSubprotocols(std::string_view separator) const {
        std::string joined;
        for (const std::string& protocol : subprotocols) {
            if (!joined.empty()) joined += separator;
            joined += protocol;
        }
        return joined;
    }
};

struct WebSocketEvents {
    std::function<void(std::vector<std::uint8_t>&&, WebSocketMessageKind)> message;
    std::function<void(std::uint16_t)> close;
    std::function<void(const WebSocketError&)> error;
    std::function<void(WebSocketLogLevel, const std::string&)> log;
};

class WebSocketClient {
public:
    virtual ~WebSocketClient() = default;

    virtual void ConnectAsync() = 0;
    // Closed before ConnectAsync.
    virtual WebSocketState ReadyState() const = 0;
    virtual bool SendAsync(std::vector<std::uint8_t> data) = 0;
    virtual void Close(std::uint16_t code = WebSocketCloseCode::Normal) = 0;
    virtual void CloseAsync(std::uint16_t code = WebSocketCloseCode::Normal) = 0;

    virtual const std::string& url() const = 0;
    // The subprotocol the server chose; empty until open or when it chose none.
    virtual std::string protocol() const = 0;
};

// The client of this build.
std::unique_ptr<WebSocketClient> MakeWebSocketClient(WebSocketSettings settings, WebSocketEvents events);

}  // namespace engine
