/*
 * Registers custom record types and then answers lookups by type or by code for the writing and
 * reading of values. The three RegisterCustomType forms wrap one another until the one taking a
 * WriteHandler stores the entry, so every stored writer has the same shape. Writing goes from a
 * value's type through Registered to its entry, and reading goes from the code byte through
 * FindByCode. Types must be registered before frames use them, because an unknown type or code
 * throws.
 */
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
    throw base::ArgumentException(std::string(kUnknownType) + (fromSignature ? " " : "") + fullName);
}

}  // namespace

SerializationTypeRegister::SerializationTypeRegister() = default;

void SerializationTypeRegister::RegisterCustomType(CustomType type, std::uint8_t typeCode,
                                                   WriteHandler serializeHandler,
                                                   DeserializeHandler deserializeHandler) {
    // The lock covers the checks as well as the inserts; otherwise two threads could both find the
    // same code free and both take it.
    const std::lock_guard guard(_lockObject);
    // Both keys are checked before anything changes, so a refused
    // registration leaves no half-entered type behind.
    if (FindByType(type) != nullptr) throw base::DuplicateKeyException(type.FullName());
    if (FindByCode(typeCode) != nullptr) throw base::DuplicateKeyException(std::to_string(typeCode));
    // The reference stays valid because adding to the end of a deque leaves its elements where
    // they are. Both lookup tables and _lastFound hold this address.
    const CustomTypeData& entry = _entries.emplace_back(
        CustomTypeData{type, typeCode, std::move(serializeHandler), std::move(deserializeHandler)});
    // 256 codes, so at most 256 entries: the order table cannot overflow.
    const std::size_t count = _count.load(std::memory_order_relaxed);
    // The slot is filled before the count is raised. A reader that loads the new count with
    // acquire is then sure to see both the slot and the finished entry, which is why the slot
    // itself can be stored relaxed.
    _typeToCustomDataDictionary[count].store(&entry, std::memory_order_relaxed);
    _count.store(count + 1, std::memory_order_release);
    // This slot is read without looking at the count, so it needs a release store of its own. For
    // a moment a type can be found by type but not yet by code.
    _byteToCustomDataDictionary[typeCode].store(&entry, std::memory_order_release);
}

// The writer fills an array of the calling thread, kept between calls, which
// is then copied into the frame. The array is taken out while the writer
// runs, so a writer that writes another record does not share it.
void SerializationTypeRegister::RegisterCustomType(CustomType type, std::uint8_t typeCode,
                                                   SerializeIntoHandler serializeHandler,
                                                   DeserializeHandler deserializeHandler) {
    // The explicit WriteHandler picks the overload that stores the entry.
    RegisterCustomType(type, typeCode,
                       WriteHandler([writer = std::move(serializeHandler)](
                                        const CustomValue& value, std::span<std::uint8_t> data, std::int32_t& index) {
                           // There is one such array per thread, shared by all types registered
                           // through this overload, so it grows to fit the largest record written
                           // so far.
                           thread_local std::vector<std::uint8_t> kept;
                           // A nested writer finds kept empty and builds its own array. If the
                           // writer throws, bytes is simply destroyed and the next call starts
                           // with a fresh allocation.
                           std::vector<std::uint8_t> bytes = std::move(kept);
                           bytes.clear();
                           writer(value, bytes);
                           // A throwaway cursor into bytes; only index belongs to the caller.
                           std::int32_t from = 0;
                           ByteSerializer::CopyBytes(bytes, data, from, index);
                           kept = std::move(bytes);
                       }),
                       std::move(deserializeHandler));
}

void SerializationTypeRegister::RegisterCustomType(CustomType type, std::uint8_t typeCode,
                                                   SerializeHandler serializeHandler,
                                                   DeserializeHandler deserializeHandler) {
    // The returned array replaces bytes, so this form gains nothing from the kept capacity: each
    // value costs the allocation made by the writer itself.
    RegisterCustomType(type, typeCode,
                       SerializeIntoHandler(
                           [writer = std::move(serializeHandler)](
                               const CustomValue& value, std::vector<std::uint8_t>& bytes) { bytes = writer(value); }),
                       std::move(deserializeHandler));
}

const SerializationTypeRegister::CustomTypeData* SerializationTypeRegister::FindByType(CustomType type) const {
    // The acquire load pairs with the release store of the count, so the first count slots are
    // filled and can be read relaxed. An entry registered during the scan is just missed.
    const std::size_t count = _count.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < count; ++i) {
        const CustomTypeData* entry = _typeToCustomDataDictionary[i].load(std::memory_order_relaxed);
        if (entry->type == type) return entry;
    }
    return nullptr;
}

void SerializationTypeRegister::GetTypeCode(const TypeDescriptor& type, TypeCode& typeCode,
                                            std::uint8_t& customTypeCode) const {
    // Cleared first so that simple types report 0. Collections and the null type fail below, and
    // on any failure typeCode keeps the caller's value.
    customTypeCode = 0;
    if (type.IsSimple()) {
        typeCode = type.Code();
        return;
    }
    if (!type.IsCustom()) ThrowUnknownType(type.FullName(), true);
    customTypeCode = GetCustomTypeCode(type.Custom());
    typeCode = TypeCode::customType;
}

void SerializationTypeRegister::SerializeType(const TypedValue& content, std::span<std::uint8_t> data,
                                              std::int32_t& index) const {
    // Only the value is written here, never its type code. A simple value ends the call, a record
    // goes to its registered writer, and collections and null fall through to the error.
    if (content.VisitSimple([&](const auto& value) { ByteSerializer::Serialize(value, data, index); })) {
        return;
    }
    if (const CustomValue* custom = content.TryGet<CustomValue>()) {
        return SerializeCustomValue(*custom, false, data, index);
    }
    ThrowUnknownType(content.Type().FullName(), false);
}

TypedValue SerializationTypeRegister::DeserializeSimpleType(TypeCode typeCode, std::span<const std::uint8_t> data,
                                                            std::int32_t& index) const {
    // The argument serves only to fix T, which selects the Deserialize overload and the kind of
    // the resulting value; its zero is there to be read over. That is why each case must name the
    // exact type, such as char16_t rather than uint16_t for charByte.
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

TypeDescriptor SerializationTypeRegister::GetSimpleType(TypeCode typeCode) const {
    if (!IsSimpleTypeCode(typeCode)) ThrowInvalidTypeCode(typeCode);
    return TypeDescriptor::Simple(typeCode);
}

const SerializationTypeRegister::CustomTypeData& SerializationTypeRegister::Registered(CustomType type,
                                                                                       bool withSignature) const {
    // Any thread may have stored this pointer, so acquire is needed to see the entry behind it.
    // Threads that keep replacing each other's entry only cost extra scans, since every entry
    // lives as long as the register.
    const CustomTypeData* last = _lastFound.load(std::memory_order_acquire);
    if (last != nullptr && last->type == type) return *last;
    const CustomTypeData* registered = FindByType(type);
    // A failed lookup is not remembered, so a type registered later is found. withSignature
    // affects nothing but the error text.
    if (registered == nullptr) ThrowUnknownType(type.FullName(), withSignature);
    _lastFound.store(registered, std::memory_order_release);
    return *registered;
}

std::uint8_t SerializationTypeRegister::GetCustomTypeCode(CustomType type) const {
    return Registered(type, true).typeCode;
}

void SerializationTypeRegister::SerializeCustomValue(const CustomValue& content, bool withSignature,
                                                     std::span<std::uint8_t> data, std::int32_t& index) const {
    // Looked up before anything is written, so an unregistered type leaves data and index
    // untouched.
    const CustomTypeData& registered = Registered(content.Type(), withSignature);
    if (withSignature) {
        // Both bytes after one range check.
        ByteSerializer::CheckRange(data.size(), index, 2);
        // The two bytes go through a local cursor and index moves once afterwards. With code 7 at
        // index 10, byte 10 becomes 255, byte 11 becomes 7, and the record starts at 12.
        const std::span<std::uint8_t> signature = data.subspan(static_cast<std::size_t>(index), 2);
        std::int32_t at = 0;
        ByteSerializer::Serialize(static_cast<std::uint8_t>(TypeCode::customType), signature, at);
        ByteSerializer::Serialize(registered.typeCode, signature, at);
        index += 2;
    }
    registered.serialize(content, data, index);
}

CustomValue SerializationTypeRegister::DeserializeCustomType(std::uint8_t typeCode, std::span<const std::uint8_t> data,
                                                             std::int32_t& index) const {
    // The code is the slot number, and a byte cannot exceed the 256 slots, so no range check is
    // needed.
    const CustomTypeData* registered = FindByCode(typeCode);
    if (registered == nullptr) throw base::KeyNotFoundException();
    return registered->deserialize(data, index);
}

CustomType SerializationTypeRegister::GetCustomType(std::uint8_t typeCode) const {
    const CustomTypeData* registered = FindByCode(typeCode);
    if (registered == nullptr) throw base::KeyNotFoundException();
    return registered->type;
}

}  // namespace DWebSockets::Serialization
