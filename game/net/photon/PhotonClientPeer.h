#pragma once
// The second IClientPeer, over the realtime library's peer: its callbacks
// become the peer's events (all raised inside the library's Service call,
// on the main thread) and the game's clock values come from the library's
// server time and round trip. A time-out reaches the session as a close with
// code 4002, never as OnTimeoutDisconnect.

#include "game/net/photon/RealtimeLibraryPeer.h"
#include "protocol/net/ClientLagManager.h"
#include "protocol/net/IClientPeer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vornak::PhotonAdapter {

class PhotonClientPeer : public Library::PhotonPeer, public Common::IClientPeer {
public:
    PhotonClientPeer(Library::ConnectionProtocol protocol, std::string applicationName, std::int32_t interpolationDelay,
                     float pingMultiplier, std::int32_t maxAccumulatedLag, float maxLagProcessSpeed,
                     float lagSmoothTime);

    base::Event<const std::string&>& OnDebugMessage() override { return _onDebugMessage; }
    base::Event<const Common::OperationResponse&>& OnOperationResponse() override { return _onOperationResponse; }
    base::Event<const Common::OperationResponse&>& OnReceiveEvent() override { return _onReceiveEvent; }
    base::Event<std::uint16_t>& OnDisconnect() override { return _onDisconnect; }
    base::Event<>& OnTimeoutDisconnect() override { return _onTimeoutDisconnect; }
    base::Event<>& OnFailedConnect() override { return _onFailedConnect; }

    void SetLocalMsTimestampDelegate(Common::IntegerMillisecondsDelegate clock) override;
    void SetRealMsTimestampDelegate(Common::IntegerMillisecondsDelegate clock) override;
    std::int32_t RealConnectionTime() const override { return _realMsTimestampDelegate(); }
    void SetTimePingInterval(std::int32_t milliseconds) override { PhotonPeer::SetTimePingInterval(milliseconds); }
    std::int32_t RoundTripTime() const override { return PhotonPeer::RoundTripTime(); }
    std::int32_t MainInterpolationTime() const override;
    std::int32_t IdealInterpolationTime() const override;
    std::int32_t AccumulatedLag() const override { return _lagManager.AccumulatedLag(); }
    void SetAccumulatedLag(std::int32_t milliseconds) override { _lagManager.SetAccumulatedLag(milliseconds); }
    bool IsConnected() const override { return PeerState() == Library::PeerStateValue::Connected; }
    bool IsConnecting() const override { return PeerState() == Library::PeerStateValue::Connecting; }
    void Connect(const std::string& serverAddress) override;
    void Disconnect() override;
    void OpCustom(std::uint8_t customOpCode,
                  std::shared_ptr<DWebSockets::Serialization::ParameterTable> customOpParameters,
                  std::uint8_t channelId) override;
    void ProcessLag(std::int32_t dt) override { _lagManager.ProcessLag(dt); }

private:
    // The listener handed to the library peer; it turns the library's four
    // callbacks into the peer's events.
    class InternalListener : public Library::IPhotonPeerListener {
    public:
        explicit InternalListener(PhotonClientPeer& owner) : _owner(owner) {}
        void DebugReturn(Library::DebugLevel level, const std::string& message) override;
        void OnOperationResponse(std::uint8_t operationCode,
                                 const DWebSockets::Serialization::ParameterTable& parameters) override;
        void OnEvent(std::uint8_t eventCode, const DWebSockets::Serialization::ParameterTable& parameters) override;
        void OnStatusChanged(Library::StatusCode statusCode) override;

    private:
        PhotonClientPeer& _owner;
    };

    // The library peer only keeps the reference until Service calls it.
    InternalListener _listener;
    Common::IntegerMillisecondsDelegate _localMsTimestampDelegate;
    Common::IntegerMillisecondsDelegate _realMsTimestampDelegate;
    Common::ClientLagManager _lagManager;
    std::int32_t _interpolationDelay;
    float _pingMultiplier;
    std::string _applicationName;

    base::Event<const std::string&> _onDebugMessage;
    base::Event<const Common::OperationResponse&> _onOperationResponse;
    base::Event<const Common::OperationResponse&> _onReceiveEvent;
    base::Event<std::uint16_t> _onDisconnect;
    base::Event<> _onTimeoutDisconnect;
    base::Event<> _onFailedConnect;
};

}  // namespace Vornak::PhotonAdapter
