/*
 * Turns protocol records into wire bytes and back. A whole-record writer takes the concrete record
 * out of a CustomValue, sizes it and lays out its fields; the matching reader decodes the fields
 * at the caller's index and hands back a new CustomValue. The static element functions do the same
 * on concrete records, so an enclosing record can run them in turn over one offset. That index or
 * offset, passed by reference, is the only state carried between calls, so calls must follow the
 * buffer's order. With no lengths between values, a writer and its reader must change together.
 */
#pragma once
// Writers and readers of every custom record of the game-server messages.
// A custom value travels as exactly its writer's bytes with no length, so
// each reader consumes exactly what its writer produced.
//
// Writers size the record first and fill one zero-filled array of exactly
// that size from index 0. The second form of each writer fills a caller's
// reused array instead of allocating; the third writes the same bytes
// straight into a caller's frame at an index (the in-house register's
// path), checking first that they fit, then zero-filling them.
// Readers take the whole received buffer and the record's first index, and
// leave the index just past the record; a buffer ending inside a record
// fails with base::IndexOutOfRangeException. A value of another record type
// than the writer's fails with base::InvalidCastException.
//
// Stateless: one instance may serve any number of threads.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "protocol/records/AbilitiesUpgradeData.h"
#include "protocol/records/AbilityUpgradeData.h"
#include "protocol/records/CreatureInstantiateData.h"
#include "protocol/records/InputData.h"
#include "protocol/records/InstantiateData.h"
#include "protocol/records/LeaderboardPlayerData.h"
#include "protocol/records/MapObjectData.h"
#include "protocol/records/NetworkTransformData.h"
#include "protocol/records/PhysicsColliderInfo.h"
#include "protocol/records/PlayerProgressData.h"
#include "protocol/records/PlayerStatus.h"
#include "protocol/records/SimpleProjectileTransformData.h"
#include "protocol/records/SkinSelectData.h"
#include "protocol/records/SkinsSelectData.h"
#include "protocol/serialization/CustomValue.h"

namespace Vornak::Common::Serialization {

// Each writer name is overloaded to fit the callbacks of SerializeTypeHandler: the form filling a
// caller's array matches toBytes, and the form taking a span and an index matches intoFrame.
// Readers match DeserializeTypeHandler. A bare pointer to an overloaded writer is ambiguous, so
// wrap the call in a lambda or cast to the wanted signature.
class ClientServerSerializer {
public:
    using Bytes = std::vector<uint8_t>;
    using Value = DWebSockets::Serialization::CustomValue;

    ClientServerSerializer() = default;

    // Whole records, in the order of their custom codes' registration.
    Bytes Vector2ToBytes(const Value& value) const;
    // The array ends up holding just this record, so whatever the previous call left in it is
    // gone. Copy or send those bytes before reusing the array, and keep no pointer or span into it
    // across calls, since a size change may move its storage.
    void Vector2ToBytes(const Value& value, Bytes& bytes) const;
    // The index counts from the start of target, not from the start of the record. The span owns
    // nothing, so the frame must keep its storage until the call returns.
    void Vector2ToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    // A wrong choice of reader may go unnoticed here: it could take a different number of bytes,
    // and every value after it would then be read from the wrong place. The caller has to pick the
    // reader that belongs to the record's type code.
    Value BytesToVector2(std::span<const uint8_t> bytes, int32_t& index) const;

    // Vectors of different sizes are different record types to CustomValue. A value holding a
    // Vector2 is refused here, not widened with a zero third component.
    Bytes Vector3ToBytes(const Value& value) const;
    void Vector3ToBytes(const Value& value, Bytes& bytes) const;
    void Vector3ToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToVector3(std::span<const uint8_t> bytes, int32_t& index) const;

    Bytes Vector4ToBytes(const Value& value) const;
    void Vector4ToBytes(const Value& value, Bytes& bytes) const;
    void Vector4ToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToVector4(std::span<const uint8_t> bytes, int32_t& index) const;

    // The record takes 16 bytes whatever its values, so one written at index 8 leaves the index at
    // 24.
    Bytes InstantiateDataToBytes(const Value& value) const;
    void InstantiateDataToBytes(const Value& value, Bytes& bytes) const;
    void InstantiateDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToInstantiateData(std::span<const uint8_t> bytes, int32_t& index) const;

    // Direction takes 2 bytes, radius 1 and buttons 1, so the new array has 4. It is allocated on
    // every call; the frame form below avoids that for a record sent this often.
    Bytes InputDataToBytes(const Value& value) const;
    void InputDataToBytes(const Value& value, Bytes& bytes) const;
    // With index 10 and a 14-byte target the record just fits: 10 + 4 = 14, and the index ends at
    // 14. With a 13-byte target the range check throws first, so the index is still 10 and the
    // target is unchanged.
    void InputDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToInputData(std::span<const uint8_t> bytes, int32_t& index) const;

    Bytes NetworkTransformDataToBytes(const Value& value) const;
    void NetworkTransformDataToBytes(const Value& value, Bytes& bytes) const;
    // The layout runs twice over the record, once to add up its size and once to write it. Both
    // passes must see the same values, or the bytes written would not match the range that was
    // checked, so nothing may change the record during the call.
    void NetworkTransformDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToNetworkTransformData(std::span<const uint8_t> bytes, int32_t& index) const;

    // The value must hold a CreatureInstantiateData; the name used in this method is not the
    // record's type name. The size varies with the nickname and the number of chosen abilities, so
    // the size of one record says nothing about the next.
    Bytes PlayerInstantiateDataToBytes(const Value& value) const;
    void PlayerInstantiateDataToBytes(const Value& value, Bytes& bytes) const;
    void PlayerInstantiateDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToPlayerInstantiateData(std::span<const uint8_t> bytes, int32_t& index) const;

    Bytes PlayerStatusToBytes(const Value& value) const;
    void PlayerStatusToBytes(const Value& value, Bytes& bytes) const;
    void PlayerStatusToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToPlayerStatus(std::span<const uint8_t> bytes, int32_t& index) const;

    // Which fields are written depends on the change flags in the record. With changes = 2 the
    // mass travels together with isMine, but a nickname or crown set in the record is left out, so
    // set the flag along with the field.
    Bytes LeaderboardPlayerDataToBytes(const Value& value) const;
    void LeaderboardPlayerDataToBytes(const Value& value, Bytes& bytes) const;
    void LeaderboardPlayerDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    // A field whose flag is clear was not in the bytes, so test IsNicknameChanged, IsMassChanged
    // or IsHasCrownChanged before applying it. Rows are matched by position, so they have to be
    // applied in the order they were sent.
    Value BytesToLeaderboardPlayerData(std::span<const uint8_t> bytes, int32_t& index) const;

    Bytes MapObjectDataToBytes(const Value& value) const;
    void MapObjectDataToBytes(const Value& value, Bytes& bytes) const;
    void MapObjectDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToMapObjectData(std::span<const uint8_t> bytes, int32_t& index) const;

    Bytes PlayerProgressDataToBytes(const Value& value) const;
    void PlayerProgressDataToBytes(const Value& value, Bytes& bytes) const;
    void PlayerProgressDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToPlayerProgressData(std::span<const uint8_t> bytes, int32_t& index) const;

    Bytes SimpleProjectileTransformDataToBytes(const Value& value) const;
    void SimpleProjectileTransformDataToBytes(const Value& value, Bytes& bytes) const;
    void SimpleProjectileTransformDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToSimpleProjectileTransformData(std::span<const uint8_t> bytes, int32_t& index) const;

    // AbilitiesUpgradeData and AbilityUpgradeData are two record types with nearly the same name.
    // A writer given the other one throws, but the readers have only bytes to go by, so a mix-up
    // there can pass unnoticed.
    Bytes AbilitiesUpgradeDataToBytes(const Value& value) const;
    void AbilitiesUpgradeDataToBytes(const Value& value, Bytes& bytes) const;
    void AbilitiesUpgradeDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToAbilitiesUpgradeData(std::span<const uint8_t> bytes, int32_t& index) const;

    Bytes AbilityUpgradeDataToBytes(const Value& value) const;
    void AbilityUpgradeDataToBytes(const Value& value, Bytes& bytes) const;
    void AbilityUpgradeDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToAbilityUpgradeData(std::span<const uint8_t> bytes, int32_t& index) const;

    // The same care is due with SkinsSelectData and SkinSelectData: the names differ by one
    // letter, and since all readers share one signature, pairing the writer of one with the reader
    // of the other would still compile.
    Bytes SkinsSelectDataToBytes(const Value& value) const;
    void SkinsSelectDataToBytes(const Value& value, Bytes& bytes) const;
    void SkinsSelectDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToSkinsSelectData(std::span<const uint8_t> bytes, int32_t& index) const;

    Bytes SkinSelectDataToBytes(const Value& value) const;
    void SkinSelectDataToBytes(const Value& value, Bytes& bytes) const;
    void SkinSelectDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToSkinSelectData(std::span<const uint8_t> bytes, int32_t& index) const;

    Bytes PhysicsColliderInfoToBytes(const Value& value) const;
    void PhysicsColliderInfoToBytes(const Value& value, Bytes& bytes) const;
    void PhysicsColliderInfoToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const;
    Value BytesToPhysicsColliderInfo(std::span<const uint8_t> bytes, int32_t& index) const;

    // Element pairs: the same layouts, for records nested in other records.
    static void PerElementSerializeVector2(const engine::Vector2& record, std::span<uint8_t> target,
                                           int32_t& targetOffset);
    // Fills the caller's record in place. The offset is named targetOffset in the readers too, but
    // there it is a position in source.
    static void PerElementDeserializeVector2(engine::Vector2& record, std::span<const uint8_t> source,
                                             int32_t& targetOffset);
    static void PerElementSerializeVector3(const engine::Vector3& record, std::span<uint8_t> target,
                                           int32_t& targetOffset);
    static void PerElementDeserializeVector3(engine::Vector3& record, std::span<const uint8_t> source,
                                             int32_t& targetOffset);
    static void PerElementSerializeVector4(const engine::Vector4& record, std::span<uint8_t> target,
                                           int32_t& targetOffset);
    static void PerElementDeserializeVector4(engine::Vector4& record, std::span<const uint8_t> source,
                                             int32_t& targetOffset);
    // Takes the record by its own type, so the compiler checks it; the run-time type check on a
    // CustomValue has no part here.
    static void PerElementSerializeInstantiateData(const Input::InstantiateData& record, std::span<uint8_t> target,
                                                   int32_t& targetOffset);
    static void PerElementDeserializeInstantiateData(Input::InstantiateData& record, std::span<const uint8_t> source,
                                                     int32_t& targetOffset);
    // Successive element calls share one offset variable: an InputData written at 0 moves it to 4,
    // and an InstantiateData written next moves it to 20.
    static void PerElementSerializeInputData(const Input::InputData& record, std::span<uint8_t> target,
                                             int32_t& targetOffset);
    static void PerElementDeserializeInputData(Input::InputData& record, std::span<const uint8_t> source,
                                               int32_t& targetOffset);
    // CreatureInstantiateData holds a record of this type as its transform, so a change to this
    // encoding has to be weighed for both records.
    static void PerElementSerializeNetworkTransformData(const Input::NetworkTransformData& record,
                                                        std::span<uint8_t> target, int32_t& targetOffset);
    static void PerElementDeserializeNetworkTransformData(Input::NetworkTransformData& record,
                                                          std::span<const uint8_t> source, int32_t& targetOffset);
    static void PerElementSerializePlayerInstantiateData(const Input::CreatureInstantiateData& record,
                                                         std::span<uint8_t> target, int32_t& targetOffset);
    static void PerElementDeserializePlayerInstantiateData(Input::CreatureInstantiateData& record,
                                                           std::span<const uint8_t> source, int32_t& targetOffset);
    static void PerElementSerializePlayerStatus(const Status::PlayerStatus& record, std::span<uint8_t> target,
                                                int32_t& targetOffset);
    static void PerElementDeserializePlayerStatus(Status::PlayerStatus& record, std::span<const uint8_t> source,
                                                  int32_t& targetOffset);
    static void PerElementSerializeLeaderboardPlayerData(const Status::LeaderboardPlayerData& record,
                                                         std::span<uint8_t> target, int32_t& targetOffset);
    // Hand in a fresh record, or one whose old values may remain: fields without their flag get
    // nothing from source.
    static void PerElementDeserializeLeaderboardPlayerData(Status::LeaderboardPlayerData& record,
                                                           std::span<const uint8_t> source, int32_t& targetOffset);
    static void PerElementSerializeMapObjectData(const Input::MapObjectData& record, std::span<uint8_t> target,
                                                 int32_t& targetOffset);
    static void PerElementDeserializeMapObjectData(Input::MapObjectData& record, std::span<const uint8_t> source,
                                                   int32_t& targetOffset);
    static void PerElementSerializePlayerProgressData(const Input::PlayerProgressData& record,
                                                      std::span<uint8_t> target, int32_t& targetOffset);
    static void PerElementDeserializePlayerProgressData(Input::PlayerProgressData& record,
                                                        std::span<const uint8_t> source, int32_t& targetOffset);
    static void PerElementSerializeSimpleProjectileTransformData(const Input::SimpleProjectileTransformData& record,
                                                                 std::span<uint8_t> target, int32_t& targetOffset);
    static void PerElementDeserializeSimpleProjectileTransformData(Input::SimpleProjectileTransformData& record,
                                                                   std::span<const uint8_t> source,
                                                                   int32_t& targetOffset);
    static void PerElementSerializeAbilitiesUpgradeData(const Input::AbilitiesUpgradeData& record,
                                                        std::span<uint8_t> target, int32_t& targetOffset);
    static void PerElementDeserializeAbilitiesUpgradeData(Input::AbilitiesUpgradeData& record,
                                                          std::span<const uint8_t> source, int32_t& targetOffset);
    static void PerElementSerializeAbilityUpgradeData(const Input::AbilityUpgradeData& record,
                                                      std::span<uint8_t> target, int32_t& targetOffset);
    static void PerElementDeserializeAbilityUpgradeData(Input::AbilityUpgradeData& record,
                                                        std::span<const uint8_t> source, int32_t& targetOffset);
    static void PerElementSerializeSkinsSelectData(const Input::SkinsSelectData& record, std::span<uint8_t> target,
                                                   int32_t& targetOffset);
    static void PerElementDeserializeSkinsSelectData(Input::SkinsSelectData& record, std::span<const uint8_t> source,
                                                     int32_t& targetOffset);
    static void PerElementSerializeSkinSelectData(const Input::SkinSelectData& record, std::span<uint8_t> target,
                                                  int32_t& targetOffset);
    static void PerElementDeserializeSkinSelectData(Input::SkinSelectData& record, std::span<const uint8_t> source,
                                                    int32_t& targetOffset);
    static void PerElementSerializePhysicsColliderInfo(const Debug::PhysicsColliderInfo& record,
                                                       std::span<uint8_t> target, int32_t& targetOffset);
    static void PerElementDeserializePhysicsColliderInfo(Debug::PhysicsColliderInfo& record,
                                                         std::span<const uint8_t> source, int32_t& targetOffset);
};

}  // namespace Vornak::Common::Serialization
