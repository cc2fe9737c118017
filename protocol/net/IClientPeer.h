#pragma once
// The one interface through which the game uses a connection to the game
// server. Received operations and state events are raised on the main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "base/Event.h"
#include "protocol/net/IntegerMillisecondsDelegate.h"
#include "protocol/net/OperationResponse.h"
#include "protocol/serialization/ParameterTable.h"

namespace Vornak::Common {

class IClientPeer {
public:
    virtual ~IClientPeer() = default;

    // Diagnostic texts of the peer.
    virtual base::Event<const std::string&>& OnDebugMessage() = 0;
    // A received operation (message type 0).
    virtual base::Event<const OperationResponse&>& OnOperationResponse() = 0;
    // A received state event (message type 1).
    virtual base::Event<const OperationResponse&>& OnReceiveEvent() = 0;
    // An open connection was closed, with its close code (4002 raises OnTimeoutDisconnect instead).
    virtual base::Event<std::uint16_t>& OnDisconnect() = 0;
    // The server closed the connection with close code 4002 (time-out).
    virtual base::Event<>& OnTimeoutDisconnect() = 0;
    // The connection failed to open.
    virtual base::Event<>& OnFailedConnect() = 0;

    // The local clock the estimate of the server time is based on.
    virtual void SetLocalMsTimestampDelegate(IntegerMillisecondsDelegate clock) = 0;
    // Milliseconds since the server confirmed the connection.
    virtual void SetRealMsTimestampDelegate(IntegerMillisecondsDelegate clock) = 0;
    // The real-connection clock now: the base of every time stamp the client sends.
    virtual std::int32_t RealConnectionTime() const = 0;
    virtual void SetTimePingInterval(std::int32_t milliseconds) = 0;
    // Smoothed round-trip time in ms, fraction dropped.
    virtual std::int32_t RoundTripTime() const = 0;
    // The server time at which received operations run and replicas are shown.
    virtual std::int32_t MainInterpolationTime() const = 0;
    // Estimated server time - ping multiplier x RoundTripTime (half to even) - accumulated lag.
    virtual std::int32_t IdealInterpolationTime() const = 0;
    virtual std::int32_t AccumulatedLag() const = 0;
    // Clamped to 0 up to the maximum.
    virtual void SetAccumulatedLag(std::int32_t milliseconds) = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsConnecting() const = 0;
    // A ws:// or wss:// address.
    virtual void Connect(const std::string& serverAddress) = 0;
    virtual void Disconnect() = 0;
    // Queues one operation request (message type 0); the peer holds the table
    // until it is written, without copying it.
    virtual void OpCustom(std::uint8_t customOpCode,
                          std::shared_ptr<DWebSockets::Serialization::ParameterTable> customOpParameters,
                          std::uint8_t channelId) = 0;
    // Eases the accumulated lag toward 0 over dt ms.
    virtual void ProcessLag(std::int32_t dt) = 0;
};

}  // namespace Vornak::Common
