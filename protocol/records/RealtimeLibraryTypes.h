#pragma once
// Stand-in for the custom-type registration of the published realtime client
// library that the second client peer is built on. The library keeps one
// process-wide table; its callbacks see a custom value's own bytes alone.
// The peer over it cannot open a connection, so this table is only filled,
// looked up and used through these calls.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "protocol/serialization/CustomType.h"
#include "protocol/serialization/CustomValue.h"

namespace Vornak::Common::Protocol::Types {

class RealtimeLibraryTypes {
public:
    using SerializeMethod =
        std::function<void(const DWebSockets::Serialization::CustomValue& value, std::vector<uint8_t>& bytes)>;
    using DeserializeMethod = std::function<DWebSockets::Serialization::CustomValue(std::span<const uint8_t> bytes)>;

    RealtimeLibraryTypes() = delete;

    // False, and nothing changes, when the type or the code is taken.
    static bool RegisterType(DWebSockets::Serialization::CustomType type, uint8_t typeCode, SerializeMethod serialize,
                             DeserializeMethod deserialize);

    // The code and bytes of a registered record; none for an unregistered type.
    static std::optional<uint8_t> Serialize(const DWebSockets::Serialization::CustomValue& value,
                                            std::vector<uint8_t>& bytes);
    // The record of a registered code read from its bytes; none for an unregistered code.
    static std::optional<DWebSockets::Serialization::CustomValue> Deserialize(uint8_t typeCode,
                                                                              std::span<const uint8_t> bytes);
};

}  // namespace Vornak::Common::Protocol::Types
