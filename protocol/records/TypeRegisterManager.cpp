#include "protocol/records/TypeRegisterManager.h"

namespace Vornak::Common::Protocol::Types {

using DWebSockets::Serialization::CustomType;
using DWebSockets::Serialization::CustomValue;
using Serialization::ClientServerSerializer;

namespace {

using Writer = void (ClientServerSerializer::*)(const CustomValue&, std::vector<uint8_t>&) const;
using Reader = CustomValue (ClientServerSerializer::*)(std::span<const uint8_t>, int32_t&) const;

// The serializer has no state, so each handler keeps its own copy of it.
template <class Record>
void RegisterRow(ITypeRegister& typeRegister, const ClientServerSerializer& serializer,
                 uint8_t typeCode, Writer writer, Reader reader) {
    typeRegister.Register(
        CustomType::Of<Record>(), typeCode,
        [serializer, writer](const CustomValue& value, std::vector<uint8_t>& bytes) {
            (serializer.*writer)(value, bytes);
        },
        [serializer, reader](std::span<const uint8_t> bytes, int32_t& index) {
            return (serializer.*reader)(bytes, index);
        });
}

}  // namespace

void TypeRegisterManager::RegisterAll(const ClientServerSerializer& serializer) {
    using S = ClientServerSerializer;
    auto& r = _typeRegister;
    const auto& s = serializer;
    RegisterRow<engine::Vector2>(r, s, 0, &S::Vector2ToBytes, &S::BytesToVector2);
    RegisterRow<engine::Vector3>(r, s, 1, &S::Vector3ToBytes, &S::BytesToVector3);
    RegisterRow<engine::Vector4>(r, s, 2, &S::Vector4ToBytes, &S::BytesToVector4);
    RegisterRow<Input::InstantiateData>(r, s, 4, &S::InstantiateDataToBytes,
                                        &S::BytesToInstantiateData);
    RegisterRow<Input::InputData>(r, s, 5, &S::InputDataToBytes, &S::BytesToInputData);
    RegisterRow<Input::NetworkTransformData>(r, s, 6, &S::NetworkTransformDataToBytes,
                                             &S::BytesToNetworkTransformData);
    RegisterRow<Input::CreatureInstantiateData>(r, s, 7, &S::PlayerInstantiateDataToBytes,
                                                &S::BytesToPlayerInstantiateData);
    RegisterRow<Status::PlayerStatus>(r, s, 8, &S::PlayerStatusToBytes, &S::BytesToPlayerStatus);
    RegisterRow<Status::LeaderboardPlayerData>(r, s, 10, &S::LeaderboardPlayerDataToBytes,
                                               &S::BytesToLeaderboardPlayerData);
    RegisterRow<Input::MapObjectData>(r, s, 11, &S::MapObjectDataToBytes, &S::BytesToMapObjectData);
    RegisterRow<Input::PlayerProgressData>(r, s, 12, &S::PlayerProgressDataToBytes,
                                           &S::BytesToPlayerProgressData);
    RegisterRow<Input::SimpleProjectileTransformData>(r, s, 20,
                                                      &S::SimpleProjectileTransformDataToBytes,
                                                      &S::BytesToSimpleProjectileTransformData);
    RegisterRow<Input::AbilitiesUpgradeData>(r, s, 40, &S::AbilitiesUpgradeDataToBytes,
                                             &S::BytesToAbilitiesUpgradeData);
    RegisterRow<Input::AbilityUpgradeData>(r, s, 41, &S::AbilityUpgradeDataToBytes,
                                           &S::BytesToAbilityUpgradeData);
    RegisterRow<Input::SkinsSelectData>(r, s, 50, &S::SkinsSelectDataToBytes,
                                        &S::BytesToSkinsSelectData);
    RegisterRow<Input::SkinSelectData>(r, s, 51, &S::SkinSelectDataToBytes,
                                       &S::BytesToSkinSelectData);
    RegisterRow<Debug::PhysicsColliderInfo>(r, s, 255, &S::PhysicsColliderInfoToBytes,
                                            &S::BytesToPhysicsColliderInfo);
}

}  // namespace Vornak::Common::Protocol::Types
