#pragma once
// The one table of which record travels under which custom code, handed to a
// transport's register. Run once per register, before any frame is written
// or read.

#include "protocol/records/ClientServerSerializer.h"
#include "protocol/records/ITypeRegister.h"

namespace Vornak::Common::Protocol::Types {

class TypeRegisterManager {
public:
    // The register must outlive the manager.
    explicit TypeRegisterManager(ITypeRegister& typeRegister) : _typeRegister(typeRegister) {}

    // Registers the seventeen record types in table order, with handlers
    // bound to the serializer's writers and readers. Stops at the first row
    // the register refuses and lets its error pass; earlier rows stay.
    void RegisterAll(const Serialization::ClientServerSerializer& serializer);

private:
    ITypeRegister& _typeRegister;
};

}  // namespace Vornak::Common::Protocol::Types
