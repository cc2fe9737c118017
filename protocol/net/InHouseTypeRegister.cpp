/*
 * Carries the game's record types into a SerializationTypeRegister by posing as the ITypeRegister
 * that TypeRegisterManager fills. Of a record's serialize handlers, the frame-writing one alone is
 * passed on.
 */
#include "protocol/net/InHouseTypeRegister.h"

#include <utility>

#include "protocol/records/ClientServerSerializer.h"
#include "protocol/records/TypeRegisterManager.h"

namespace Vornak::Common::Protocol::Types {

void InHouseTypeRegister::Register(DWebSockets::Serialization::CustomType type, std::uint8_t typeCode,
                                   SerializeTypeHandler serializeHandler, DeserializeTypeHandler deserializeHandler) {
    // Records go straight into the frame.
    target_.RegisterCustomType(type, typeCode, std::move(serializeHandler.intoFrame), std::move(deserializeHandler));
}

void InHouseTypeRegister::RegisterGameTypes(DWebSockets::Serialization::SerializationTypeRegister& target) {
    // The adapter and the serializer last only for this call, while the entered handlers live on
    // in the target.
    InHouseTypeRegister adapter(target);
    TypeRegisterManager(adapter).RegisterAll(Serialization::ClientServerSerializer());
}

}  // namespace Vornak::Common::Protocol::Types
