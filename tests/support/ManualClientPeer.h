/*
 * Answers its time queries from public fields and one lag manager, so a test assigns a value and
 * the next read sees it. MainInterpolationTime builds on IdealInterpolationTime, which combines
 * serverTime, roundTripTime and the lag in lag_; ProcessLag and SetAccumulatedLag are what change
 * that lag. The events are real and can be subscribed to, but no method here raises them: a test
 * invokes them through the accessors.
 */
#pragma once
// A client peer whose clocks a test sets by hand: the estimated server time
// and the round-trip time; the interpolation times follow the client's
// formulas (ping multiplier 0.5 rounding half to even, delay 50 ms, the
// accumulated lag of ClientLagManager with the session's defaults). Sends
// and disconnects are counted; nothing goes anywhere.

#include "game/net/clock/ServerTimeSynchronizer.h"
#include "protocol/net/ClientLagManager.h"
#include "protocol/net/IClientPeer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

class ManualClientPeer : public Vornak::Common::IClientPeer {
public:
    std::int32_t serverTime = 0;
    std::int32_t roundTripTime = 0;
    std::int32_t interpolationDelay = 50;
    // Doubles as the connection state: IsConnected holds while this is 0. Connect does nothing, so
    // after a Disconnect only setting the field back to 0 makes the peer connected again.
    int disconnects = 0;
    // The operation codes in call order; OpCustom drops the parameter table and its last argument.
    std::vector<std::uint8_t> sentCodes;

    base::Event<const std::string&>& OnDebugMessage() override { return debugMessage_; }
    base::Event<const Vornak::Common::OperationResponse&>& OnOperationResponse() override { return operation_; }
    base::Event<const Vornak::Common::OperationResponse&>& OnReceiveEvent() override { return event_; }
    base::Event<std::uint16_t>& OnDisconnect() override { return disconnect_; }
    base::Event<>& OnTimeoutDisconnect() override { return timeout_; }
    base::Event<>& OnFailedConnect() override { return failed_; }

    // The delegates are ignored, so the fields above stay the only source of time.
    void SetLocalMsTimestampDelegate(Vornak::Common::IntegerMillisecondsDelegate) override {}
    void SetRealMsTimestampDelegate(Vornak::Common::IntegerMillisecondsDelegate) override {}
    std::int32_t RealConnectionTime() const override { return serverTime; }
    void SetTimePingInterval(std::int32_t) override {}
    std::int32_t RoundTripTime() const override { return roundTripTime; }
    std::int32_t MainInterpolationTime() const override {
        return DWebSockets::InterpolationTimes::Main(IdealInterpolationTime(), interpolationDelay);
    }
    std::int32_t IdealInterpolationTime() const override {
        return DWebSockets::InterpolationTimes::Ideal(serverTime, 0.5f, roundTripTime, AccumulatedLag());
    }
    std::int32_t AccumulatedLag() const override { return lag_.AccumulatedLag(); }
    void SetAccumulatedLag(std::int32_t milliseconds) override { lag_.SetAccumulatedLag(milliseconds); }
    bool IsConnected() const override { return disconnects == 0; }
    bool IsConnecting() const override { return false; }
    void Connect(const std::string&) override {}
    // Does not raise OnDisconnect; a test whose listeners must hear of it invokes that event
    // itself.
    void Disconnect() override { ++disconnects; }
    void OpCustom(std::uint8_t customOpCode, std::shared_ptr<DWebSockets::Serialization::ParameterTable>,
                  std::uint8_t) override {
        sentCodes.push_back(customOpCode);
    }
    void ProcessLag(std::int32_t dt) override { lag_.ProcessLag(dt); }

private:
    base::Event<const std::string&> debugMessage_;
    base::Event<const Vornak::Common::OperationResponse&> operation_;
    base::Event<const Vornak::Common::OperationResponse&> event_;
    base::Event<std::uint16_t> disconnect_;
    base::Event<> timeout_;
    base::Event<> failed_;
    Vornak::Common::ClientLagManager lag_{2500, 3.0f, 250.0f};
};

}  // namespace engine::testing
