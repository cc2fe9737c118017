/*
 * Passes record types on to the realtime library, wrapping each reader because the library's
 * callback supplies bytes but no index.
 */
#include "protocol/records/PhotonClientTypeRegister.h"

#include "protocol/records/RealtimeLibraryTypes.h"

namespace Vornak::Common::Protocol::Types {

void PhotonClientTypeRegister::Register(DWebSockets::Serialization::CustomType type, uint8_t typeCode,
                                        SerializeTypeHandler serializeHandler,
                                        DeserializeTypeHandler deserializeHandler) {
    // Both handlers are moved on, and the lambda owns the reader, so it stays usable after
    // Register returns.
    RealtimeLibraryTypes::RegisterType(type, typeCode, std::move(serializeHandler.toBytes),
                                       [reader = std::move(deserializeHandler)](std::span<const uint8_t> bytes) {
                                           int32_t index = 0;
                                           return reader(bytes, index);
                                       });
}

}  // namespace Vornak::Common::Protocol::Types
