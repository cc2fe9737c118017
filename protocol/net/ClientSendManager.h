#pragma once
// Builds the parameter tables of the operations the client sends and hands
// them to the peer. Time stamps are the peer's real-connection clock plus
// the caller's delta, as a signed 32-bit sum. The player's input goes through
// pooled, reused operations; everything else is rare and gets a new table.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "protocol/net/IClientPeer.h"
#include "protocol/net/IntegerMillisecondsDelegate.h"
#include "protocol/net/Pool/GeneralPool.h"
#include "protocol/net/Pool/InputOperationPoolObject.h"
#include "protocol/serialization/TypedValue.h"

namespace Vornak::Common {

class ClientSendManager {
public:
    static constexpr std::uint8_t RPC_CHANNEL_ID = 0;
    static constexpr std::uint8_t NEW_STATE_CHANNEL_ID = 1;
    static constexpr std::int32_t CONNECTION_DATA_CHANNEL_ID = 1;

    // With newStatePoolAmount above 0 the sender gets an input pool of that
    // many operations (one more per send while all are leased), each leased
    // for elementUsingTimeMs by `tickCount`, the system's millisecond tick count.
    ClientSendManager(std::int16_t objectID, std::shared_ptr<IClientPeer> peer, std::int32_t newStatePoolAmount,
                      std::int32_t elementUsingTimeMs, IntegerMillisecondsDelegate tickCount);

    // Operation 2 on channel 1 with keys 1 (id), 2 (time stamp), 3 (`data`,
    // the InputData record). Only a sender made with a pool may send input.
    void SendInputData(DWebSockets::Serialization::TypedValue data, std::int32_t timeDelta);
    // Keys 1, 2 and, when `data` is not null, 3; channel 0.
    void SendRPC(std::uint8_t rpc, DWebSockets::Serialization::TypedValue data, std::int32_t timeDelta);
    // Keys 2 and 3 (3 also when null, travelling as the null value); channel 0.
    void SendGlobalRPC(std::uint8_t rpc, DWebSockets::Serialization::TypedValue data, std::int32_t timeDelta);
    // Key 2 only; channel 0.
    void SendSignal(std::uint8_t rpc, std::int32_t timeDelta);
    // Operation 255 on channel 1 with keys 1 (nickname), 5 (token), 3, 6 and,
    // only for an admin identifier that is neither missing nor empty, 4. A
    // missing nickname or token travels as the null value.
    void SendConnectionData(const std::optional<std::string>& nickname, const std::optional<std::string>& adminID,
                            const std::optional<std::string>& authToken, bool spawnPlayer, bool willStartLevel3);

    // The input pool, or null for a sender without one.
    const Pool::GeneralPool<Pool::InputOperationPoolObject>* InputPool() const { return _inputPool.get(); }

private:
    std::int32_t Timestamp(std::int32_t timeDelta) const;

    std::int16_t _objectID;
    std::shared_ptr<IClientPeer> _peer;
    std::unique_ptr<Pool::GeneralPool<Pool::InputOperationPoolObject>> _inputPool;
};

}  // namespace Vornak::Common
