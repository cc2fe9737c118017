// The value steps of MessageSerializer, each a ContentCodec step over the type register.
#include "protocol/serialization/ContentCodec.h"
#include "protocol/serialization/MessageSerializer.h"

namespace DWebSockets::Serialization {

// Each step in these methods builds a temporary ContentCodec around the register and forwards to
// it, so no codec state lives from one call to the next and typeRegister_ must already point to a
// register. index goes through by reference, so the caller sees where the codec left it and can
// pass it on to the next step.
void MessageSerializer::SerializeContent(const TypedValue& content, std::span<std::uint8_t> data, std::int32_t& index,
                                         bool serializeTypeData) const {
    ContentCodec(*typeRegister_).WriteContent(content, data, index, serializeTypeData);
}

void MessageSerializer::SerializeObjectType(const TypeDescriptor& type, std::span<std::uint8_t> data,
                                            std::int32_t& index) const {
    ContentCodec(*typeRegister_).WriteType(type, data, index);
}

void MessageSerializer::SerializeArray(const TypedArray& array, std::span<std::uint8_t> data,
                                       std::int32_t& index) const {
    ContentCodec(*typeRegister_).WriteArray(array, data, index);
}

void MessageSerializer::SerializeList(const TypedList& list, std::span<std::uint8_t> data, std::int32_t& index) const {
    ContentCodec(*typeRegister_).WriteList(list, data, index);
}

void MessageSerializer::SerializeDictionary(const TypedDictionary& dictionary, std::span<std::uint8_t> data,
                                            std::int32_t& index) const {
    ContentCodec(*typeRegister_).WriteDictionary(dictionary, data, index);
}

// Two cursors run over the same data: DeserializeType moves only typeTargetIndex, while reading a
// value also takes targetIndex. Both are references, so the caller gets both positions back and
// must not swap them, since their types are the same and the compiler would accept it.
TypedValue MessageSerializer::DeserializeContent(std::span<const std::uint8_t> data, std::int32_t& targetIndex,
                                                 std::int32_t& typeTargetIndex) const {
    return ContentCodec(*typeRegister_).ReadContent(data, targetIndex, typeTargetIndex, 0);
}

TypeDescriptor MessageSerializer::DeserializeType(std::span<const std::uint8_t> data,
                                                  std::int32_t& typeTargetIndex) const {
    return ContentCodec(*typeRegister_).ReadType(data, typeTargetIndex, 0);
}

}  // namespace DWebSockets::Serialization
