#pragma once
// A transport's registration of the custom record types: each transport
// (the in-house serializer's register, the realtime library) wraps the
// writer and reader of a record in its own callback form.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "protocol/serialization/CustomType.h"
#include "protocol/serialization/CustomValue.h"

namespace Vornak::Common::Protocol::Types {

// A record in, its encoding out: sets `bytes` to exactly the record's bytes
// (a zero-filled array of its size, written from index 0). The array is the
// caller's, so a transport can reuse one array for every value it writes.
using SerializeTypeHandler = std::function<void(
    const DWebSockets::Serialization::CustomValue& value, std::vector<uint8_t>& bytes)>;
// Reads one record at `index` and leaves `index` just past it.
using DeserializeTypeHandler = std::function<DWebSockets::Serialization::CustomValue(
    std::span<const uint8_t> bytes, int32_t& index)>;

class ITypeRegister {
public:
    virtual ~ITypeRegister() = default;

    // Refusing a type or code (one registered twice) throws.
    virtual void Register(DWebSockets::Serialization::CustomType type, uint8_t typeCode,
                          SerializeTypeHandler serializeHandler,
                          DeserializeTypeHandler deserializeHandler) = 0;
};

}  // namespace Vornak::Common::Protocol::Types
