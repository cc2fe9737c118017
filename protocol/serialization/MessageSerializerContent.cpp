// The value steps of MessageSerializer, each over a session of its own.
#include "protocol/serialization/ContentCodec.h"
#include "protocol/serialization/MessageSerializer.h"

namespace DWebSockets::Serialization {

void MessageSerializer::SerializeContent(const TypedValue& content, std::span<std::uint8_t> data,
                                         std::int32_t& index, bool serializeTypeData) const {
    const auto session = typeRegister_->Open();
    ContentCodec(session).WriteContent(content, data, index, serializeTypeData);
}

void MessageSerializer::SerializeObjectType(const TypeDescriptor& type,
                                            std::span<std::uint8_t> data,
                                            std::int32_t& index) const {
    const auto session = typeRegister_->Open();
    ContentCodec(session).WriteType(type, data, index);
}

void MessageSerializer::SerializeArray(const TypedArray& array, std::span<std::uint8_t> data,
                                       std::int32_t& index) const {
    const auto session = typeRegister_->Open();
    ContentCodec(session).WriteArray(array, data, index);
}

void MessageSerializer::SerializeList(const TypedList& list, std::span<std::uint8_t> data,
                                      std::int32_t& index) const {
    const auto session = typeRegister_->Open();
    ContentCodec(session).WriteList(list, data, index);
}

void MessageSerializer::SerializeDictionary(const TypedDictionary& dictionary,
                                            std::span<std::uint8_t> data,
                                            std::int32_t& index) const {
    const auto session = typeRegister_->Open();
    ContentCodec(session).WriteDictionary(dictionary, data, index);
}

TypedValue MessageSerializer::DeserializeContent(std::span<const std::uint8_t> data,
                                                 std::int32_t& targetIndex,
                                                 std::int32_t& typeTargetIndex) const {
    const auto session = typeRegister_->Open();
    return ContentCodec(session).ReadContent(data, targetIndex, typeTargetIndex, 0);
}

TypeDescriptor MessageSerializer::DeserializeType(std::span<const std::uint8_t> data,
                                                  std::int32_t& typeTargetIndex) const {
    const auto session = typeRegister_->Open();
    return ContentCodec(session).ReadType(data, typeTargetIndex, 0);
}

}  // namespace DWebSockets::Serialization
