// The page build's web-socket client on the browser's WebSocket (emscripten's
// websocket API). The browser's events arrive on the main thread between
// frames; each finds its client by id in a table, so an event that comes
// after its client is gone finds nothing. What the client starts itself (the
// end of an abandoned or failed attempt, the time-outs) arrives the same way,
// from a timer.
//
// Where the browser decides instead of us (WebSocketClient.h lists them):
// no-delay and the trusted certificates are its own; it has no read limit
// and no handshake time-out, so the client keeps both; it can send close
// codes 1000 and 3000-4999 only, so another code goes out as a close without
// a status; and it tells a page little of why a connection failed.

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/websocket.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/Exceptions.h"
#include "engine/websocket/WebSocketAddress.h"
#include "engine/websocket/WebSocketClient.h"

extern "C" {
EMSCRIPTEN_WEBSOCKET_T vornak_websocket_new(EmscriptenWebSocketCreateAttributes* attributes);
void vornak_websocket_forget(EMSCRIPTEN_WEBSOCKET_T socket);
}

namespace engine {

namespace {

constexpr unsigned short kBrowserConnecting = 0;
constexpr unsigned short kBrowserOpen = 1;

bool BrowserCanSend(std::uint16_t code) { return code == WebSocketCloseCode::Normal || (code >= 3000 && code <= 4999); }

void* AsUserData(std::uint64_t id) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }

class BrowserWebSocketClient;

// Every client of the page by id: the browser's events and the timers look theirs up here.
std::map<std::uint64_t, BrowserWebSocketClient*>& Live() {
    static std::map<std::uint64_t, BrowserWebSocketClient*> live;
    return live;
}

BrowserWebSocketClient* Find(void* userData) {
    const auto found = Live().find(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(userData)));
    return found == Live().end() ? nullptr : found->second;
}

std::uint64_t NextId() {
    static std::uint64_t next = 1;
    return next++;
}

class BrowserWebSocketClient final : public WebSocketClient {
public:
    BrowserWebSocketClient(WebSocketSettings settings, WebSocketEvents events)
        : settings_(std::move(settings)), events_(std::move(events)), id_(NextId()) {
        Live().emplace(id_, this);
    }

    ~BrowserWebSocketClient() override {
        Live().erase(id_);
        StopTimer();
        DropSocket();
    }

    BrowserWebSocketClient(const BrowserWebSocketClient&) = delete;
    BrowserWebSocketClient& operator=(const BrowserWebSocketClient&) = delete;

    void ConnectAsync() override {
        if (connected_) throw base::InvalidOperationException("The web socket has already connected once.");
        std::string error;
        std::optional<WebSocketAddress> address = WebSocketAddress::Parse(settings_.url, error);
        if (!address) throw base::ArgumentException(error);
        address_ = std::move(*address);
        connected_ = true;
        state_ = WebSocketState::Connecting;

        if (emscripten_websocket_is_supported() == 0) {
            return Fail("Web sockets are not available without a browser", true);
        }
        // The API splits the list at its commas.
        const std::string protocols = settings_.JoinedSubprotocols(",");
        EmscriptenWebSocketCreateAttributes attributes;
        emscripten_websocket_init_create_attributes(&attributes);
        attributes.url = settings_.url.c_str();
        attributes.protocols = protocols.empty() ? nullptr : protocols.c_str();
        attributes.createOnMainThread = EM_TRUE;
        const EMSCRIPTEN_WEBSOCKET_T socket = vornak_websocket_new(&attributes);
        if (socket <= 0) {
            return Fail("The browser refused to open a web socket to " + address_.hostAndPort() +
                            " (the address or a subprotocol)",
                        true);
        }
        socket_ = socket;
        emscripten_websocket_set_onopen_callback(socket_, AsUserData(id_), &OnOpen);
        emscripten_websocket_set_onmessage_callback(socket_, AsUserData(id_), &OnMessage);
        emscripten_websocket_set_onerror_callback(socket_, AsUserData(id_), &OnError);
        emscripten_websocket_set_onclose_callback(socket_, AsUserData(id_), &OnClose);
        StartTimer(settings_.handshakeTimeout.count());
    }

    WebSocketState ReadyState() const override { return state_; }

    bool SendAsync(std::vector<std::uint8_t> data) override {
        if (state_ != WebSocketState::Open) return false;
        return emscripten_websocket_send_binary(socket_, data.data(), static_cast<std::uint32_t>(data.size())) ==
               EMSCRIPTEN_RESULT_SUCCESS;
    }

    void Close(std::uint16_t code) override { CloseAsync(code); }

    void CloseAsync(std::uint16_t code) override {
        if (!connected_ || ended_ || state_ == WebSocketState::Closing) return;
        if (state_ == WebSocketState::Connecting) {
            Log(WebSocketLogLevel::Info, "Connecting abandoned. Url: " + settings_.url);
            return End(WebSocketCloseCode::Abnormal, std::nullopt, true);
        }
        state_ = WebSocketState::Closing;
        if (BrowserCanSend(code)) {
            emscripten_websocket_close(socket_, code, nullptr);
        } else {
            Log(WebSocketLogLevel::Warning,
                "The browser cannot send the close code " + std::to_string(code) + "; the close goes without a status");
            emscripten_websocket_close(socket_, 0, nullptr);
        }
        StartTimer(settings_.handshakeTimeout.count());
    }

    const std::string& url() const override { return settings_.url; }
    std::string protocol() const override { return protocol_; }

private:
    static EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* userData) {
        BrowserWebSocketClient* const client = Find(userData);
        if (client != nullptr) client->Opened();
        return EM_TRUE;
    }

    static EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* event, void* userData) {
        BrowserWebSocketClient* const client = Find(userData);
        if (client != nullptr) client->Received(*event);
        return EM_TRUE;
    }

    static EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void* userData) {
        // The browser says nothing more; its close event follows.
        BrowserWebSocketClient* const client = Find(userData);
        if (client != nullptr) client->browserError_ = true;
        return EM_TRUE;
    }

    static EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* event, void* userData) {
        BrowserWebSocketClient* const client = Find(userData);
        if (client != nullptr) client->Closed(event->code);
        return EM_TRUE;
    }

    static void OnTimer(void* userData) {
        BrowserWebSocketClient* const client = Find(userData);
        if (client != nullptr) client->TimerRan();
    }

    void Opened() {
        if (ended_) return;
        int length = 0;
        if (emscripten_websocket_get_protocol_length(socket_, &length) == EMSCRIPTEN_RESULT_SUCCESS && length > 1) {
            std::string chosen(static_cast<std::size_t>(length), '\0');
            emscripten_websocket_get_protocol(socket_, chosen.data(), length);
            chosen.resize(std::strlen(chosen.c_str()));
            protocol_ = std::move(chosen);
        }
        StopTimer();
        opened_ = true;
        state_ = WebSocketState::Open;
        Log(WebSocketLogLevel::Info, "Connected. Url: " + settings_.url);
    }

    void Received(const EmscriptenWebSocketMessageEvent& event) {
        if (ended_) return;
        // The API ends a text message with a zero of its own.
        const std::size_t size = event.isText && event.numBytes > 0 ? event.numBytes - 1 : event.numBytes;
        if (size > settings_.readLimit) {
            return End(WebSocketCloseCode::TooBig,
                       WebSocketError{
                           "A received message is longer than " + std::to_string(settings_.readLimit) + " bytes", ""},
                       false);
        }
        std::vector<std::uint8_t> array = ArrayForMessage(settings_.bufferHook, size);
        if (size > 0) std::memcpy(array.data(), event.data, size);
        const WebSocketMessageKind kind = event.isText ? WebSocketMessageKind::Text : WebSocketMessageKind::Binary;
        if (events_.message) {
            events_.message(std::move(array), kind);
        } else if (settings_.bufferHook != nullptr) {
            settings_.bufferHook->ReleaseBuffer(std::move(array));
        }
    }

    void Closed(std::uint16_t code) {
        if (ended_) return;
        std::optional<WebSocketError> error;
        if (browserError_ || code == WebSocketCloseCode::Abnormal) {
            error = WebSocketError{opened_ ? "Connection lost" : "Could not connect to " + address_.hostAndPort(), ""};
        } else if (code > WebSocketCloseCode::HighestDefined) {
            return End(WebSocketCloseCode::ProtocolError, UndefinedCloseCodeError(code), false);
        }
        End(code, std::move(error), false);
    }

    void TimerRan() {
        timer_ = 0;
        if (ended_) return;
        if (state_ == WebSocketState::Connecting) {
            End(WebSocketCloseCode::Abnormal, WebSocketError{"Web-socket handshake timed out", ""}, false);
        } else if (state_ == WebSocketState::Closing) {
            End(WebSocketCloseCode::Abnormal, WebSocketError{"Closing handshake timed out", ""}, false);
        }
    }

    void Fail(std::string message, bool later) {
        End(WebSocketCloseCode::Abnormal, WebSocketError{std::move(message), ""}, later);
    }

    // The connection's one end: the state reads Closed at once; its error
    // (if any) and close event run now or, when `later`, from a timer.
    void End(std::uint16_t code, std::optional<WebSocketError> error, bool later) {
        if (ended_) return;
        ended_ = true;
        state_ = WebSocketState::Closed;
        StopTimer();
        DropSocket();
        endCode_ = code;
        endError_ = std::move(error);
        if (later) {
            emscripten_set_timeout(&OnEndLater, 0, AsUserData(id_));
        } else {
            Report();
        }
    }

    static void OnEndLater(void* userData) {
        BrowserWebSocketClient* const client = Find(userData);
        if (client != nullptr) client->Report();
    }

    void Report() {
        if (reported_) return;
        reported_ = true;
        if (endError_) {
            Log(WebSocketLogLevel::Error, endError_->message);
            if (events_.error) events_.error(*endError_);
        }
        if (events_.close) events_.close(endCode_);
    }

    // Closes the browser's socket if it is still up and lets it go: none of its events reach the client after.
    void DropSocket() {
        if (socket_ <= 0) return;
        unsigned short browserState = 3;
        emscripten_websocket_get_ready_state(socket_, &browserState);
        if (browserState == kBrowserConnecting || browserState == kBrowserOpen)
            emscripten_websocket_close(socket_, 0, nullptr);
        emscripten_websocket_delete(socket_);
        vornak_websocket_forget(socket_);
        socket_ = 0;
    }

    // One time-out at a time: the opening handshake's, then the closing one's.
    void StartTimer(double milliseconds) {
        StopTimer();
        timer_ = emscripten_set_timeout(&OnTimer, milliseconds, AsUserData(id_));
    }
    void StopTimer() {
        if (timer_ != 0) emscripten_clear_timeout(timer_);
        timer_ = 0;
    }

    void Log(WebSocketLogLevel level, const std::string& text) {
        if (events_.log) events_.log(level, text);
    }

    const WebSocketSettings settings_;
    const WebSocketEvents events_;
    const std::uint64_t id_;
    WebSocketAddress address_;
    EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
    long timer_ = 0;
    WebSocketState state_ = WebSocketState::Closed;
    std::string protocol_;
    bool connected_ = false;
    bool opened_ = false;
    bool browserError_ = false;
    bool ended_ = false;
    bool reported_ = false;
    std::uint16_t endCode_ = WebSocketCloseCode::Abnormal;
    std::optional<WebSocketError> endError_;
};

}  // namespace

std::unique_ptr<WebSocketClient> MakeWebSocketClient(WebSocketSettings settings, WebSocketEvents events) {
    return std::make_unique<BrowserWebSocketClient>(std::move(settings), std::move(events));
}

}  // namespace engine
