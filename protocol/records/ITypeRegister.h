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

// A record's writer, in the two forms a transport may take. Both give the
// record's exact encoding: a zero-filled array of its size, written from
// the record's first byte.
struct SerializeTypeHandler {
    // Sets `bytes` to exactly the record's bytes. The array is the caller's,
    // so a transport can reuse one array for every value it writes.
    std::function<void(const DWebSockets::Serialization::CustomValue& value, std::vector<uint8_t>& bytes)> toBytes;
    // Writes the same bytes straight into a frame, from `index`, and leaves
    // `index` just past them; a record that does not fit fails with
    // base::IndexOutOfRangeException before anything is written.
    std::function<void(const DWebSockets::Serialization::CustomValue& value, std::span<uint8_t> target, int32_t& index)>
        intoFrame;
};
// Reads one record at `index` and leaves `index` just past it.
using DeserializeTypeHandler =
    std::function<DWebSockets::Serialization::CustomValue(std::span<const uint8_t> bytes, int32_t& index)>;

class ITypeRegister {
public:
    virtual ~ITypeRegister() = default;

    // Refusing a type or code (one registered twice) throws.
    virtual void Register(DWebSockets::Serialization::CustomType type, uint8_t typeCode,
                          SerializeTypeHandler serializeHandler, DeserializeTypeHandler deserializeHandler) = 0;
};

}  // namespace Vornak::Common::Protocol::Types
