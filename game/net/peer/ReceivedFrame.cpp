/*
 * Decodes a frame and goes over its messages twice: the first pass feeds system replies to the
 * clock, the second removes them, so the caller gets just operations and events.
 */
#include "game/net/peer/ReceivedFrame.h"

#include "base/Exceptions.h"

#include <algorithm>

namespace DWebSockets {

using Serialization::MessageSerializer;
using MessageType = MessageSerializer::MessageType;

std::vector<MessageSerializer::DeserializationData> ProcessReceivedFrame(
    const MessageSerializer& serializer, ServerTimeSynchronizer& clock, std::span<const std::uint8_t> frame,
    const Vornak::Common::IntegerMillisecondsDelegate& localTimestamp) {
    std::vector<MessageSerializer::DeserializationData> messages = serializer.Deserialize(frame);
    for (const MessageSerializer::DeserializationData& message : messages) {
        switch (message.messageType) {
            case MessageType::pingType: clock.EndPing(message.opRequest->Parameters->At(0).Get<std::uint8_t>()); break;
            case MessageType::timestampFetchType:
                clock.EndTimestampFetch(message.opRequest->Parameters->At(0).Get<std::int32_t>(), localTimestamp());
                break;
            case MessageType::operationType:
            case MessageType::eventType: break;
            // Throwing here loses the frame's whole result, but clock updates already made stay:
            // with a ping, an event and an unknown type in that order, the ping counts and the
            // event is not returned.
            default: throw base::ArgumentOutOfRangeException("messageType", "Unknown message type");
        }
    }
    std::erase_if(messages, [](const MessageSerializer::DeserializationData& message) {
        return message.messageType != MessageType::operationType && message.messageType != MessageType::eventType;
    });
    return messages;
}

}  // namespace DWebSockets
