/*
 * Ties custom types to one-byte codes and a pair of callbacks in one table. RegisterType adds rows
 * under Update; Serialize finds a row by type and Deserialize by code, both under Read, so a row
 * must be registered before either can use it.
 */
#include "protocol/records/RealtimeLibraryTypes.h"

#include "base/Guarded.h"

namespace Vornak::Common::Protocol::Types {

using DWebSockets::Serialization::CustomType;
using DWebSockets::Serialization::CustomValue;

namespace {

struct Entry {
    CustomType type;
    uint8_t typeCode;
    RealtimeLibraryTypes::SerializeMethod serialize;
    RealtimeLibraryTypes::DeserializeMethod deserialize;
};

// The library's process-wide table.
base::Guarded<std::vector<Entry>>& TheTable() {
    // Built on the first call, so a static initializer in another file can already register.
    static base::Guarded<std::vector<Entry>> table;
    return table;
}

}  // namespace

bool RealtimeLibraryTypes::RegisterType(CustomType type, uint8_t typeCode, SerializeMethod serialize,
                                        DeserializeMethod deserialize) {
    return TheTable().Update([&](std::vector<Entry>& entries) {
        for (const Entry& entry : entries) {
            // Either clash refuses the row: after type A with code 1, both A with 2 and B with 1
            // return false. The lookups can therefore stop at their first match.
            if (entry.type == type || entry.typeCode == typeCode) return false;
        }
        entries.push_back({type, typeCode, std::move(serialize), std::move(deserialize)});
        return true;
    });
}

std::optional<uint8_t> RealtimeLibraryTypes::Serialize(const CustomValue& value, std::vector<uint8_t>& bytes) {
    return TheTable().Read([&](const std::vector<Entry>& entries) -> std::optional<uint8_t> {
        for (const Entry& entry : entries) {
            if (entry.type != value.Type()) continue;
            // Cleared only once a row is found, so an unregistered type leaves the caller's bytes
            // as they were.
            bytes.clear();
            entry.serialize(value, bytes);
            return entry.typeCode;
        }
        return std::nullopt;
    });
}

std::optional<CustomValue> RealtimeLibraryTypes::Deserialize(uint8_t typeCode, std::span<const uint8_t> bytes) {
    return TheTable().Read([&](const std::vector<Entry>& entries) -> std::optional<CustomValue> {
        for (const Entry& entry : entries) {
            if (entry.typeCode == typeCode) return entry.deserialize(bytes);
        }
        return std::nullopt;
    });
}

}  // namespace Vornak::Common::Protocol::Types
