#pragma once
// Maps the simple kinds to their type codes and holds the registered custom
// record types with their custom codes, writers and readers.
//
// Simple types need no lock. The custom tables are guarded by one lock, held
// also while a registered writer or reader runs. A Session holds the lock
// for as long as it lives and offers the custom operations without taking
// it again: the message serializer keeps one for a whole frame, so the lock
// is paid once per frame rather than once per custom value. The register's
// own operations take the lock per call; it is recursive, so calling them
// while a session is open on the same thread is safe.
//
// A register is filled once, before the first frame is written or read, and
// nothing is ever removed.

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "protocol/serialization/CustomType.h"
#include "protocol/serialization/CustomValue.h"
#include "protocol/serialization/TypeCode.h"
#include "protocol/serialization/TypeDescriptor.h"
#include "protocol/serialization/TypedValue.h"

namespace DWebSockets::Serialization {

class SerializationTypeRegister {
public:
    // A custom record in, its encoding out: a new array holding exactly the record's bytes.
    using SerializeHandler = std::function<std::vector<std::uint8_t>(const CustomValue& value)>;
    // The same without an allocation per value: sets `bytes` (which arrives
    // empty, with capacity kept from earlier calls) to exactly the record's
    // encoding, e.g. bytes.resize(size) for a zero-filled array, then writes
    // from index 0. The register copies the bytes into the frame.
    using SerializeIntoHandler =
        std::function<void(const CustomValue& value, std::vector<std::uint8_t>& bytes)>;
    // The same straight into the frame, without the copy: writes exactly the
    // record's encoding into `data` from `index` and leaves `index` just past
    // it. A record that does not fit fails with IndexOutOfRangeException.
    using WriteHandler = std::function<void(const CustomValue& value, std::span<std::uint8_t> data,
                                            std::int32_t& index)>;
    // Reads one record from the whole frame at `index` and leaves `index` just
    // past it. Reads past the end of `data` fail with IndexOutOfRangeException.
    using DeserializeHandler =
        std::function<CustomValue(std::span<const std::uint8_t> data, std::int32_t& index)>;

    struct CustomTypeData {
        CustomType type;
        std::uint8_t typeCode;
        WriteHandler serialize;
        DeserializeHandler deserialize;
    };

    // The custom operations under the register's lock, held while the session lives.
    class Session {
    public:
        const SerializationTypeRegister& Register() const { return *register_; }

        // The custom code of a registered type; others fail with the
        // invalid-argument error "Unknown type or not simple/custom. Type: " + name.
        std::uint8_t GetCustomTypeCode(CustomType type) const;
        // A record's writer bytes, with its signature (FF and its code) first
        // when `withSignature`. Unregistered types fail as in GetCustomTypeCode
        // (the text without the space when there is no signature).
        void SerializeCustomValue(const CustomValue& content, bool withSignature,
                                  std::span<std::uint8_t> data, std::int32_t& index) const;
        // The registered reader's record; an unregistered code fails with the missing-key error.
        CustomValue DeserializeCustomType(std::uint8_t typeCode, std::span<const std::uint8_t> data,
                                          std::int32_t& index) const;
        // The type registered for a code; an unregistered code fails with the missing-key error.
        CustomType GetCustomType(std::uint8_t typeCode) const;

    private:
        friend class SerializationTypeRegister;
        explicit Session(const SerializationTypeRegister& owner)
            : register_(&owner), lock_(owner._lockObject) {}

        const SerializationTypeRegister* register_;
        std::unique_lock<std::recursive_mutex> lock_;
    };

    SerializationTypeRegister();
    SerializationTypeRegister(const SerializationTypeRegister&) = delete;
    SerializationTypeRegister& operator=(const SerializationTypeRegister&) = delete;

    [[nodiscard]] Session Lock() const { return Session(*this); }

    // Fails with the duplicate-key error when the type or the code is taken;
    // a refused registration changes nothing.
    void RegisterCustomType(CustomType type, std::uint8_t typeCode, WriteHandler serializeHandler,
                            DeserializeHandler deserializeHandler);
    void RegisterCustomType(CustomType type, std::uint8_t typeCode,
                            SerializeIntoHandler serializeHandler,
                            DeserializeHandler deserializeHandler);
    void RegisterCustomType(CustomType type, std::uint8_t typeCode,
                            SerializeHandler serializeHandler,
                            DeserializeHandler deserializeHandler);

    // Code 0 to 12 for a simple type (custom code 0); 255 and the custom code
    // for a registered type; anything else fails with the invalid-argument
    // error "Unknown type or not simple/custom. Type: " + the full name.
    void GetTypeCode(const TypeDescriptor& type, TypeCode& typeCode,
                     std::uint8_t& customTypeCode) const;

    // Writes a simple value with its writer, or a registered record's writer
    // bytes; anything else fails with "Unknown type or not simple/custom. Type:" + name.
    void SerializeType(const TypedValue& content, std::span<std::uint8_t> data,
                       std::int32_t& index) const;

    // A custom record, with its signature (FF and its code) first when
    // `withSignature`; unregistered types fail as in GetTypeCode.
    void SerializeCustomValue(const CustomValue& content, bool withSignature,
                              std::span<std::uint8_t> data, std::int32_t& index) const {
        Lock().SerializeCustomValue(content, withSignature, data, index);
    }

    // The value of a code 0 to 12; any other code fails with the
    // invalid-argument error "Invalid type code or not simple type. Type code: " + code.
    TypedValue DeserializeSimpleType(TypeCode typeCode, std::span<const std::uint8_t> data,
                                     std::int32_t& index) const;
    // The registered reader's record; an unregistered code fails with the missing-key error.
    CustomValue DeserializeCustomType(std::uint8_t typeCode, std::span<const std::uint8_t> data,
                                      std::int32_t& index) const;

    // The simple type of a code 0 to 12; other codes fail as in DeserializeSimpleType.
    TypeDescriptor GetSimpleType(TypeCode typeCode) const;
    // The type registered for a custom code; an unregistered code fails with the missing-key error.
    CustomType GetCustomType(std::uint8_t typeCode) const;

private:
    const CustomTypeData* FindByType(CustomType type) const;    // lock held; remembers the last hit
    const CustomTypeData* FindByCode(std::uint8_t code) const;  // lock held

    mutable std::recursive_mutex _lockObject;
    std::vector<CustomTypeData> _typeToCustomDataDictionary;
    // Index into the type table per custom code, -1 where none is registered.
    std::array<std::int16_t, 256> _byteToCustomDataDictionary;
    // The last type found: frames mostly carry runs of one record type.
    mutable std::size_t lastFound_ = 0;
    // The output of writers that do not write into the frame, reused under the lock.
    mutable std::vector<std::uint8_t> writerBytes_;
};

}  // namespace DWebSockets::Serialization
