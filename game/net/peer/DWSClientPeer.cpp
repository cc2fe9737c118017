/*
 * Runs the client's side of a WebSocket connection: opening it, keeping the clocks in step with
 * the server, receiving frames and sending queued requests. ReceiveLoop does this work as one
 * coroutine, driven either by the engine's routines or by a thread of its own. Incoming messages
 * go from Drain through ProcessReceivedMessage to HandOff, which passes the callbacks to the
 * level's dispatch gate. Outgoing requests wait in a locked queue from OpCustom until
 * ProcessSending writes them into a frame. Connect needs a live owner token, which Shutdown drops
 * once the loop's thread has been joined.
 */
#include "game/net/peer/DWSClientPeer.h"

#include "base/Exceptions.h"
#include "engine/log/LogService.h"
#include "engine/object/Component.h"
#include "engine/routine/Waits.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"
#include "game/frame/threading/AmbitThreadDispatcher.h"
#include "game/frame/threading/DispatchGate.h"
#include "game/net/peer/ReceiveLoopThreads.h"
#include "game/net/peer/ReceivedFrame.h"
#include "game/net/websocket/TickCount.h"
#include "game/net/websocket/WebSocket.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace DWebSockets {

using Serialization::MessageSerializer;
using Serialization::ParameterTable;
using MessageType = MessageSerializer::MessageType;

namespace {

constexpr std::int32_t kThreadStepMilliseconds = 3;
constexpr float kClockStartDelaySeconds = 1.0f;
// A close with this code is reported through _onTimeoutDisconnect instead of _onDisconnect.
constexpr std::uint16_t kTimeoutCloseCode = 4002;

}  // namespace

// One socket and the loop that serves it. The loop holds it, so an ending
// loop keeps its socket while the peer connects anew.
struct DWSClientPeer::Connection {
    explicit Connection(std::unique_ptr<WebSocket> webSocket) : socket(std::move(webSocket)) {}

    const std::unique_ptr<WebSocket> socket;
    // Set by Shutdown and tested by the loop after its yields, so that a loop on another thread
    // leaves without touching the connection further.
    std::atomic<bool> stopped{false};
    // Stays null in routine mode; ReceiveLoop tests it to learn which mode it runs in.
    std::unique_ptr<ReceiveLoopPacer> pacer;  // thread mode
    engine::RoutineHandle connecting;
    engine::RoutineHandle loop;          // routine mode
    std::int32_t lastPingTimestamp = 0;  // the loop's alone
};

DWSClientPeer::DWSClientPeer(engine::Engine& engine, engine::Component& routinesComponent,
                             std::unique_ptr<Serialization::SerializationTypeRegister> typeRegister,
                             const Settings& settings, LevelAccess level, ReceiveLoopPacerFactory pacers)
    : _engine(engine),
      _routinesComponent(routinesComponent),
      _level(std::move(level)),
      _pacers(pacers ? std::move(pacers)
                     : ReceiveLoopPacerFactory([] { return std::make_unique<SleepingReceiveLoopPacer>(); })),
      _lagManager(settings.maxAccumulatedLag, settings.maxLagProcessSpeed, static_cast<float>(settings.lagSmoothTime)),
      _serverTimeSynchronizer(settings.pingSmooth,
                              [&engine] {
                                  // Dividing the frequency by 1000 gives stopwatch ticks per
                                  // millisecond. The result is cut to 32 bits, so it wraps, and
                                  // two readings have to be compared by their difference.
                                  return static_cast<std::int32_t>(engine.clock().StopwatchTimestamp() /
                                                                   (engine::ClockService::kStopwatchFrequency / 1000));
                              }),
      _runInSeparateThread(settings.runInSeparateThread),
      _typeRegister(std::move(typeRegister)),
      _bufferPool(static_cast<std::size_t>(std::max(settings.maxMessageSizeBytes, 0))),
      _messageSerializer(*_typeRegister, _bufferPool),
      _maxAggregatedMessages(settings.maxAggregatedMessages),
      _interpolationDelay(settings.interpolationDelay),
      _pingMultiplier(settings.pingMultiplier),
      _localMsTimestampDelegate([this] { return ConnectionTime(); }),
      _realMsTimestampDelegate([this] { return ConnectionTime(); }),
      _webSocketBufferManager(0, 256, 50, 257, 2200, 10) {
    // Belongs to the peer, not to a connection: it starts here and runs across reconnects until
    // Shutdown stops it.
    _roundTripTimeUpdating =
        routinesComponent.StartCoroutine(_serverTimeSynchronizer.RoundTripTimeUpdating(engine.clock()));
}

DWSClientPeer::~DWSClientPeer() { Shutdown(); }

// The order matters. The stop flag and the pacer come first so that a loop on its thread can leave
// its wait, then the routines and the socket are stopped, and then the thread is joined. A
// repeated call, such as the destructor's after an explicit one, finds no connection and skips
// that block.
void DWSClientPeer::Shutdown() {
    engine::Component* const routines = _routinesComponent.get();
    if (routines != nullptr) routines->StopCoroutine(_roundTripTimeUpdating);
    if (const std::shared_ptr<Connection> connection = std::exchange(_connection, nullptr)) {
        connection->stopped.store(true, std::memory_order_release);
        if (connection->pacer) connection->pacer->Stop();
        if (routines != nullptr) {
            routines->StopCoroutine(connection->connecting);
            routines->StopCoroutine(connection->loop);
        }
        connection->socket->Close();  // whatever its state, opening included
    }
    // The loop's thread works on this peer's members through a plain pointer, so it must have
    // ended before they are destroyed.
    _threads.Join();
    _owner.reset();  // after the join: the loop's thread reads it
}

void DWSClientPeer::SetLocalMsTimestampDelegate(Vornak::Common::IntegerMillisecondsDelegate clock) {
    _localMsTimestampDelegate = std::move(clock);
}

void DWSClientPeer::SetRealMsTimestampDelegate(Vornak::Common::IntegerMillisecondsDelegate clock) {
    _realMsTimestampDelegate = std::move(clock);
}

// First of three times built on each other: the server time feeds IdealInterpolationTime, which
// takes in round trip and accumulated lag, and that feeds MainInterpolationTime, which applies the
// fixed interpolation delay.
std::int32_t DWSClientPeer::ServerTimeInMilliSeconds() const {
    return InterpolationTimes::ServerTime(LocalTimeInMilliSeconds(), _serverTimeSynchronizer.ServerTimeDelta());
}

std::int32_t DWSClientPeer::IdealInterpolationTime() const {
    return InterpolationTimes::Ideal(ServerTimeInMilliSeconds(), _pingMultiplier, RoundTripTime(), AccumulatedLag());
}

std::int32_t DWSClientPeer::MainInterpolationTime() const {
    return InterpolationTimes::Main(IdealInterpolationTime(), _interpolationDelay);
}

void DWSClientPeer::SetAccumulatedLag(std::int32_t milliseconds) { _lagManager.SetAccumulatedLag(milliseconds); }

std::int32_t DWSClientPeer::TickCount() const { return _engine.clock().TickCount(); }

// Milliseconds since the socket opened, or 0 while it is not open: opened at tick 5000 and asked
// at tick 7500, it gives 2500. The stored value is 64 bits wide and is narrowed to a tick only
// after the check for kNotConnected.
std::int32_t DWSClientPeer::ConnectionTime() const {
    const std::int64_t openedAt = _connectTimestamp.load(std::memory_order_acquire);
    if (openedAt == kNotConnected) return 0;
    return TicksBetween(static_cast<std::int32_t>(openedAt), TickCount());
}

bool DWSClientPeer::IsConnected() const { return _connection && _connection->socket->IsConnected(); }
bool DWSClientPeer::IsConnecting() const { return _connection && _connection->socket->IsConnecting(); }
// A peer that has no connection yet, or has been shut down, counts as disconnected, which is what
// lets the first Connect through.
bool DWSClientPeer::IsDisconnected() const { return !_connection || _connection->socket->IsDisconnected(); }
std::string DWSClientPeer::ServerAddress() const {
    return _connection ? _connection->socket->ServerAddress() : std::string();
}

// Does nothing unless the peer is disconnected, its routines component is alive and its owner
// token exists. An earlier loop may still be finishing; it works on its own Connection, so
// replacing _connection does not disturb it.
void DWSClientPeer::Connect(const std::string& serverAddress) {
    if (!IsDisconnected()) return;
    engine::Component* const routines = _routinesComponent.get();
    if (routines == nullptr || _owner == nullptr) return;
    // ConnectionTime reads 0 from here until Connecting stores the new opening tick.
    _connectTimestamp.store(kNotConnected, std::memory_order_release);
    auto connection =
        std::make_shared<Connection>(std::make_unique<WebSocket>(_engine, serverAddress, &_webSocketBufferManager));
    // The callback holds the traffic counters themselves and not the peer, so it does not depend
    // on the peer's lifetime. Relaxed order is enough, since no other data is published through
    // the count.
    connection->socket->OnMessageThreaded.Add([traffic = _traffic](const std::vector<std::uint8_t>&) {
        traffic->framesArrived.fetch_add(1, std::memory_order_relaxed);
    });
    _connection = connection;
    connection->connecting = routines->StartCoroutine(Connecting(connection));

    bool onThread = _runInSeparateThread;
    // Without threads the setting falls back to routine mode, and the flag keeps the warning to
    // one per peer however often it reconnects.
    if (onThread && !ReceiveLoopThreadsAvailable()) {
        onThread = false;
        if (!_warnedSingleThread) {
            _warnedSingleThread = true;
            _engine.log().Write(engine::LogType::Warning, engine::LogOption::None,
                                "The receive loop runs as a routine: this build has one thread.");
        }
    }
    if (onThread) {
        // The pacer has to exist before the thread starts, because RunReceiveLoopThread
        // dereferences it at once.
        connection->pacer = _pacers();
        _threads.Start([this, connection] { RunReceiveLoopThread(connection); });
    } else {
        connection->loop = routines->StartCoroutine(ReceiveLoop(connection));
    }
}

// Closes an open socket but keeps _connection. The loop sees the close in Drain, waits for the
// reason code and then reports the disconnect, so the callback comes later and not from within
// this call.
void DWSClientPeer::Disconnect() {
    if (!IsConnected()) return;
    _connection->socket->Close();
    _connectTimestamp.store(kNotConnected, std::memory_order_release);
}

void DWSClientPeer::OpCustom(std::uint8_t customOpCode, std::shared_ptr<ParameterTable> customOpParameters,
                             std::uint8_t channelId) {
    // The loop's thread serializes the table later, so it gets its own copy and the caller may go
    // on changing the original. In routine mode the table is shared, and changes made before the
    // next send step are sent too.
    if (_runInSeparateThread && customOpParameters) {
        customOpParameters = std::make_shared<ParameterTable>(*customOpParameters);
    }
    auto request = std::make_shared<Serialization::OperationRequest>();
    request->OperationCode = customOpCode;
    request->Parameters = std::move(customOpParameters);
    Serialization::SendParams sendParams;
    sendParams.ChannelId = channelId;
    // Callers and the loop meet at this queue. A request is accepted in any connection state and
    // waits until the loop next reaches ProcessSending.
    const std::lock_guard lock(_sendQueueLock);
    _sendQueue.push_back({MessageType::operationType, std::move(request), sendParams});
}

std::size_t DWSClientPeer::QueuedRequests() const {
    const std::lock_guard lock(_sendQueueLock);
    return _sendQueue.size();
}

engine::Routine DWSClientPeer::Connecting(std::shared_ptr<Connection> connection) {
    co_await connection->socket->Connect(-1);
    // The attempt can also end in failure or after Shutdown; the opening tick is then left unset.
    if (connection->socket->IsConnected() && !connection->stopped.load(std::memory_order_acquire)) {
        _connectTimestamp.store(TickCount(), std::memory_order_release);
    }
}

// One body for both modes: a yield of nothing is a step (the next frame, or
// about 3 ms on the loop's thread); the clock start's pause is game time in
// routine mode and the thread's own wait otherwise.
engine::Routine DWSClientPeer::ReceiveLoop(std::shared_ptr<Connection> connection) {
    WebSocket& socket = *connection->socket;
    const auto stopped = [&connection] { return connection->stopped.load(std::memory_order_acquire); };
    WriteDebugMessage("ReceiveLoop()");

    while (true) {
        if (stopped()) co_return;
        const std::optional<std::string> error = socket.Error();
        const std::uint16_t code = socket.LastDisconnectReasonCode();
        // No connection, no error and no close code means the socket is still opening, so the loop
        // looks again at the next step. An error or a code at this stage counts as a failed
        // connect, not as a disconnect.
        if (!socket.IsConnected() && !error && code == 0) {
            co_yield nullptr;
            continue;
        }
        if (error) {
            WriteDebugMessage("Exiting receive thread due to error: " + *error + " Server: " + socket.ServerAddress());
            HandOff([this] { _onFailedConnect(); });
            co_return;
        }
        if (code != 0) {
            WriteDebugMessage("Exiting receive thread due to undexpected disconnect with code: " +
                              std::to_string(code) + " Server: " + socket.ServerAddress());
            HandOff([this] { _onFailedConnect(); });
            co_return;
        }
        break;
    }
    co_yield engine::WaitForSeconds{kClockStartDelaySeconds};
    if (stopped()) co_return;
    // The timestamp fetch goes out before the first ping. That ping also stamps lastPingTimestamp,
    // so Drain measures its interval from here and not from the initial 0.
    FetchTimestamp(*connection);
    PingServer(*connection);

    while (Drain(*connection)) {
        // Runs what Drain has just handed off within the same step. In thread mode this would run
        // the callbacks on the loop's thread, so there they are left to the dispatcher.
        if (connection->pacer == nullptr) DrainLevelQueue();  // routine mode
        ProcessSending(*connection);
        co_yield nullptr;
        if (stopped()) co_return;
    }

    // Drain can give up on a socket that is still open, after an error or a frame that threw. It
    // is closed here, and the two waits below let the close finish and its reason code arrive
    // before anything is reported.
    if (socket.IsConnected()) {
        socket.Close();
        _connectTimestamp.store(kNotConnected, std::memory_order_release);
    }
    while (!socket.IsDisconnected()) {
        co_yield nullptr;
        if (stopped()) co_return;
    }
    while (socket.LastDisconnectReasonCode() == 0) {
        co_yield nullptr;
        if (stopped()) co_return;
    }
    if (const std::optional<std::string> error = socket.Error()) {
        WriteDebugMessage("Disconnected with error: " + *error + " Server: " + socket.ServerAddress());
    }
    if (socket.LastDisconnectReasonCode() == kTimeoutCloseCode) {
        HandOff([this] { _onTimeoutDisconnect(); });
    } else {
        // The action holds this loop's own connection, because _connection may already be a newer
        // one when it runs.
        HandOff([this, connection] { _onDisconnect(connection->socket->LastDisconnectReasonCode()); });
    }
}

// Takes frames until none is waiting and returns true to keep the loop going. False means the
// connection is over: the socket closed, reported an error, or delivered a frame that could not be
// processed.
bool DWSClientPeer::Drain(Connection& connection) {
    WebSocket& socket = *connection.socket;
    while (socket.IsConnected()) {
        if (const std::optional<std::string> error = socket.Error()) {
            WriteDebugMessage("Exiting receive thread (inside loop) due to error: " + *error +
                              " Server: " + socket.ServerAddress());
            return false;
        }
        // Tested before each frame, so a long run of waiting frames does not hold back the ping.
        if (TicksBetween(connection.lastPingTimestamp, TickCount()) >= _timePingInterval) {
            PingServer(connection);
        }
        std::optional<std::vector<std::uint8_t>> frame = socket.Recv();
        if (!frame) return true;
        // An empty frame ends this step like an empty queue. Its buffer still goes back to the
        // pool, as on the other paths that took a frame.
        if (frame->empty()) {
            _webSocketBufferManager.ReleaseBuffer(std::move(*frame));
            return true;
        }
        try {
            ProcessReceivedMessage(*frame);
        } catch (...) {
            WriteDebugMessage("Receive issue. Server: '" + socket.ServerAddress() +
                              "' Exception: " + base::DescribeException(std::current_exception()));
            _webSocketBufferManager.ReleaseBuffer(std::move(*frame));
            // A frame that throws ends the connection instead of being skipped: ReceiveLoop then
            // closes the socket.
            return false;
        }
        _webSocketBufferManager.ReleaseBuffer(std::move(*frame));
    }
    return false;
}

void DWSClientPeer::ProcessReceivedMessage(const std::vector<std::uint8_t>& frame) {
    std::vector<MessageSerializer::DeserializationData> messages =
        ProcessReceivedFrame(_messageSerializer, _serverTimeSynchronizer, frame, _localMsTimestampDelegate);
    if (messages.empty()) return;
    // The messages of one frame travel in a single hand-off, which keeps their order. They are
    // moved into the action because it may run after this call has returned.
    HandOff([this, messages = std::move(messages)] {
        for (const MessageSerializer::DeserializationData& message : messages) {
            const Vornak::Common::OperationResponse response(message.opRequest->OperationCode,
                                                             message.opRequest->Parameters);
            if (message.messageType == MessageType::operationType) {
                _onOperationResponse(response);
            } else {
                _onReceiveEvent(response);
            }
        }
    });
}

void DWSClientPeer::DrainLevelQueue() {
    DravEngine::Threading::AmbitThreadDispatcher* const dispatcher = _level.dispatcher ? _level.dispatcher() : nullptr;
    if (dispatcher == nullptr) return;
    try {
        dispatcher->ExecuteAllImmediately();
    } catch (...) {
        // Caught here so that an exception from the queue is logged and does not end ReceiveLoop.
        _engine.log().WriteException(std::current_exception());
    }
}

void DWSClientPeer::PingServer(Connection& connection) {
    connection.lastPingTimestamp = TickCount();
    const std::uint8_t id = _serverTimeSynchronizer.BeginPing();
    SendSystemMessage(connection, MessageType::pingType, std::make_shared<ParameterTable>(ParameterTable{{0, id}}));
}

void DWSClientPeer::FetchTimestamp(Connection& connection) {
    _serverTimeSynchronizer.BeginTimestampFetch();
    SendSystemMessage(connection, MessageType::timestampFetchType, std::make_shared<ParameterTable>());
}

// Goes around _sendQueue: a ping or timestamp fetch gets a frame of its own at once and does not
// wait behind queued requests.
void DWSClientPeer::SendSystemMessage(Connection& connection, MessageType type,
                                      std::shared_ptr<ParameterTable> parameters) {
    auto request = std::make_shared<Serialization::OperationRequest>();
    request->Parameters = std::move(parameters);
    SendMessages(connection, {{type, std::move(request), {}}});
}

void DWSClientPeer::ProcessSending(Connection& connection) {
    std::vector<std::string> issues;
    {
        // _serializeLock guards the shared buffers _sending, _writable and _frame and is taken
        // before _sendQueueLock. The queue lock covers only the move out of the queue, so OpCustom
        // does not wait while a frame is serialized.
        const std::lock_guard serializing(_serializeLock);
        {
            const std::lock_guard lock(_sendQueueLock);
            if (_sendQueue.empty()) return;
            // One step sends one frame of at most _maxAggregatedMessages requests: with 25 queued
            // and a limit of 10, 10 go now and 15 wait. A limit of 0 or less counts as 1, so the
            // queue still moves.
            const auto count = static_cast<std::ptrdiff_t>(
                std::min(_sendQueue.size(), static_cast<std::size_t>(std::max(_maxAggregatedMessages, 1))));
            _sending.assign(std::make_move_iterator(_sendQueue.begin()),
                            std::make_move_iterator(_sendQueue.begin() + count));
            _sendQueue.erase(_sendQueue.begin(), _sendQueue.begin() + count);
        }
        SendLocked(connection, _sending, issues);
        _sending.clear();
    }
    WriteSendIssues(connection, issues);
}

void DWSClientPeer::SendMessages(Connection& connection, const std::vector<Request>& requests) {
    std::vector<std::string> issues;
    {
        const std::lock_guard serializing(_serializeLock);
        SendLocked(connection, requests, issues);
    }
    WriteSendIssues(connection, issues);
}

// The caller must hold _serializeLock, since _frame is shared. Serializing comes first, so issues
// are collected even if the socket has closed; framesSent counts frames accepted by the socket,
// not requests.
void DWSClientPeer::SendLocked(Connection& connection, const std::vector<Request>& requests,
                               std::vector<std::string>& issues) {
    if (SerializeFrame(requests, issues) && connection.socket->IsConnected() && connection.socket->Send(_frame)) {
        _traffic->framesSent.fetch_add(1, std::memory_order_relaxed);
    }
}

// Outside the locks: a hand-off never waits on them.
void DWSClientPeer::WriteSendIssues(Connection& connection, const std::vector<std::string>& issues) {
    for (const std::string& issue : issues) {
        WriteDebugMessage("Send issue. Server: '" + connection.socket->ServerAddress() + "' Exception: " + issue);
    }
}

// The common case writes the whole list at once. When that fails, each
// request is tried alone, so that one that cannot be written (a chat text too
// long for the buffer) loses only itself, not the input and calls beside it.
bool DWSClientPeer::SerializeFrame(const std::vector<Request>& requests, std::vector<std::string>& issues) {
    try {
        _messageSerializer.Serialize(requests, _frame);
        return true;
    } catch (...) {
        // A lone request has nothing beside it to save, so there is no second attempt.
        if (requests.size() == 1) {
            issues.push_back(base::DescribeException(std::current_exception()));
            return false;
        }
    }
    _writable.clear();
    for (const Request& request : requests) {
        try {
            // Only a trial: what lands in _frame here is replaced by the joint write below. If the
            // second of three requests throws, _writable holds the first and third, and issues
            // gains one entry.
            _messageSerializer.Serialize(std::span<const Request>(&request, 1), _frame);
            _writable.push_back(request);
        } catch (...) {
            issues.push_back(base::DescribeException(std::current_exception()));
        }
    }
    if (_writable.empty()) return false;
    // Requests that each fit alone may still fail together; then none of them is sent and one more
    // issue is recorded.
    try {
        _messageSerializer.Serialize(_writable, _frame);
        return true;
    } catch (...) {
        issues.push_back(base::DescribeException(std::current_exception()));
        return false;
    }
}

void DWSClientPeer::WriteDebugMessage(std::string text) {
    HandOff([this, text = std::move(text)] { _onDebugMessage(text); });
}

// Passes an action to the level's gate, and drops it when there is no gate. Actions capture the
// peer as a plain pointer, so the weak owner token is what tells them, when they run, whether the
// peer has been shut down.
void DWSClientPeer::HandOff(std::function<void()> action) {
    const std::shared_ptr<DravEngine::Threading::DispatchGate> gate = _level.queue ? _level.queue() : nullptr;
    if (gate == nullptr) return;
    // Captured apart from the peer, so the catch block can still log if the action itself
    // destroyed the peer.
    engine::Engine* const engine = &_engine;
    gate->Dispatch([owner = std::weak_ptr<int>(_owner), action = std::move(action), engine] {
        if (owner.expired()) return;
        try {
            action();
        } catch (...) {
            engine->log().WriteException(std::current_exception());
        }
    });
}

// Drives the coroutine by hand, one MoveNext per wait of about 3 ms. A false Wait, the end of the
// coroutine or an exception stops it; after an exception, more is still false.
void DWSClientPeer::RunReceiveLoopThread(const std::shared_ptr<Connection>& connection) {
    ReceiveLoopPacer& pacer = *connection->pacer;
    {
        engine::Routine loop = ReceiveLoop(connection);
        while (pacer.Wait(kThreadStepMilliseconds)) {
            bool more = false;
            try {
                more = loop.MoveNext();
            } catch (...) {
                _engine.log().WriteException(std::current_exception());
            }
            if (!more) break;
            // The engine is not there to honour a yielded pause, so the thread waits it out
            // itself: 1.0 s becomes 1000 ms, followed by the usual step.
            if (const auto* wait = loop.Current().As<engine::WaitForSeconds>()) {
                if (!pacer.Wait(static_cast<std::int32_t>(wait->seconds * 1000.0f))) break;
            }
        }
    }
    // Called after the inner block, so the coroutine and its hold on the connection are already
    // gone when the pacer hears of the end.
    pacer.LoopEnded();
}

}  // namespace DWebSockets
