#pragma once
// A game server on loopback for the network client's tests, on the test's
// simulated clock. One WebSocketTestServer carries the bytes; everything
// else is simulated: the one-way delay and its jitter, the server's clock
// (the hand-driven clock plus a settable offset), and when each frame is due.
//
// It decodes what the client sends with the protocol's serializer (aggregated
// frames too) and records it; answers pings and the timestamp fetch; sends
// 254 when a connection opens and 253 for valid connection data (keys 1, 5,
// 3, 6 in that order, then 4 only when given); sends scripted frames at a
// server time; closes with a code, without a status, drops the TCP
// connection or stalls.
//
// Frame(dt) is the whole frame: the clock moves by dt; then, until nothing
// more happens, the client's receive loops on their own threads run up to the
// new time (SimulatedLoopPacing), every frame the client sent is received
// here, and every frame due by now is sent and has arrived in the client's
// socket; then the engine runs its frame. So runs repeat exactly.
//
//   LoopbackGameServer server(h, {.oneWayDelayMs = 40});
//   server.Watch(peer);  peer.Connect(server.url());
//   server.Frames(120);
//
// Header-only: its frames come from the protocol layer, which the support
// library does not link.

#include "game/net/peer/DWSClientPeer.h"
#include "game/net/peer/ReceiveLoopPacer.h"
#include "protocol/net/InHouseTypeRegister.h"
#include "protocol/net/OperationCodes.h"
#include "protocol/serialization/Caching/SingleBufferPool.h"
#include "protocol/serialization/MessageSerializer.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/WebSocketTestServer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::testing {

// Receive loops on their threads, paced by the hand-driven clock: a wait ends
// once the clock has reached its end. Settle wakes them and returns once each
// waits for a later moment or has ended.
class SimulatedLoopPacing {
public:
    explicit SimulatedLoopPacing(ManualClockSource& clock) : clock_(clock) {}

    DWebSockets::ReceiveLoopPacerFactory Factory() {
        return [this] {
            auto state = std::make_shared<State>();
            {
                const std::lock_guard lock(mutex_);
                states_.push_back(state);
            }
            return std::make_unique<Pacer>(*this, std::move(state));
        };
    }

    bool Settle(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        changed_.notify_all();
        return changed_.wait_for(lock, limit, [&] {
            const std::int64_t now = Now();
            return std::all_of(states_.begin(), states_.end(), [now](const auto& state) {
                return state->ended || (state->waiting && (state->stopped || state->deadline > now));
            });
        });
    }
    // Loops started and not ended.
    std::size_t running() const {
        const std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(
            std::count_if(states_.begin(), states_.end(), [](const auto& state) { return !state->ended; }));
    }

private:
    struct State {
        bool waiting = false;
        bool stopped = false;
        bool ended = false;
        std::int64_t deadline = 0;
    };
    class Pacer final : public DWebSockets::ReceiveLoopPacer {
    public:
        Pacer(SimulatedLoopPacing& owner, std::shared_ptr<State> state) : owner_(owner), state_(std::move(state)) {}
        bool Wait(std::int32_t milliseconds) override {
            std::unique_lock lock(owner_.mutex_);
            state_->deadline = owner_.Now() + milliseconds;
            const auto due = [&] { return state_->stopped || owner_.Now() >= state_->deadline; };
            if (due()) return !state_->stopped;  // a step already due runs on without a hand-shake
            state_->waiting = true;
            owner_.changed_.notify_all();
            owner_.changed_.wait(lock, due);
            state_->waiting = false;
            return !state_->stopped;
        }
        void Stop() override {
            Change([&] { state_->stopped = true; });
        }
        void LoopEnded() override {
            Change([&] { state_->ended = true; });
        }

    private:
        template <class F>
        void Change(F change) {
            {
                const std::lock_guard lock(owner_.mutex_);
                change();
            }
            owner_.changed_.notify_all();
        }
        SimulatedLoopPacing& owner_;
        std::shared_ptr<State> state_;
    };

    std::int64_t Now() const { return clock_.MonotonicNanoseconds() / 1'000'000; }

    ManualClockSource& clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<State>> states_;
};

class LoopbackGameServer {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Serializer = DWebSockets::Serialization::MessageSerializer;
    using MessageType = Serializer::MessageType;
    using ParameterTable = DWebSockets::Serialization::ParameterTable;
    using TypedValue = DWebSockets::Serialization::TypedValue;

    struct Options {
        std::int32_t oneWayDelayMs = 0;
        // Each message's delay varies by up to this much either way; the order is kept.
        std::int32_t jitterMs = 0;
        std::uint32_t seed = 1;
        // Server clock minus the hand-driven clock's milliseconds.
        std::int32_t serverClockOffsetMs = 0;
        bool answerPings = true;
        bool answerFetch = true;
        bool confirmConnection = true;  // 254 on open
        bool authenticate = true;       // 253 on valid connection data
    };
    struct Message {
        MessageType type = MessageType::operationType;
        std::uint8_t code = 0;
        ParameterTable parameters;
    };
    // One received frame as decoded (none when it could not be read).
    struct Received {
        std::size_t connection = 0;
        std::int64_t serverTime = 0;
        std::size_t bytes = 0;
        bool aggregated = false;
        std::optional<std::vector<Message>> messages;
    };

    LoopbackGameServer(HeadlessEngine& h, Options options)
        : h_(h),
          options_(options),
          pacing_(h.clock()),
          random_(options.seed),
          pool_(70000),
          serializer_(typeRegister_, pool_) {
        Vornak::Common::Protocol::Types::InHouseTypeRegister::RegisterGameTypes(typeRegister_);
        WebSocketTestServer::Options server;
        server.protocols = {"GpBinaryV16"};
        server.onMessage = [this](WebSocketTestServer::Connection& connection,
                                  const WebSocketTestServer::Message& message) { OnMessage(connection, message); };
        server_ = std::make_unique<WebSocketTestServer>(std::move(server));
    }
    explicit LoopbackGameServer(HeadlessEngine& h) : LoopbackGameServer(h, Options()) {}
    ~LoopbackGameServer() {
        std::vector<ConnectionState> connections;
        {
            const std::lock_guard lock(mutex_);
            connections.swap(connections_);
        }
        connections.clear();  // the server's connections go before the server
        server_.reset();
    }
    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    std::string url() const { return "ws://127.0.0.1:" + std::to_string(server_->port()); }
    std::uint16_t port() const { return server_->port(); }
    SimulatedLoopPacing& pacing() { return pacing_; }
    void SetOptions(Options options) {
        const std::lock_guard lock(mutex_);
        options_ = options;
    }

    // The peer whose traffic the frames wait for (counted from now on).
    void Watch(DWebSockets::DWSClientPeer& peer) {
        const std::lock_guard lock(mutex_);
        peer_ = &peer;
        sentBase_ = peer.traffic().framesSent.load();
        arrivedBase_ = peer.traffic().framesArrived.load();
        receivedBase_ = receivedTotal_;
        deliveredBase_ = deliveredTotal_;
    }

    // Before the watched peer goes.
    void Unwatch() {
        const std::lock_guard lock(mutex_);
        peer_ = nullptr;
    }

    std::int64_t ClockMs() const { return h_.clock().MonotonicNanoseconds() / 1'000'000; }
    std::int32_t ServerTime() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(ClockMs()) +
                                         static_cast<std::uint32_t>(options_.serverClockOffsetMs));
    }

    // The frame builders: one message bare, several aggregated.
    Bytes Build(const std::vector<Message>& messages) const {
        std::vector<Serializer::SerializationRequestData> requests;
        for (const Message& message : messages) {
            auto request = std::make_shared<DWebSockets::Serialization::OperationRequest>();
            request->OperationCode = message.code;
            request->Parameters = std::make_shared<ParameterTable>(message.parameters);
            requests.push_back({message.type, request, {}});
        }
        const std::lock_guard lock(serializerMutex_);
        return serializer_.Serialize(requests);
    }
    static Message Operation(std::uint8_t code, ParameterTable parameters = {}) {
        return {MessageType::operationType, code, std::move(parameters)};
    }
    static Message Event(std::uint8_t code, ParameterTable parameters = {}) {
        return {MessageType::eventType, code, std::move(parameters)};
    }
    static Message PingEcho(std::uint8_t id) { return {MessageType::pingType, 0, ParameterTable{{0, id}}}; }
    static Message TimestampReply(std::int32_t serverTime) {
        return {MessageType::timestampFetchType, 0, ParameterTable{{0, serverTime}}};
    }

    // Sends to the current connection once the server clock reaches serverTime, after the delay.
    void SendAt(std::int32_t serverTime, Bytes frame, bool text = false) {
        const std::lock_guard lock(mutex_);
        const std::int64_t at = ClockMs() + static_cast<std::int32_t>(static_cast<std::uint32_t>(serverTime) -
                                                                      static_cast<std::uint32_t>(ServerTimeLocked()));
        ScheduleLocked(current_, at, std::move(frame), text);
    }
    void SendNow(Bytes frame, bool text = false) { SendAt(ServerTime(), std::move(frame), text); }

    // Ends the current connection now, as the server.
    void Close(std::uint16_t code) {
        End([code](WebSocketTestServer::Connection& c) { c.Close(code); });
    }
    void CloseWithoutStatus() {
        End([](WebSocketTestServer::Connection& c) { c.CloseWithoutStatus(); });
    }
    void Drop() {
        End([](WebSocketTestServer::Connection& c) { c.Drop(); });
    }
    void Stall() {
        const std::lock_guard lock(mutex_);
        if (current_ < connections_.size()) {
            connections_[current_].stalled = true;
            connections_[current_].socket->Stall();
        }
    }

    std::vector<Received> received() const {
        const std::lock_guard lock(mutex_);
        return received_;
    }
    // The decoded messages of every readable frame, in order, optionally of one type.
    std::vector<Message> receivedMessages(std::optional<MessageType> type = std::nullopt) const {
        std::vector<Message> all;
        for (const Received& frame : received()) {
            if (!frame.messages) continue;
            for (const Message& message : *frame.messages) {
                if (!type || message.type == *type) all.push_back(message);
            }
        }
        return all;
    }
    std::size_t connections() const {
        const std::lock_guard lock(mutex_);
        return connections_.size();
    }
    // Pending frames not yet due.
    std::size_t pending() const {
        const std::lock_guard lock(mutex_);
        return outgoing_.size();
    }

    // One frame of the whole system; false when a wait ran out (something hung).
    bool Frame(float dt = HeadlessDriver::kDefaultFrameTime) {
        const bool settled = Prepare(dt);
        h_.engine().RunFrame(dt);
        return settled;
    }
    // A frame up to the engine's own: the clock moves, the other threads settle.
    bool Prepare(float dt = HeadlessDriver::kDefaultFrameTime) {
        h_.clock().AdvanceSeconds(dt);
        return Settle();
    }
    bool Frames(int count, float dt = HeadlessDriver::kDefaultFrameTime) {
        bool all = true;
        for (int i = 0; i < count; ++i) all = Frame(dt) && all;
        return all;
    }
    // Frames until `done`, at most `limit` of them.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

private:
    struct ConnectionState {
        std::shared_ptr<WebSocketTestServer::Connection> socket;
        bool confirmed = false;
        bool ended = false;
        bool stalled = false;
        std::int64_t lastDue = 0;
    };
    struct Outgoing {
        std::int64_t due;
        std::uint64_t order;
        std::size_t connection;
        Bytes frame;
        bool text;
    };

    std::int32_t ServerTimeLocked() const { return ServerTime(); }

    // Real-time waits for what the other threads do; simulated time stands still meanwhile.
    bool Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool ok = true;
        for (int round = 0; round < 100; ++round) {
            ok = pacing_.Settle() && ok;
            AcceptNew();
            ok = WaitUntil(deadline, [&] { return ClientFramesReceived() && !PeerOpening() && !PeerClosing(); }) && ok;
            ok = WaitUntil(deadline, [&] { return OpenSeen(); }) && ok;
            TakeInbox();
            const std::size_t delivered = DeliverDue();
            ok = WaitUntil(deadline, [&] { return ServerFramesArrived(); }) && ok;
            if (delivered == 0 && ClientFramesReceived()) break;
        }
        return ok;
    }

    template <class Done>
    bool WaitUntil(std::chrono::steady_clock::time_point deadline, Done done) {
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return true;
    }

    bool PeerOpening() {
        const std::lock_guard lock(mutex_);
        return peer_ != nullptr && peer_->IsConnecting();
    }
    // A client that reads its socket open has a connection here whose open was seen: the server's thread may
    // mark the open after the client has read the handshake's answer.
    bool OpenSeen() {
        AcceptNew();
        const std::lock_guard lock(mutex_);
        if (peer_ == nullptr || !peer_->IsConnected()) return true;
        return std::any_of(connections_.begin(), connections_.end(),
                           [](const ConnectionState& c) { return c.confirmed && !c.ended; });
    }
    // The client's close handshake runs on its socket's thread in real time; a stalled server never answers it.
    bool PeerClosing() {
        const std::lock_guard lock(mutex_);
        if (peer_ == nullptr) return false;
        for (const ConnectionState& c : connections_) {
            if (c.stalled) return false;
        }
        return !peer_->IsConnected() && !peer_->IsConnecting() && !peer_->IsDisconnected();
    }
    bool AllEnded() const {
        return std::all_of(connections_.begin(), connections_.end(),
                           [](const ConnectionState& c) { return c.ended || c.stalled; });
    }
    // Every frame the client sent has been received (or its connection ended).
    bool ClientFramesReceived() {
        const std::lock_guard lock(mutex_);
        RefreshEnded();
        if (peer_ == nullptr) return true;
        const std::uint64_t sent = peer_->traffic().framesSent.load() - sentBase_;
        return receivedTotal_ - receivedBase_ >= sent || AllEnded();
    }
    bool ServerFramesArrived() {
        const std::lock_guard lock(mutex_);
        RefreshEnded();
        if (peer_ == nullptr) return true;
        const std::uint64_t arrived = peer_->traffic().framesArrived.load() - arrivedBase_;
        return arrived >= deliveredTotal_ - deliveredBase_ || AllEnded() || !peer_->IsConnected();
    }
    void RefreshEnded() {
        for (ConnectionState& c : connections_) {
            if (!c.ended && c.socket->WaitForEnd(std::chrono::milliseconds(0))) c.ended = true;
        }
    }

    void AcceptNew() {
        while (auto socket = server_->WaitForConnection(std::chrono::milliseconds(0))) {
            const std::lock_guard lock(mutex_);
            connections_.push_back({socket});
            current_ = connections_.size() - 1;
        }
        const std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < connections_.size(); ++i) {
            ConnectionState& c = connections_[i];
            if (c.confirmed || !c.socket->WaitForOpen(std::chrono::milliseconds(0))) continue;
            c.confirmed = true;
            if (options_.confirmConnection) {
                ScheduleLocked(i, ClockMs() + Delay(), BuildLocked({Operation(254)}), false);
            }
        }
    }

    std::size_t DeliverDue() {
        std::vector<Outgoing> due;
        {
            const std::lock_guard lock(mutex_);
            const std::int64_t now = ClockMs();
            std::stable_sort(outgoing_.begin(), outgoing_.end(), [](const Outgoing& a, const Outgoing& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            auto end =
                std::find_if(outgoing_.begin(), outgoing_.end(), [now](const Outgoing& o) { return o.due > now; });
            due.assign(std::make_move_iterator(outgoing_.begin()), std::make_move_iterator(end));
            outgoing_.erase(outgoing_.begin(), end);
        }
        std::size_t sent = 0;
        for (Outgoing& o : due) {
            std::shared_ptr<WebSocketTestServer::Connection> socket;
            {
                const std::lock_guard lock(mutex_);
                const ConnectionState& c = connections_[o.connection];
                if (c.ended || c.stalled) continue;
                socket = c.socket;
                ++deliveredTotal_;
            }
            if (o.text) {
                socket->SendText(std::string(o.frame.begin(), o.frame.end()));
            } else {
                socket->SendBinary(std::move(o.frame));
            }
            ++sent;
        }
        return sent;
    }

    template <class F>
    void End(F end) {
        std::shared_ptr<WebSocketTestServer::Connection> socket;
        {
            const std::lock_guard lock(mutex_);
            if (current_ >= connections_.size()) return;
            socket = connections_[current_].socket;
        }
        end(*socket);
        socket->WaitForEnd();
        {
            const std::lock_guard lock(mutex_);
            connections_[current_].ended = true;
        }
        // The client sees the end before the next frame runs.
        WaitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10), [&] {
            const std::lock_guard lock(mutex_);
            return peer_ == nullptr || !peer_->IsConnected();
        });
    }

    std::int32_t Delay() {
        if (options_.jitterMs == 0) return options_.oneWayDelayMs;
        std::uniform_int_distribution<std::int32_t> jitter(-options_.jitterMs, options_.jitterMs);
        return std::max(0, options_.oneWayDelayMs + jitter(random_));
    }
    void ScheduleLocked(std::size_t connection, std::int64_t at, Bytes frame, bool text) {
        if (connection >= connections_.size()) return;
        ConnectionState& c = connections_[connection];
        at = std::max(at, c.lastDue);  // the connection keeps its order
        c.lastDue = at;
        outgoing_.push_back({at, nextOrder_++, connection, std::move(frame), text});
    }
    Bytes BuildLocked(const std::vector<Message>& messages) const { return Build(messages); }

    // On the server's thread: only counted here. The frame is stamped and answered by the next Settle, on the
    // test's thread, so its time does not depend on whether the server's thread ran before the clock moved.
    void OnMessage(WebSocketTestServer::Connection& socket, const WebSocketTestServer::Message& message) {
        const std::lock_guard lock(mutex_);
        std::size_t index = connections_.size();
        for (std::size_t i = 0; i < connections_.size(); ++i) {
            if (connections_[i].socket.get() == &socket) index = i;
        }
        inbox_.push_back({index, message});
        ++receivedTotal_;
    }

    void TakeInbox() {
        const std::lock_guard lock(mutex_);
        for (const auto& [index, message] : inbox_) {
            Received frame;
            frame.connection = index;
            frame.serverTime = ServerTimeLocked();
            frame.bytes = message.data.size();
            frame.aggregated = !message.data.empty() && message.data[0] == 4;
            try {
                std::vector<Message> messages;
                for (const auto& data : [&] {
                         const std::lock_guard serializerLock(serializerMutex_);
                         return serializer_.Deserialize(message.data);
                     }()) {
                    messages.push_back({data.messageType, data.opRequest->OperationCode, *data.opRequest->Parameters});
                }
                frame.messages = std::move(messages);
            } catch (...) {
            }
            if (frame.messages && index < connections_.size()) {
                try {
                    Answer(index, *frame.messages);
                } catch (...) {  // a request it cannot answer goes unanswered
                }
            }
            received_.push_back(std::move(frame));
        }
        inbox_.clear();
    }

    // Replies travel both ways: the request's delay, then the reply's.
    void Answer(std::size_t connection, const std::vector<Message>& messages) {
        const std::int32_t toServer = Delay();
        for (const Message& m : messages) {
            const std::int64_t at = ClockMs() + toServer + Delay();
            const std::int32_t serverNow = static_cast<std::int32_t>(static_cast<std::uint32_t>(ServerTimeLocked()) +
                                                                     static_cast<std::uint32_t>(toServer));
            if (m.type == MessageType::pingType && options_.answerPings && m.parameters.ContainsKey(0)) {
                ScheduleLocked(connection, at, BuildLocked({PingEcho(m.parameters.At(0).Get<std::uint8_t>())}), false);
            } else if (m.type == MessageType::timestampFetchType && options_.answerFetch) {
                ScheduleLocked(connection, at, BuildLocked({TimestampReply(serverNow)}), false);
            } else if (m.type == MessageType::operationType &&
                       m.code == static_cast<std::uint8_t>(Vornak::Common::Codes::OperationCodes::activeConnection) &&
                       options_.authenticate && ValidConnectionData(m.parameters)) {
                ScheduleLocked(connection, at, BuildLocked({Operation(253)}), false);
            }
        }
    }

public:
    // Keys 1, 5, 3, 6 in that order, then 4 only when an admin identifier is given.
    static bool ValidConnectionData(const ParameterTable& parameters) {
        std::vector<std::uint8_t> keys;
        for (const auto& entry : parameters) keys.push_back(entry.key);
        const std::vector<std::uint8_t> plain = {1, 5, 3, 6};
        const std::vector<std::uint8_t> admin = {1, 5, 3, 6, 4};
        return keys == plain || keys == admin;
    }

private:
    HeadlessEngine& h_;
    Options options_;
    SimulatedLoopPacing pacing_;
    std::mt19937 random_;
    DWebSockets::Serialization::SerializationTypeRegister typeRegister_;
    DWebSockets::Serialization::Caching::SingleBufferPool pool_;
    const Serializer serializer_;
    mutable std::mutex serializerMutex_;

    mutable std::mutex mutex_;
    DWebSockets::DWSClientPeer* peer_ = nullptr;
    std::uint64_t sentBase_ = 0;
    std::uint64_t arrivedBase_ = 0;
    std::uint64_t receivedBase_ = 0;
    std::uint64_t deliveredBase_ = 0;
    std::uint64_t receivedTotal_ = 0;
    // Received, not yet stamped and answered (TakeInbox).
    std::vector<std::pair<std::size_t, WebSocketTestServer::Message>> inbox_;
    std::uint64_t deliveredTotal_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<ConnectionState> connections_;
    std::size_t current_ = 0;
    std::vector<Outgoing> outgoing_;
    std::vector<Received> received_;
    std::unique_ptr<WebSocketTestServer> server_;
};

}  // namespace engine::testing
