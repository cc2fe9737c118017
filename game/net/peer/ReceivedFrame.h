#pragma once
// What the receive loop does with one received frame, on the loop's thread:
// decode it, give ping echoes and the timestamp reply to the clock estimate
// at once, and keep the operations and events, in frame order, for the main
// thread. A frame that cannot be read, a system reply with a parameter of the
// wrong type, and an unknown message type throw: the loop then closes the
// connection.

#include "game/net/clock/ServerTimeSynchronizer.h"
#include "protocol/serialization/MessageSerializer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace DWebSockets {

// `localTimestamp` is read only when the frame holds a timestamp reply.
std::vector<Serialization::MessageSerializer::DeserializationData> ProcessReceivedFrame(
    const Serialization::MessageSerializer& serializer, ServerTimeSynchronizer& clock,
    std::span<const std::uint8_t> frame, const Vornak::Common::IntegerMillisecondsDelegate& localTimestamp);

}  // namespace DWebSockets
