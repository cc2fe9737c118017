#include "protocol/serialization/SerializationTypeRegister.h"

#include <string>

#include "base/Exceptions.h"
#include "protocol/serialization/ByteSerializer.h"

namespace DWebSockets::Serialization {

namespace {

constexpr const char* kUnknownType = "Unknown type or not simple/custom. Type:";
constexpr const char* kInvalidTypeCode = "Invalid type code or not simple type. Type code: ";

[[noreturn]] void ThrowInvalidTypeCode(TypeCode code) {
    throw base::ArgumentException(kInvalidTypeCode + TypeCodeName(code));
}

// The signature writer's text has a space before the name, the value writer's none.
[[noreturn]] void ThrowUnknownType(const std::string& fullName, bool fromSignature) {
    throw base::ArgumentException(std::string(kUnknownType) + (fromSignature ? " " : "") +
                                  fullName);
}

}  // namespace

SerializationTypeRegister::SerializationTypeRegister() { _byteToCustomDataDictionary.fill(-1); }

void SerializationTypeRegister::RegisterCustomType(CustomType type, std::uint8_t typeCode,
                                                   WriteHandler serializeHandler,
                                                   DeserializeHandler deserializeHandler) {
    const Session session = Lock();
    // Both keys are checked before either table changes, so a refused
    // registration leaves no half-entered type behind.
    if (FindByType(type) != nullptr) throw base::DuplicateKeyException(type.FullName());
    if (FindByCode(typeCode) != nullptr) throw base::DuplicateKeyException(std::to_string(typeCode));
    _byteToCustomDataDictionary[typeCode] =
        static_cast<std::int16_t>(_typeToCustomDataDictionary.size());
    _typeToCustomDataDictionary.push_back(CustomTypeData{
        type, typeCode, std::move(serializeHandler), std::move(deserializeHandler)});
}

// The writer fills the register's reused array (under the lock, as every
// writer runs), which is then copied into the frame.
void SerializationTypeRegister::RegisterCustomType(CustomType type, std::uint8_t typeCode,
                                                   SerializeIntoHandler serializeHandler,
                                                   DeserializeHandler deserializeHandler) {
    RegisterCustomType(
        type, typeCode,
        WriteHandler([this, writer = std::move(serializeHandler)](
                         const CustomValue& value, std::span<std::uint8_t> data,
                         std::int32_t& index) {
            writerBytes_.clear();
            writer(value, writerBytes_);
            std::int32_t from = 0;
            ByteSerializer::CopyBytes(writerBytes_, data, from, index);
        }),
        std::move(deserializeHandler));
}

void SerializationTypeRegister::RegisterCustomType(CustomType type, std::uint8_t typeCode,
                                                   SerializeHandler serializeHandler,
                                                   DeserializeHandler deserializeHandler) {
    RegisterCustomType(
        type, typeCode,
        SerializeIntoHandler([writer = std::move(serializeHandler)](
                                 const CustomValue& value, std::vector<std::uint8_t>& bytes) {
            bytes = writer(value);
        }),
        std::move(deserializeHandler));
}

const SerializationTypeRegister::CustomTypeData* SerializationTypeRegister::FindByType(
    CustomType type) const {
    if (lastFound_ < _typeToCustomDataDictionary.size() &&
        _typeToCustomDataDictionary[lastFound_].type == type) {
        return &_typeToCustomDataDictionary[lastFound_];
    }
    for (std::size_t i = 0; i < _typeToCustomDataDictionary.size(); ++i) {
        if (_typeToCustomDataDictionary[i].type == type) {
            lastFound_ = i;
            return &_typeToCustomDataDictionary[i];
        }
    }
    return nullptr;
}

const SerializationTypeRegister::CustomTypeData* SerializationTypeRegister::FindByCode(
    std::uint8_t code) const {
    const std::int16_t at = _byteToCustomDataDictionary[code];
    return at < 0 ? nullptr : &_typeToCustomDataDictionary[static_cast<std::size_t>(at)];
}

void SerializationTypeRegister::GetTypeCode(const TypeDescriptor& type, TypeCode& typeCode,
                                            std::uint8_t& customTypeCode) const {
    customTypeCode = 0;
    if (type.IsSimple()) {
        typeCode = type.Code();
        return;
    }
    if (!type.IsCustom()) ThrowUnknownType(type.FullName(), true);
    customTypeCode = Lock().GetCustomTypeCode(type.Custom());
    typeCode = TypeCode::customType;
}

void SerializationTypeRegister::SerializeType(const TypedValue& content,
                                              std::span<std::uint8_t> data,
                                              std::int32_t& index) const {
    if (content.VisitSimple([&](const auto& value) { ByteSerializer::Serialize(value, data, index); })) {
        return;
    }
    if (const CustomValue* custom = content.TryGet<CustomValue>()) {
        return Lock().SerializeCustomValue(*custom, false, data, index);
    }
    ThrowUnknownType(content.Type().FullName(), false);
}

TypedValue SerializationTypeRegister::DeserializeSimpleType(TypeCode typeCode,
                                                            std::span<const std::uint8_t> data,
                                                            std::int32_t& index) const {
    const auto read = [&]<class T>(T value) -> TypedValue {
        ByteSerializer::Deserialize(value, data, index);
        return TypedValue(std::move(value));
    };
    switch (typeCode) {
        case TypeCode::byteType: return read(std::uint8_t{});
        case TypeCode::sbyteType: return read(std::int8_t{});
        case TypeCode::boolType: return read(bool{});
        case TypeCode::charByte: return read(char16_t{});
        case TypeCode::shortType: return read(std::int16_t{});
        case TypeCode::ushortType: return read(std::uint16_t{});
        case TypeCode::intType: return read(std::int32_t{});
        case TypeCode::uintType: return read(std::uint32_t{});
        case TypeCode::longType: return read(std::int64_t{});
        case TypeCode::ulongType: return read(std::uint64_t{});
        case TypeCode::floatType: return read(float{});
        case TypeCode::doubleType: return read(double{});
        case TypeCode::stringType: return read(std::string{});
        default: ThrowInvalidTypeCode(typeCode);
    }
}

CustomValue SerializationTypeRegister::DeserializeCustomType(std::uint8_t typeCode,
                                                             std::span<const std::uint8_t> data,
                                                             std::int32_t& index) const {
    return Lock().DeserializeCustomType(typeCode, data, index);
}

TypeDescriptor SerializationTypeRegister::GetSimpleType(TypeCode typeCode) const {
    if (!IsSimpleTypeCode(typeCode)) ThrowInvalidTypeCode(typeCode);
    return TypeDescriptor::Simple(typeCode);
}

CustomType SerializationTypeRegister::GetCustomType(std::uint8_t typeCode) const {
    return Lock().GetCustomType(typeCode);
}

std::uint8_t SerializationTypeRegister::Session::GetCustomTypeCode(CustomType type) const {
    const CustomTypeData* registered = register_->FindByType(type);
    if (registered == nullptr) ThrowUnknownType(type.FullName(), true);
    return registered->typeCode;
}

void SerializationTypeRegister::Session::SerializeCustomValue(const CustomValue& content,
                                                              bool withSignature,
                                                              std::span<std::uint8_t> data,
                                                              std::int32_t& index) const {
    const CustomTypeData* registered = register_->FindByType(content.Type());
    if (registered == nullptr) ThrowUnknownType(content.Type().FullName(), withSignature);
    if (withSignature) {
        // Both bytes after one range check.
        ByteSerializer::CheckRange(data.size(), index, 2);
        const std::span<std::uint8_t> signature = data.subspan(static_cast<std::size_t>(index), 2);
        std::int32_t at = 0;
        ByteSerializer::Serialize(static_cast<std::uint8_t>(TypeCode::customType), signature, at);
        ByteSerializer::Serialize(registered->typeCode, signature, at);
        index += 2;
    }
    registered->serialize(content, data, index);
}

CustomValue SerializationTypeRegister::Session::DeserializeCustomType(
    std::uint8_t typeCode, std::span<const std::uint8_t> data, std::int32_t& index) const {
    const CustomTypeData* registered = register_->FindByCode(typeCode);
    if (registered == nullptr) throw base::KeyNotFoundException();
    return registered->deserialize(data, index);
}

CustomType SerializationTypeRegister::Session::GetCustomType(std::uint8_t typeCode) const {
    const CustomTypeData* registered = register_->FindByCode(typeCode);
    if (registered == nullptr) throw base::KeyNotFoundException();
    return registered->type;
}

}  // namespace DWebSockets::Serialization
