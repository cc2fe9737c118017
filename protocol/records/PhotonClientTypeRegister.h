#pragma once
// Registers the record types with the realtime client library's own table
// (the second client peer's transport). The library's answer is ignored, so
// registering again after a first time changes nothing and does not fail.

#include "protocol/records/ITypeRegister.h"

namespace Vornak::Common::Protocol::Types {

class PhotonClientTypeRegister : public ITypeRegister {
public:
    PhotonClientTypeRegister() = default;

    // The writer's array form goes to the library unchanged; the reader is wrapped to read
    // the custom value's own bytes from index 0.
    void Register(DWebSockets::Serialization::CustomType type, uint8_t typeCode, SerializeTypeHandler serializeHandler,
                  DeserializeTypeHandler deserializeHandler) override;
};

}  // namespace Vornak::Common::Protocol::Types
