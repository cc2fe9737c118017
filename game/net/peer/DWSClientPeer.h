#pragma once
// The game's connection to its game server: one web socket in the in-house
// message format. Requests queue and go out up to maxAggregatedMessages a
// step (one bare, several as one aggregated frame). A receive loop waits for
// the socket to open, fetches the server's clock once a second after it,
// pings every TimePingInterval ms, takes the received frames one by one,
// handles ping echoes and the timestamp reply at once, hands operations and
// events to the main thread and, when the socket ends, raises the matching
// event:
//
//   | how the loop ends        | event on the main thread                      |
//   | error or close before open | OnFailedConnect                             |
//   | error while open, a frame it cannot read, a close by either side |
//   |                          | OnDisconnect(code); OnTimeoutDisconnect for 4002 |
//
// The loop is one body, stepped once a frame on the routines component, or
// (runInSeparateThread) on a thread of its own about every 3 ms through a
// ReceiveLoopPacer. In the page, which has one thread, it always runs as a
// routine (with a warning). Every event reaches the main thread through the
// bound level's queue, and is dropped when no level or queue is bound; in
// routine mode the loop drains that queue itself after each receive pass.
//
// Shutdown (also the destructor): the loop stops and its thread is joined, the
// socket closes (also while connecting), and hand-offs still queued run as
// nothing; the session calls it as it goes, since send managers share the peer.
//
// Threads: everything on the main thread but the loop's steps in thread
// mode; the send queue has its own lock, the clock estimate is atomic, and no
// hand-off is made while holding the lock.

#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/threads/ThreadGroup.h"
#include "game/net/clock/ServerTimeSynchronizer.h"
#include "game/net/peer/ReceiveLoopPacer.h"
#include "game/net/websocket/WebSocketBuffersManager.h"
#include "protocol/net/ClientLagManager.h"
#include "protocol/net/IClientPeer.h"
#include "protocol/serialization/Caching/SingleBufferPool.h"
#include "protocol/serialization/MessageSerializer.h"
#include "protocol/serialization/SerializationTypeRegister.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace DravEngine::Threading {
class AmbitThreadDispatcher;
class DispatchGate;
}  // namespace DravEngine::Threading

namespace DWebSockets {

class WebSocket;

class DWSClientPeer final : public Vornak::Common::IClientPeer {
public:
    using Request = Serialization::MessageSerializer::SerializationRequestData;

    struct Settings {
        std::int32_t maxMessageSizeBytes = 10000;
        float pingSmooth = 5.0f;
        std::int32_t maxAggregatedMessages = 20;
        bool runInSeparateThread = false;
        std::int32_t interpolationDelay = 50;
        float pingMultiplier = 0.5f;
        std::int32_t maxAccumulatedLag = 2500;
        float maxLagProcessSpeed = 3.0f;
        std::int32_t lagSmoothTime = 250;
    };

    // What the peer reaches of the current level; either may give none.
    struct LevelAccess {
        // Any thread: the bound level's queue.
        std::function<std::shared_ptr<DravEngine::Threading::DispatchGate>()> queue;
        // Main thread: the same queue, for routine mode's own drain.
        std::function<DravEngine::Threading::AmbitThreadDispatcher*()> dispatcher;
    };

    // What went over the wire, for tests and benchmarks: frames handed to the
    // socket, and frames the socket received (counted on its thread).
    struct Traffic {
        std::atomic<std::uint64_t> framesSent{0};
        std::atomic<std::uint64_t> framesArrived{0};
    };

    DWSClientPeer(engine::Engine& engine, engine::Component& routinesComponent,
                  std::unique_ptr<Serialization::SerializationTypeRegister> typeRegister, const Settings& settings,
                  LevelAccess level, ReceiveLoopPacerFactory pacers = {});
    ~DWSClientPeer() override;
    DWSClientPeer(const DWSClientPeer&) = delete;
    DWSClientPeer& operator=(const DWSClientPeer&) = delete;

    base::Event<const std::string&>& OnDebugMessage() override { return _onDebugMessage; }
    base::Event<const Vornak::Common::OperationResponse&>& OnOperationResponse() override {
        return _onOperationResponse;
    }
    base::Event<const Vornak::Common::OperationResponse&>& OnReceiveEvent() override { return _onReceiveEvent; }
    base::Event<std::uint16_t>& OnDisconnect() override { return _onDisconnect; }
    base::Event<>& OnTimeoutDisconnect() override { return _onTimeoutDisconnect; }
    base::Event<>& OnFailedConnect() override { return _onFailedConnect; }

    // Set before Connect: the loop's thread reads them.
    void SetLocalMsTimestampDelegate(Vornak::Common::IntegerMillisecondsDelegate clock) override;
    void SetRealMsTimestampDelegate(Vornak::Common::IntegerMillisecondsDelegate clock) override;
    void SetTimePingInterval(std::int32_t milliseconds) override { _timePingInterval = milliseconds; }
    std::int32_t TimePingInterval() const { return _timePingInterval; }

    std::int32_t RealConnectionTime() const override { return _realMsTimestampDelegate(); }
    std::int32_t LocalTimeInMilliSeconds() const { return _localMsTimestampDelegate(); }
    std::int32_t ServerTimeInMilliSeconds() const;
    std::int32_t RoundTripTime() const override { return _serverTimeSynchronizer.RoundTripTime(); }
    std::int32_t IdealInterpolationTime() const override;
    std::int32_t MainInterpolationTime() const override;
    std::int32_t AccumulatedLag() const override { return _lagManager.AccumulatedLag(); }
    void SetAccumulatedLag(std::int32_t milliseconds) override;
    void ProcessLag(std::int32_t dt) override { _lagManager.ProcessLag(dt); }
    // Tick count since the socket opened; 0 until then.
    std::int32_t ConnectionTime() const;
    const ServerTimeSynchronizer& Synchronizer() const { return _serverTimeSynchronizer; }

    bool IsConnected() const override;
    bool IsConnecting() const override;
    bool IsDisconnected() const;
    // The socket's address, empty without one.
    std::string ServerAddress() const;

    // Ignored while a socket is not closed. A malformed address or another
    // scheme than ws/wss throws (from the socket).
    void Connect(const std::string& serverAddress) override;
    // Closes an open socket; nothing otherwise.
    void Disconnect() override;
    void Shutdown();

    // Queues one request. In thread mode the table is copied here: the
    // caller may refill a pooled table before the loop writes it.
    void OpCustom(std::uint8_t customOpCode, std::shared_ptr<Serialization::ParameterTable> customOpParameters,
                  std::uint8_t channelId) override;

    const Traffic& traffic() const { return *_traffic; }
    std::size_t QueuedRequests() const;
    // Whether the receive loop runs on a thread of its own.
    bool RunsInSeparateThread() const { return _runInSeparateThread; }

private:
    struct Connection;

    engine::Routine Connecting(std::shared_ptr<Connection> connection);
    engine::Routine ReceiveLoop(std::shared_ptr<Connection> connection);
    void RunReceiveLoopThread(const std::shared_ptr<Connection>& connection);
    // One receive pass; false when the connection must close.
    bool Drain(Connection& connection);
    void ProcessReceivedMessage(const std::vector<std::uint8_t>& frame);
    void DrainLevelQueue();
    void PingServer(Connection& connection);
    void FetchTimestamp(Connection& connection);
    void ProcessSending(Connection& connection);
    void SendMessages(Connection& connection, const std::vector<Request>& requests);
    void SendLocked(Connection& connection, const std::vector<Request>& requests, std::vector<std::string>& issues);
    void WriteSendIssues(Connection& connection, const std::vector<std::string>& issues);
    void SendSystemMessage(Connection& connection, Serialization::MessageSerializer::MessageType type,
                           std::shared_ptr<Serialization::ParameterTable> parameters);
    // Serializes into _frame; a request that cannot be written is dropped alone, with its text.
    bool SerializeFrame(const std::vector<Request>& requests, std::vector<std::string>& issues);
    void WriteDebugMessage(std::string text);
    // Posts to the level's queue; the action runs only while this peer is not shut down.
    void HandOff(std::function<void()> action);
    std::int32_t TickCount() const;

    engine::Engine& _engine;
    engine::Ref<engine::Component> _routinesComponent;
    const LevelAccess _level;
    ReceiveLoopPacerFactory _pacers;

    Vornak::Common::ClientLagManager _lagManager;
    ServerTimeSynchronizer _serverTimeSynchronizer;
    engine::RoutineHandle _roundTripTimeUpdating;
    const bool _runInSeparateThread;
    std::unique_ptr<Serialization::SerializationTypeRegister> _typeRegister;
    Serialization::Caching::SingleBufferPool _bufferPool;
    Serialization::MessageSerializer _messageSerializer;
    mutable std::mutex _sendQueueLock;
    std::deque<Request> _sendQueue;
    const std::int32_t _maxAggregatedMessages;
    const std::int32_t _interpolationDelay;
    const float _pingMultiplier;
    Vornak::Common::IntegerMillisecondsDelegate _localMsTimestampDelegate;
    Vornak::Common::IntegerMillisecondsDelegate _realMsTimestampDelegate;
    std::int32_t _timePingInterval = 0;

    WebSocketBuffersManager _webSocketBufferManager;
    std::shared_ptr<Connection> _connection;
    // System tick count at which the socket opened; kNotConnected until then.
    static constexpr std::int64_t kNotConnected = INT64_MIN;
    std::atomic<std::int64_t> _connectTimestamp{kNotConnected};
    // Writing frames: the loop's scratch, the step's requests and the frame
    // written. Locked, since a loop that is ending may overlap the next one.
    std::mutex _serializeLock;
    std::vector<Request> _sending;
    std::vector<Request> _writable;
    std::vector<std::uint8_t> _frame;

    base::Event<const std::string&> _onDebugMessage;
    base::Event<const Vornak::Common::OperationResponse&> _onOperationResponse;
    base::Event<const Vornak::Common::OperationResponse&> _onReceiveEvent;
    base::Event<std::uint16_t> _onDisconnect;
    base::Event<> _onTimeoutDisconnect;
    base::Event<> _onFailedConnect;

    // Shared with the socket's listener, which may outlive the peer by a little.
    std::shared_ptr<Traffic> _traffic = std::make_shared<Traffic>();
    // Hand-offs hold it weakly: once it goes, queued ones do nothing.
    std::shared_ptr<int> _owner = std::make_shared<int>(0);
    bool _warnedSingleThread = false;
    // Last: joined before the members above go.
    engine::ThreadGroup _threads;
};

}  // namespace DWebSockets
