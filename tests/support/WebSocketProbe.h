#pragma once
// Records what a web-socket client reports on its own thread (in the page,
// the main thread between the browser's events), for tests to wait on; the
// waits' limits only stop a hang (HangLimit.h):
//
//   engine::testing::WebSocketProbe probe;
//   auto client = engine::MakeWebSocketClient(settings, probe.Events());
//   client->ConnectAsync();
//   ASSERT_TRUE(probe.WaitForOpen(*client));

#include "engine/websocket/WebSocketClient.h"
#include "tests/support/HangLimit.h"
#include "tests/support/RealTimeWait.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine::testing {

class WebSocketProbe {
public:
    struct Message {
        std::vector<std::uint8_t> data;
        WebSocketMessageKind kind;
        const std::uint8_t* array;  // where the array stood when it arrived
    };

    WebSocketEvents Events() {
        WebSocketEvents events;
        events.message = [this](std::vector<std::uint8_t>&& data, WebSocketMessageKind kind) {
            Record([&] {
                const std::uint8_t* const array = data.data();
                messages_.push_back({std::move(data), kind, array});
            });
        };
        events.close = [this](std::uint16_t code) {
            Record([&] {
                closes_.push_back(code);
                closedWithErrorsSeen_ = errors_.size();
            });
        };
        events.error = [this](const WebSocketError& error) { Record([&] { errors_.push_back(error); }); };
        events.log = [this](WebSocketLogLevel, const std::string& text) { Record([&] { logs_.push_back(text); }); };
        return events;
    }

    bool WaitForMessages(std::size_t count, std::chrono::milliseconds limit = kHangLimit) {
        return WaitUntil([&] { return Locked(messages_).size() >= count; }, limit);
    }
    std::optional<std::uint16_t> WaitForClose(std::chrono::milliseconds limit = kHangLimit) {
        if (!WaitUntil([&] { return !Locked(closes_).empty(); }, limit)) return std::nullopt;
        return Locked(closes_).front();
    }
    // Polls the ready state: the client reports opening through it alone.
    static bool WaitForOpen(const WebSocketClient& client, std::chrono::milliseconds limit = kHangLimit) {
        WaitUntil([&] { return client.ReadyState() != WebSocketState::Connecting; }, limit);
        return client.ReadyState() == WebSocketState::Open;
    }

    std::vector<Message> messages() const { return Locked(messages_); }
    std::vector<std::uint16_t> closes() const { return Locked(closes_); }
    std::vector<WebSocketError> errors() const { return Locked(errors_); }
    std::vector<std::string> logs() const { return Locked(logs_); }
    // How many errors had arrived when the (first) close arrived.
    std::size_t errorsBeforeClose() const { return Locked(closedWithErrorsSeen_); }

private:
    template <typename Change>
    void Record(Change change) {
        const std::lock_guard lock(mutex_);
        change();
    }
    template <typename T>
    T Locked(const T& value) const {
        const std::lock_guard lock(mutex_);
        return value;
    }

    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    std::vector<std::uint16_t> closes_;
    std::vector<WebSocketError> errors_;
    std::vector<std::string> logs_;
    std::size_t closedWithErrorsSeen_ = 0;
};

}  // namespace engine::testing
