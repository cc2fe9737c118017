// The page build's web-socket client. The browser's WebSocket is not wired
// in yet: a valid address fails at once, on the caller's thread (the page
// has no other), with an error that says so and the close code of a
// connection that never opened.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/Exceptions.h"
#include "engine/websocket/WebSocketAddress.h"
#include "engine/websocket/WebSocketClient.h"

namespace engine {

namespace {

class BrowserWebSocketClient final : public WebSocketClient {
public:
    BrowserWebSocketClient(WebSocketSettings settings, WebSocketEvents events)
        : settings_(std::move(settings)), events_(std::move(events)) {}

    void ConnectAsync() override {
        if (connected_) throw base::InvalidOperationException("The web socket has already connected once.");
        std::string error;
        if (!WebSocketAddress::Parse(settings_.url, error)) throw base::ArgumentException(error);
        connected_ = true;
        if (events_.error) events_.error({"Web sockets are not available in the browser build yet.", ""});
        if (events_.close) events_.close(WebSocketCloseCode::Abnormal);
    }

    WebSocketState ReadyState() const override { return WebSocketState::Closed; }
    bool SendAsync(std::vector<std::uint8_t> /*data*/) override { return false; }
    void Close(std::uint16_t /*code*/) override {}
    void CloseAsync(std::uint16_t /*code*/) override {}

    const std::string& url() const override { return settings_.url; }
    std::string protocol() const override { return {}; }

private:
    WebSocketSettings settings_;
    WebSocketEvents events_;
    bool connected_ = false;
};

}  // namespace

std::unique_ptr<WebSocketClient> MakeWebSocketClient(WebSocketSettings settings, WebSocketEvents events) {
    return std::make_unique<BrowserWebSocketClient>(std::move(settings), std::move(events));
}

}  // namespace engine
