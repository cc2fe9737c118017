#pragma once
// Maps the simple kinds to their type codes and holds the registered custom
// record types with their custom codes, writers and readers.
//
// A register is filled at start-up and read on every frame afterwards, from
// any thread; nothing is ever removed. So only registering takes a lock: an
// entry is complete before it is published (by a release store of its code's
// slot and of the count), entries never move, and readers take no lock at
// all. Registered writers and readers may therefore run on several threads
// at once; the ones of this program keep no state.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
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
    using SerializeIntoHandler = std::function<void(const CustomValue& value, std::vector<std::uint8_t>& bytes)>;
    // The same straight into the frame, without the copy: writes exactly the
    // record's encoding into `data` from `index` and leaves `index` just past
    // it. A record that does not fit fails with IndexOutOfRangeException.
    using WriteHandler =
        std::function<void(const CustomValue& value, std::span<std::uint8_t> data, std::int32_t& index)>;
    // Reads one record from the whole frame at `index` and leaves `index` just
    // past it. Reads past the end of `data` fail with IndexOutOfRangeException.
    using DeserializeHandler = std::function<CustomValue(std::span<const std::uint8_t> data, std::int32_t& index)>;

    struct CustomTypeData {
        CustomType type;
        std::uint8_t typeCode;
        WriteHandler serialize;
        DeserializeHandler deserialize;
    };

    SerializationTypeRegister();
    SerializationTypeRegister(const SerializationTypeRegister&) = delete;
    SerializationTypeRegister& operator=(const SerializationTypeRegister&) = delete;

    // Fails with the duplicate-key error when the type or the code is taken;
    // a refused registration changes nothing.
    void RegisterCustomType(CustomType type, std::uint8_t typeCode, WriteHandler serializeHandler,
                            DeserializeHandler deserializeHandler);
    void RegisterCustomType(CustomType type, std::uint8_t typeCode, SerializeIntoHandler serializeHandler,
                            DeserializeHandler deserializeHandler);
    void RegisterCustomType(CustomType type, std::uint8_t typeCode, SerializeHandler serializeHandler,
                            DeserializeHandler deserializeHandler);

    // Code 0 to 12 for a simple type (custom code 0); 255 and the custom code
    // for a registered type; anything else fails with the invalid-argument
    // error "Unknown type or not simple/custom. Type: " + the full name.
    void GetTypeCode(const TypeDescriptor& type, TypeCode& typeCode, std::uint8_t& customTypeCode) const;
    // The custom code of a registered type; others fail with the
    // invalid-argument error "Unknown type or not simple/custom. Type: " + name.
    std::uint8_t GetCustomTypeCode(CustomType type) const;

    // Writes a simple value with its writer, or a registered record's writer
    // bytes; anything else fails with "Unknown type or not simple/custom. Type:" + name.
    void SerializeType(const TypedValue& content, std::span<std::uint8_t> data, std::int32_t& index) const;

    // A record's writer bytes, with its signature (FF and its code) first
    // when `withSignature`. Unregistered types fail as in GetTypeCode (the
    // text without the space when there is no signature).
    void SerializeCustomValue(const CustomValue& content, bool withSignature, std::span<std::uint8_t> data,
                              std::int32_t& index) const;

    // The value of a code 0 to 12; any other code fails with the
    // invalid-argument error "Invalid type code or not simple type. Type code: " + code.
    TypedValue DeserializeSimpleType(TypeCode typeCode, std::span<const std::uint8_t> data, std::int32_t& index) const;
    // The registered reader's record; an unregistered code fails with the missing-key error.
    CustomValue DeserializeCustomType(std::uint8_t typeCode, std::span<const std::uint8_t> data,
                                      std::int32_t& index) const;

    // The simple type of a code 0 to 12; other codes fail as in DeserializeSimpleType.
    TypeDescriptor GetSimpleType(TypeCode typeCode) const;
    // The type registered for a custom code; an unregistered code fails with the missing-key error.
    CustomType GetCustomType(std::uint8_t typeCode) const;

private:
    const CustomTypeData* FindByType(CustomType type) const;
    // The entry of a registered type; others fail as in GetCustomTypeCode.
    const CustomTypeData& Registered(CustomType type, bool withSignature) const;
    const CustomTypeData* FindByCode(std::uint8_t code) const {
        return _byteToCustomDataDictionary[code].load(std::memory_order_acquire);
    }

    // Taken only while registering.
    std::mutex _lockObject;
    // The entries, in registration order; a deque, so that they never move.
    std::deque<CustomTypeData> _entries;
    // The published entries in registration order, the first `_count` of them.
    std::array<std::atomic<const CustomTypeData*>, 256> _typeToCustomDataDictionary{};
    std::atomic<std::size_t> _count{0};
    // The entry of each custom code, null where none is registered.
    std::array<std::atomic<const CustomTypeData*>, 256> _byteToCustomDataDictionary{};
    // The last type found, frames mostly carry runs of one record type. Any
    // thread may replace it; each value it ever holds is a published entry.
    mutable std::atomic<const CustomTypeData*> _lastFound{nullptr};
};

}  // namespace DWebSockets::Serialization
