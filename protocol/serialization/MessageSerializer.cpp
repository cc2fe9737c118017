#include "protocol/serialization/MessageSerializer.h"

#include <algorithm>
#include <utility>

#include "base/Exceptions.h"
#include "protocol/serialization/ByteSerializer.h"
#include "protocol/serialization/ContentCodec.h"

namespace DWebSockets::Serialization {

namespace {

constexpr std::uint8_t kAggregatedMarker = static_cast<std::uint8_t>(MessageSerializer::MessageType::aggregatedType);

// Holds the pool's buffer for one Serialize call and hands it back however the call ends.
class BufferLease {
public:
    explicit BufferLease(Caching::IBufferPool& pool) : pool_(pool), buffer_(pool.GetFreeBuffer()) {}
    ~BufferLease() { pool_.ReturnBuffer(std::move(buffer_)); }
    BufferLease(const BufferLease&) = delete;
    BufferLease& operator=(const BufferLease&) = delete;
    std::span<std::uint8_t> Buffer() { return buffer_; }

private:
    Caching::IBufferPool& pool_;
    std::vector<std::uint8_t> buffer_;
};

void CheckMessageLength(std::int32_t length) {
    if (length > MessageSerializer::MaxMessageLength) {
        throw base::ArgumentOutOfRangeException(
            "serializationRequests",
            "A message is at most 65535 bytes long; this one has " + std::to_string(length) + ".");
    }
}

void CheckMessageType(MessageSerializer::MessageType type) {
    if (static_cast<std::uint8_t>(type) > static_cast<std::uint8_t>(MessageSerializer::MessageType::pingType)) {
        throw base::ArgumentOutOfRangeException("messageType");
    }
}

// The number of messages an aggregated frame announces by its length fields,
// to size the list once. Only a hint: reading follows the messages
// themselves. Every message reads at least its length and its two header
// bytes, so the hint is never more than reading could make.
std::size_t CountMessages(std::span<const std::uint8_t> frame) {
    std::size_t count = 0;
    for (std::size_t at = 1; at + 2 <= frame.size(); ++count) {
        const std::size_t length = frame[at] | static_cast<std::size_t>(frame[at + 1]) << 8;
        at += 2 + std::max<std::size_t>(length, 2);
    }
    return count;
}

void Append(std::vector<std::uint8_t>& to, std::span<const std::uint8_t> bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

}  // namespace

MessageSerializer::MessageSerializer(SerializationTypeRegister& typeRegister, Caching::IBufferPool& bufferPool)
    : typeRegister_(&typeRegister), bufferPool_(&bufferPool) {}

std::vector<std::uint8_t> MessageSerializer::Serialize(std::span<const SerializationRequestData> requests) const {
    std::vector<std::uint8_t> frame;
    Serialize(requests, frame);
    return frame;
}

void MessageSerializer::Serialize(std::span<const SerializationRequestData> requests,
                                  std::vector<std::uint8_t>& frame) const {
    frame.clear();
    if (requests.empty()) {
        throw base::ArgumentException("Serialization requests list cannot be null or empty", "serializationRequests");
    }
    BufferLease lease(*bufferPool_);
    try {
        SerializeInto(requests, lease.Buffer(), ContentCodec(*typeRegister_), frame);
    } catch (...) {
        frame.clear();  // no half frame to send by mistake
        throw;
    }
}

// Messages are written one after another into the scratch buffer, already in
// frame layout, so that a frame that fits is copied out once. A message that
// does not fit behind the ones before it moves them out to the frame and is
// written again from the start of the buffer: each message is still bounded
// by the whole buffer, as when every message had a buffer of its own.
void MessageSerializer::SerializeInto(std::span<const SerializationRequestData> requests,
                                      std::span<std::uint8_t> scratch, const ContentCodec& codec,
                                      std::vector<std::uint8_t>& frame) const {
    if (requests.size() == 1) {
        std::int32_t index = 0;
        WriteMessage(requests[0], scratch, index, codec);
        CheckMessageLength(index);
        frame.assign(scratch.begin(), scratch.begin() + index);
        return;
    }

    std::int32_t fill = 0;
    SerializeAggregationHeader(scratch, fill);
    for (const SerializationRequestData& request : requests) {
        const std::int32_t lengthAt = fill;
        std::int32_t index = lengthAt + 2;
        std::int32_t length = 0;
        try {
            ByteSerializer::CheckRange(scratch.size(), lengthAt, 2);
            WriteMessage(request, scratch, index, codec);
            length = index - (lengthAt + 2);
        } catch (const base::IndexOutOfRangeException&) {
            Append(frame, scratch.first(static_cast<std::size_t>(lengthAt)));
            index = 0;
            WriteMessage(request, scratch, index, codec);  // fails for good if the buffer is too small
            CheckMessageLength(index);
            std::int32_t at = static_cast<std::int32_t>(frame.size());
            frame.resize(frame.size() + 2);
            ByteSerializer::Serialize(static_cast<std::uint16_t>(index), frame, at);
            Append(frame, scratch.first(static_cast<std::size_t>(index)));
            fill = 0;
            continue;
        }
        CheckMessageLength(length);
        std::int32_t at = lengthAt;
        ByteSerializer::Serialize(static_cast<std::uint16_t>(length), scratch, at);
        fill = index;
    }
    Append(frame, scratch.first(static_cast<std::size_t>(fill)));
}

void MessageSerializer::WriteMessage(const SerializationRequestData& request, std::span<std::uint8_t> scratch,
                                     std::int32_t& index, const ContentCodec& codec) const {
    if (!request.opRequest) throw base::NullReferenceException();
    SerializeGeneralHeader(scratch, index, *request.opRequest, request.sendParams, request.messageType);
    CheckMessageType(request.messageType);
    if (!request.opRequest->Parameters) throw base::NullReferenceException();
    codec.WriteParameters(*request.opRequest->Parameters, scratch, index);
}

std::vector<MessageSerializer::DeserializationData> MessageSerializer::Deserialize(
    std::span<const std::uint8_t> data) const {
    if (data.empty()) throw base::IndexOutOfRangeException();
    const bool aggregated = data[0] == kAggregatedMarker;
    const auto frameLength = static_cast<std::int32_t>(data.size());
    std::int32_t offset = 0;
    if (aggregated) DeserializeAggregationHeader(data, offset);

    std::vector<DeserializationData> messages;
    messages.reserve(aggregated ? CountMessages(data) : 1);
    const ContentCodec codec(*typeRegister_);
    while (offset < frameLength) {
        std::int32_t length = frameLength;
        std::int32_t start = 0;
        if (aggregated) {
            std::uint16_t messageLength = 0;
            ByteSerializer::Deserialize(messageLength, data, offset);
            length = messageLength;
            start = offset;
        }
        auto request = std::make_shared<OperationRequest>();
        request->Parameters = std::make_shared<ParameterTable>();
        SendParams sendParams;
        MessageType type = MessageType::operationType;
        DeserializeGeneralHeader(data, offset, *request, sendParams, type);
        CheckMessageType(type);
        // The length ends only the parameter loop; the next message starts
        // wherever this one's reading stopped.
        codec.ReadParameters(data, offset, start, *request->Parameters, length);
        messages.push_back(DeserializationData{type, std::move(request), SendParams{}});
    }
    return messages;
}

void MessageSerializer::SerializeGeneralHeader(std::span<std::uint8_t> data, std::int32_t& index,
                                               const OperationRequest& opRequest, const SendParams& /*sendParams*/,
                                               MessageType messageType) const {
    ByteSerializer::Serialize(static_cast<std::uint8_t>(messageType), data, index);
    ByteSerializer::Serialize(opRequest.OperationCode, data, index);
}

void MessageSerializer::DeserializeGeneralHeader(std::span<const std::uint8_t> data, std::int32_t& index,
                                                 OperationRequest& opRequest, SendParams& /*sendParams*/,
                                                 MessageType& messageType) const {
    std::uint8_t type = 0;
    ByteSerializer::Deserialize(type, data, index);
    ByteSerializer::Deserialize(opRequest.OperationCode, data, index);
    messageType = static_cast<MessageType>(type);
}

void MessageSerializer::SerializeParameters(std::span<std::uint8_t> data, std::int32_t& index,
                                            const ParameterTable& parameters) const {
    ContentCodec(*typeRegister_).WriteParameters(parameters, data, index);
}

void MessageSerializer::DeserializeParameters(std::span<const std::uint8_t> data, std::int32_t& index,
                                              std::int32_t startIndex, ParameterTable& parameters,
                                              std::int32_t messageLength) const {
    ContentCodec(*typeRegister_).ReadParameters(data, index, startIndex, parameters, messageLength);
}

void MessageSerializer::SerializeAggregationHeader(std::span<std::uint8_t> data, std::int32_t& index) const {
    ByteSerializer::Serialize(kAggregatedMarker, data, index);
}

void MessageSerializer::DeserializeAggregationHeader(std::span<const std::uint8_t> /*data*/,
                                                     std::int32_t& index) const {
    ++index;
}

}  // namespace DWebSockets::Serialization
