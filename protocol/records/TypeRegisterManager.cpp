/*
 * Binds record types to one-byte codes by handing a register a pair of writers and a reader for
 * each type. RegisterAll expands one table row per record into a RegisterRow call, which wraps the
 * serializer's member functions in lambdas. The register then holds those lambdas, and later
 * traffic goes through them straight to the serializer without passing through this class.
 */
#include "protocol/records/TypeRegisterManager.h"

namespace Vornak::Common::Protocol::Types {

using DWebSockets::Serialization::CustomType;
using DWebSockets::Serialization::CustomValue;
using Serialization::ClientServerSerializer;

namespace {

using ArrayWriter = void (ClientServerSerializer::*)(const CustomValue&, std::vector<uint8_t>&) const;
using FrameWriter = void (ClientServerSerializer::*)(const CustomValue&, std::span<uint8_t>, int32_t&) const;
using Reader = CustomValue (ClientServerSerializer::*)(std::span<const uint8_t>, int32_t&) const;

// The serializer has no state, so each handler keeps its own copy of it.
template <class Record>
void RegisterRow(ITypeRegister& typeRegister, const ClientServerSerializer& serializer, uint8_t typeCode,
                 ArrayWriter toBytes, FrameWriter intoFrame, Reader reader) {
    // The lambdas capture the member pointers and the serializer by value. They refer to nothing
    // in this call, so they stay usable after RegisterAll and its argument are gone.
    typeRegister.Register(
        CustomType::Of<Record>(), typeCode,
        SerializeTypeHandler{
            [serializer, toBytes](const CustomValue& value, std::vector<uint8_t>& bytes) {
                (serializer.*toBytes)(value, bytes);
            },
            [serializer, intoFrame](const CustomValue& value, std::span<uint8_t> target, int32_t& index) {
                (serializer.*intoFrame)(value, target, index);
            }},
        [serializer, reader](std::span<const uint8_t> bytes, int32_t& index) {
            // The index is passed on by reference, so the caller sees the position at which the
            // serializer's reader leaves it.
            return (serializer.*reader)(bytes, index);
        });
}

}  // namespace

// One row of the table: the record type, its custom code, and the name its
// writers and reader share in the serializer.
#define VORNAK_ROW(Record, typeCode, Name) \
    RegisterRow<Record>(_typeRegister, serializer, typeCode, &S::Name##ToBytes, &S::Name##ToBytes, &S::BytesTo##Name)

// The row macro relies on the names S, serializer and _typeRegister being visible here. It passes
// the same ToBytes name twice; the parameter types ArrayWriter and FrameWriter pick the overload,
// so a record needs both.
void TypeRegisterManager::RegisterAll(const ClientServerSerializer& serializer) {
    using S = ClientServerSerializer;
    // Codes are written out, not counted, so inserting a row leaves the other codes alone. Writer
    // and reader must agree on them.
    VORNAK_ROW(engine::Vector2, 0, Vector2);
    VORNAK_ROW(engine::Vector3, 1, Vector3);
    VORNAK_ROW(engine::Vector4, 2, Vector4);
    VORNAK_ROW(Input::InstantiateData, 4, InstantiateData);
    VORNAK_ROW(Input::InputData, 5, InputData);
    VORNAK_ROW(Input::NetworkTransformData, 6, NetworkTransformData);
    // The last column selects serializer methods and need not match the type: this row uses
    // PlayerInstantiateDataToBytes and BytesToPlayerInstantiateData.
    VORNAK_ROW(Input::CreatureInstantiateData, 7, PlayerInstantiateData);
    VORNAK_ROW(Status::PlayerStatus, 8, PlayerStatus);
    VORNAK_ROW(Status::LeaderboardPlayerData, 10, LeaderboardPlayerData);
    VORNAK_ROW(Input::MapObjectData, 11, MapObjectData);
    VORNAK_ROW(Input::PlayerProgressData, 12, PlayerProgressData);
    VORNAK_ROW(Input::SimpleProjectileTransformData, 20, SimpleProjectileTransformData);
    VORNAK_ROW(Input::AbilitiesUpgradeData, 40, AbilitiesUpgradeData);
    VORNAK_ROW(Input::AbilityUpgradeData, 41, AbilityUpgradeData);
    VORNAK_ROW(Input::SkinsSelectData, 50, SkinsSelectData);
    VORNAK_ROW(Input::SkinSelectData, 51, SkinSelectData);
    VORNAK_ROW(Debug::PhysicsColliderInfo, 255, PhysicsColliderInfo);
}

#undef VORNAK_ROW

}  // namespace Vornak::Common::Protocol::Types
