#pragma once
// Turns outgoing messages into one binary frame and a received frame back
// into its messages. A message is its type byte, its operation code byte and
// its parameters (key byte, type signature, value) running to the end of the
// message; a frame is one bare message, or the marker 4 followed by each
// message with a 16-bit little-endian length in front.
//
// Frames come from a server, so reading is bounds-checked throughout: a frame
// that ends early fails with IndexOutOfRangeException, signatures nest at
// most TypeDescriptor::MaxDepth deep, and no count in a frame makes the
// reader allocate more than the bytes left can fill.
//
// The serializer keeps only its two references, owning neither. Serialize
// uses the pool's buffer, so calls on one serializer must not overlap;
// Deserialize uses no buffer and may run beside it.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "protocol/serialization/Caching/IBufferPool.h"
#include "protocol/serialization/OperationRequest.h"
#include "protocol/serialization/ParameterTable.h"
#include "protocol/serialization/SendParams.h"
#include "protocol/serialization/SerializationTypeRegister.h"
#include "protocol/serialization/TypeCode.h"
#include "protocol/serialization/TypeDescriptor.h"
#include "protocol/serialization/TypedValue.h"

namespace DWebSockets::Serialization {

class ContentCodec;

class MessageSerializer {
public:
    enum class MessageType : std::uint8_t {
        operationType = 0,
        eventType = 1,
        timestampFetchType = 2,
        pingType = 3,
        // Only the marker of a frame of several messages, never a message's type.
        aggregatedType = 4,
    };
    using TypeCode = Serialization::TypeCode;

    // A message is at most this long: its length field in an aggregated frame is 16 bits wide.
    static constexpr std::int32_t MaxMessageLength = 65535;

    struct SerializationRequestData {
        MessageType messageType = MessageType::operationType;
        std::shared_ptr<OperationRequest> opRequest;
        SendParams sendParams;
    };

    struct DeserializationData {
        MessageType messageType = MessageType::operationType;
        std::shared_ptr<OperationRequest> opRequest;
        SendParams sendParams;
    };

    MessageSerializer(SerializationTypeRegister& typeRegister, Caching::IBufferPool& bufferPool);

    SerializationTypeRegister& TypeRegister() const { return *typeRegister_; }
    void SetTypeRegister(SerializationTypeRegister& typeRegister) { typeRegister_ = &typeRegister; }
    Caching::IBufferPool& BufferPool() const { return *bufferPool_; }
    void SetBufferPool(Caching::IBufferPool& bufferPool) { bufferPool_ = &bufferPool; }

    // The frame of the messages, in list order, as a new exact-size array.
    // Fails (and returns nothing) on an empty list, a message type above 3, a
    // request without operation request or table, a message longer than the
    // scratch buffer or than MaxMessageLength, or a value the type register
    // cannot write; the pool's buffer is handed back in every case.
    std::vector<std::uint8_t> Serialize(std::span<const SerializationRequestData> requests) const;
    // The same frame into `frame`, replacing its contents (left empty on
    // failure). The array keeps its capacity, so a caller that writes its
    // frames into one array allocates nothing once it has grown to their size.
    void Serialize(std::span<const SerializationRequestData> requests, std::vector<std::uint8_t>& frame) const;

    // The messages of a received frame, in frame order; each with a new
    // request and table. Fails (and returns nothing) on malformed input.
    std::vector<DeserializationData> Deserialize(std::span<const std::uint8_t> data) const;

    // The steps of the two operations. Indexes are read and advanced by reference.
    void SerializeGeneralHeader(std::span<std::uint8_t> data, std::int32_t& index, const OperationRequest& opRequest,
                                const SendParams& sendParams, MessageType messageType) const;
    void DeserializeGeneralHeader(std::span<const std::uint8_t> data, std::int32_t& index, OperationRequest& opRequest,
                                  SendParams& sendParams, MessageType& messageType) const;
    void SerializeParameters(std::span<std::uint8_t> data, std::int32_t& index, const ParameterTable& parameters) const;
    // Reads parameters while index - startIndex is below messageLength; a
    // parameter is read whole even where it runs past the length.
    void DeserializeParameters(std::span<const std::uint8_t> data, std::int32_t& index, std::int32_t startIndex,
                               ParameterTable& parameters, std::int32_t messageLength) const;
    void SerializeAggregationHeader(std::span<std::uint8_t> data, std::int32_t& index) const;
    void DeserializeAggregationHeader(std::span<const std::uint8_t> data, std::int32_t& index) const;

    // The value steps: a value with or without its type signature first.
    void SerializeContent(const TypedValue& content, std::span<std::uint8_t> data, std::int32_t& index,
                          bool serializeTypeData) const;
    void SerializeObjectType(const TypeDescriptor& type, std::span<std::uint8_t> data, std::int32_t& index) const;
    void SerializeArray(const TypedArray& array, std::span<std::uint8_t> data, std::int32_t& index) const;
    void SerializeList(const TypedList& list, std::span<std::uint8_t> data, std::int32_t& index) const;
    void SerializeDictionary(const TypedDictionary& dictionary, std::span<std::uint8_t> data,
                             std::int32_t& index) const;

    // A value whose signature is at typeTargetIndex and whose bytes are at
    // targetIndex (for a parameter both are the same variable).
    TypedValue DeserializeContent(std::span<const std::uint8_t> data, std::int32_t& targetIndex,
                                  std::int32_t& typeTargetIndex) const;
    TypeDescriptor DeserializeType(std::span<const std::uint8_t> data, std::int32_t& typeTargetIndex) const;

private:
    void SerializeInto(std::span<const SerializationRequestData> requests, std::span<std::uint8_t> scratch,
                       const ContentCodec& codec, std::vector<std::uint8_t>& frame) const;
    void WriteMessage(const SerializationRequestData& request, std::span<std::uint8_t> scratch, std::int32_t& index,
                      const ContentCodec& codec) const;

    SerializationTypeRegister* typeRegister_;
    Caching::IBufferPool* bufferPool_;
};

}  // namespace DWebSockets::Serialization
