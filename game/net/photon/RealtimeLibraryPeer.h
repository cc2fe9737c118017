#pragma once
// A small stand-in for the peer interface of the published realtime client
// library that the second client peer derives from: the listener it reports
// to, the socket base its transport derives from, its states, status codes
// and debug levels, and the values the adapter reads (round trip, server
// time, connection time). Callbacks queue up and are delivered, on the
// caller's thread, by Service(). The wire format is the library's own and is
// not modelled: nothing is ever sent.

#include "protocol/serialization/ParameterTable.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace Vornak::PhotonAdapter::Library {

enum class DebugLevel : std::uint8_t { Off = 0, Error = 1, Warning = 2, Info = 3, All = 5 };

enum class ConnectionProtocol : std::uint8_t { WebSocket = 4, WebSocketSecure = 5 };

enum class PeerStateValue : std::uint8_t { Disconnected = 0, Connecting = 1, Connected = 3, Disconnecting = 4 };

enum class StatusCode : std::int32_t {
    Connect = 1024,
    Disconnect = 1025,
    Exception = 1026,
    ExceptionOnConnect = 1023,
    SendError = 1030,
    TimeoutDisconnect = 1040,
    DisconnectByServer = 1041,
};

class IPhotonPeerListener {
public:
    virtual ~IPhotonPeerListener() = default;
    virtual void DebugReturn(DebugLevel level, const std::string& message) = 0;
    virtual void OnOperationResponse(std::uint8_t operationCode,
                                     const DWebSockets::Serialization::ParameterTable& parameters) = 0;
    virtual void OnEvent(std::uint8_t eventCode, const DWebSockets::Serialization::ParameterTable& parameters) = 0;
    virtual void OnStatusChanged(StatusCode statusCode) = 0;
};

class PhotonPeer;

// The transport the library is told to use.
class IPhotonSocket {
public:
    enum class State : std::uint8_t { Disconnected = 0, Connecting = 1, Connected = 2, Disconnecting = 3 };
    enum class SendResults : std::uint8_t { Ok, Skipped, Exception };

    explicit IPhotonSocket(PhotonPeer& peer) : _peer(peer) {}
    virtual ~IPhotonSocket() = default;
    IPhotonSocket(const IPhotonSocket&) = delete;
    IPhotonSocket& operator=(const IPhotonSocket&) = delete;

    State SocketState() const { return _state; }
    const std::string& ServerAddress() const { return _serverAddress; }

    // Opens the connection to ServerAddress(); false when it cannot.
    virtual bool Connect() = 0;
    virtual SendResults Send(const std::uint8_t* data, std::int32_t length) = 0;
    virtual bool Disconnect() = 0;
    virtual void Dispose() = 0;

protected:
    void SetSocketState(State state) { _state = state; }
    PhotonPeer& Peer() const { return _peer; }
    // A debug text for the listener, when the peer's debug level reaches `level`.
    void EnqueueDebugReturn(DebugLevel level, std::string message);
    // A failure of the transport: the peer reports it as a status.
    void HandleException(StatusCode statusCode);
    bool ReportsAt(DebugLevel level) const;

private:
    friend class PhotonPeer;
    PhotonPeer& _peer;
    State _state = State::Disconnected;
    std::string _serverAddress;
};

class PhotonPeer {
public:
    using SocketFactory = std::function<std::unique_ptr<IPhotonSocket>(PhotonPeer&)>;

    PhotonPeer(IPhotonPeerListener& listener, ConnectionProtocol protocol);
    virtual ~PhotonPeer();
    PhotonPeer(const PhotonPeer&) = delete;
    PhotonPeer& operator=(const PhotonPeer&) = delete;

    // The transport class the peer makes for each connect.
    void SetSocketImplementation(SocketFactory factory) { _socketImplementation = std::move(factory); }
    DebugLevel DebugOut = DebugLevel::Error;

    // Starts connecting; the outcome arrives as a status through Service.
    bool Connect(const std::string& serverAddress, const std::string& applicationName);
    void Disconnect();
    // Sends what is queued and delivers the queued callbacks.
    void Service();
    // Queued for sending; false when not connected.
    bool OpCustom(std::uint8_t customOpCode, const DWebSockets::Serialization::ParameterTable& customOpParameters,
                  bool sendReliable, std::uint8_t channelId, bool encrypt);

    PeerStateValue PeerState() const { return _peerState; }
    std::int32_t RoundTripTime() const { return _roundTripTime; }
    std::int32_t TimePingInterval() const { return _timePingInterval; }
    void SetTimePingInterval(std::int32_t milliseconds) { _timePingInterval = milliseconds; }
    // The server's clock as the library estimates it; 0 before a connection.
    std::int32_t ServerTimeInMilliSeconds() const { return _serverTime; }
    // Milliseconds since the last connect began.
    std::int32_t ConnectionTime() const;

    // A status of the connection, as the library's own transport raises them.
    void EnqueueStatusCallback(StatusCode statusCode);
    void EnqueueDebugReturn(DebugLevel level, std::string message);

private:
    struct Status {
        StatusCode code;
    };
    struct Debug {
        DebugLevel level;
        std::string message;
    };

    IPhotonPeerListener& _listener;
    ConnectionProtocol _protocol;
    SocketFactory _socketImplementation;
    std::unique_ptr<IPhotonSocket> _socket;
    PeerStateValue _peerState = PeerStateValue::Disconnected;
    std::deque<std::variant<Status, Debug>> _callbacks;
    std::int32_t _roundTripTime = 0;
    std::int32_t _timePingInterval = 1000;
    std::int32_t _serverTime = 0;
    std::int32_t _connectStart = 0;
};

}  // namespace Vornak::PhotonAdapter::Library
