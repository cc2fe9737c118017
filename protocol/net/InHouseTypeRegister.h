#pragma once
// The in-house transport's side of the record registration: enters every
// record type handed to it into a SerializationTypeRegister.

#include <cstdint>

#include "protocol/records/ITypeRegister.h"
#include "protocol/serialization/SerializationTypeRegister.h"

namespace Vornak::Common::Protocol::Types {

class InHouseTypeRegister : public ITypeRegister {
public:
    // The register must outlive this adapter (not the handlers it enters).
    explicit InHouseTypeRegister(DWebSockets::Serialization::SerializationTypeRegister& target) : target_(target) {}

    void Register(DWebSockets::Serialization::CustomType type, std::uint8_t typeCode,
                  SerializeTypeHandler serializeHandler, DeserializeTypeHandler deserializeHandler) override;

    // Every record type of the game, in the registration table's order, into a fresh register.
    static void RegisterGameTypes(DWebSockets::Serialization::SerializationTypeRegister& target);

private:
    DWebSockets::Serialization::SerializationTypeRegister& target_;
};

}  // namespace Vornak::Common::Protocol::Types
