#include "protocol/records/ClientServerSerializer.h"

#include <cstring>

#include "base/Exceptions.h"
#include "protocol/records/RecordFieldStreams.h"
#include "protocol/serialization/ByteSerializer.h"

namespace Vornak::Common::Serialization {

namespace {

using DWebSockets::Serialization::CustomValue;

// ---- Layouts, fields in wire order (see RecordFieldStreams.h) ----

constexpr auto kPlainElement = [](auto& io, auto& element) { io.Value(element); };

template <class Io, class R>
void Vector2Layout(Io& io, R& v) {
    io.Value(v.x);
    io.Value(v.y);
}

template <class Io, class R>
void Vector3Layout(Io& io, R& v) {
    io.Value(v.x);
    io.Value(v.y);
    io.Value(v.z);
}

template <class Io, class R>
void Vector4Layout(Io& io, R& v) {
    io.Value(v.x);
    io.Value(v.y);
    io.Value(v.z);
    io.Value(v.w);
}

template <class Io, class R>
void InstantiateDataLayout(Io& io, R& r) {
    io.Value(r.objectID);
    io.Value(r.objectTypeID);
    io.Value(r.timestamp);
    io.Value(r.belongsToPlayer);
    io.Value(r.startPosition);
    io.Value(r.startRotation);
}

template <class Io, class R>
void InputDataLayout(Io& io, R& r) {
    io.Value(r.direction);
    io.Value(r.radius);
    io.Value(r.buttons);
}

// The changes byte, the flagged fields, and the danger class always, last.
template <class Io, class R>
void NetworkTransformDataLayout(Io& io, R& r) {
    io.Value(r.changes);
    if (r.IsPositionChanged()) io.Value(r.position);
    if (r.IsRotationChanged()) io.Value(r.rotation);
    if (r.IsSpeedChanged()) io.Value(r.speed);
    if (r.IsMassChanged()) io.Value(r.mass);
    if (r.IsOpacityChanged()) io.Value(r.opacity);
    if (r.IsAnimStateChanged()) io.Value(r.animState);
    if (r.IsSkinChanged()) io.Value(r.skin);
    if (r.IsHasCrownChanged()) io.Value(r.hasCrown);
    io.Value(r.dangerType);
}

template <class Io, class R>
void PlayerInstantiateDataLayout(Io& io, R& r) {
    io.Value(r.nickname);
    io.List(r.chosenAbilities, kPlainElement);
    if constexpr (Io::kReading) r.transform = Input::NetworkTransformData::ReaderDefaults();
    NetworkTransformDataLayout(io, r.transform);
    io.Value(r.skinBackColor);
}

template <class Io, class R>
void SimpleProjectileTransformDataLayout(Io& io, R& r) {
    io.Value(r.position);
}

template <class Io, class R>
void PlayerStatusLayout(Io& io, R& r) {
    io.Value(r.changes);
    if (r.IsPlaceChanged()) io.Value(r.place);
    if (r.ArePlayersAmountChanged()) io.Value(r.playersAmount);
}

template <class Io, class R>
void LeaderboardPlayerDataLayout(Io& io, R& r) {
    io.Value(r.changes);
    if (r.IsNicknameChanged()) io.Value(r.nickname);
    if (r.IsMassChanged()) io.Value(r.mass);
    if (r.IsHasCrownChanged()) io.Value(r.hasCrown);
    io.Value(r.isMine);
}

template <class Io, class R>
void MapObjectDataLayout(Io& io, R& r) {
    io.Value(r.changes);
    if (r.IsPositionChanged()) io.Value(r.position);
    if (r.IsImmediatelyChanged()) io.Value(r.isImmediately);
    io.Value(r.isMine);
}

template <class Io, class R>
void PlayerProgressDataLayout(Io& io, R& r) {
    io.Value(r.revivesLeft);
    io.Value(r.reviveTimeSeconds);
    io.Value(r.sessionStartFuds);
    io.Value(r.fudsDelta);
    io.Value(r.newAvailableSkinsAmount);
}

template <class Io, class R>
void AbilityUpgradeDataLayout(Io& io, R& r) {
    io.Value(r.level);
    io.Value(r.genes);
}

template <class Io, class R>
void AbilitiesUpgradeDataLayout(Io& io, R& r) {
    io.Value(r.fuds);
    io.Map(r.abilitiesUpgrades,
           [](auto& inner, auto& upgrade) { AbilityUpgradeDataLayout(inner, upgrade); });
}

template <class Io, class R>
void SkinSelectDataLayout(Io& io, R& r) {
    io.Value(r.state);
}

template <class Io, class R>
void SkinsSelectDataLayout(Io& io, R& r) {
    io.Value(r.fuds);
    io.Map(r.skinsData, [](auto& inner, auto& skin) { SkinSelectDataLayout(inner, skin); });
}

template <class Io, class R>
void PhysicsColliderInfoLayout(Io& io, R& r) {
    io.Value(r.type);
    io.List(r.vertices, [](auto& inner, auto& vertex) { Vector2Layout(inner, vertex); });
    Vector2Layout(io, r.center);
    io.Value(r.radius);
}

// ---- Whole records ----

template <class T>
int32_t SizeOf(const T& record) {
    return record.GetSizeInBytes();
}
int32_t SizeOf(const engine::Vector2&) { return 8; }
int32_t SizeOf(const engine::Vector3&) { return 12; }
int32_t SizeOf(const engine::Vector4&) { return 16; }

template <class T, void (*Write)(const T&, std::span<uint8_t>, int32_t&)>
void Encode(const CustomValue& value, std::vector<uint8_t>& bytes) {
    const T& record = value.Get<T>();
    bytes.assign(static_cast<size_t>(SizeOf(record)), 0);
    int32_t index = 0;
    Write(record, bytes, index);
}

// Straight into a caller's frame: the record is checked to fit before
// anything is written and its bytes are zero-filled, as a new array's are.
// Fields are written with the frame as their array, so a field's bit write
// may take the bytes after the record into its word (and leave them as they
// were); a layout that wrote other than its size would fail here.
template <class T, void (*Write)(const T&, std::span<uint8_t>, int32_t&)>
void EncodeInto(const CustomValue& value, std::span<uint8_t> target, int32_t& index) {
    const T& record = value.Get<T>();
    const int32_t size = SizeOf(record);
    DWebSockets::Serialization::ByteSerializer::CheckRange(target.size(), index,
                                                           static_cast<size_t>(size));
    std::memset(target.data() + index, 0, static_cast<size_t>(size));
    const int32_t end = index + size;
    Write(record, target, index);
    if (index != end) throw base::InvalidOperationException("A record's layout and size disagree.");
}

template <class T, void (*Read)(T&, std::span<const uint8_t>, int32_t&)>
CustomValue Decode(std::span<const uint8_t> bytes, int32_t& index, T record) {
    Read(record, bytes, index);
    return CustomValue::Make(std::move(record));
}

}  // namespace

// The element pair of a record over its layout, and the whole-record pair
// over the element pair; the reader starts from the record's reader defaults.
#define VORNAK_RECORD(Name, Type, Defaults)                                                   \
    void ClientServerSerializer::PerElementSerialize##Name(                                   \
        const Type& record, std::span<uint8_t> target, int32_t& targetOffset) {               \
        FieldWriter io(target, targetOffset);                                                 \
        Name##Layout(io, record);                                                             \
    }                                                                                         \
    void ClientServerSerializer::PerElementDeserialize##Name(                                 \
        Type& record, std::span<const uint8_t> source, int32_t& targetOffset) {               \
        FieldReader io(source, targetOffset);                                                 \
        Name##Layout(io, record);                                                             \
    }                                                                                         \
    ClientServerSerializer::Bytes ClientServerSerializer::Name##ToBytes(const Value& value)   \
        const {                                                                               \
        Bytes bytes;                                                                          \
        Name##ToBytes(value, bytes);                                                          \
        return bytes;                                                                         \
    }                                                                                         \
    void ClientServerSerializer::Name##ToBytes(const Value& value, Bytes& bytes) const {      \
        Encode<Type, &PerElementSerialize##Name>(value, bytes);                               \
    }                                                                                         \
    void ClientServerSerializer::Name##ToBytes(const Value& value, std::span<uint8_t> target, \
                                               int32_t& index) const {                        \
        EncodeInto<Type, &PerElementSerialize##Name>(value, target, index);                   \
    }                                                                                         \
    ClientServerSerializer::Value ClientServerSerializer::BytesTo##Name(                      \
        std::span<const uint8_t> bytes, int32_t& index) const {                               \
        return Decode<Type, &PerElementDeserialize##Name>(bytes, index, Defaults);            \
    }

VORNAK_RECORD(Vector2, engine::Vector2, engine::Vector2())
VORNAK_RECORD(Vector3, engine::Vector3, engine::Vector3())
VORNAK_RECORD(Vector4, engine::Vector4, engine::Vector4())
VORNAK_RECORD(InstantiateData, Input::InstantiateData, Input::InstantiateData())
VORNAK_RECORD(InputData, Input::InputData, Input::InputData())
VORNAK_RECORD(NetworkTransformData, Input::NetworkTransformData,
              Input::NetworkTransformData::ReaderDefaults())
VORNAK_RECORD(PlayerInstantiateData, Input::CreatureInstantiateData,
              Input::CreatureInstantiateData())
VORNAK_RECORD(PlayerStatus, Status::PlayerStatus, Status::PlayerStatus())
VORNAK_RECORD(LeaderboardPlayerData, Status::LeaderboardPlayerData, Status::LeaderboardPlayerData())
VORNAK_RECORD(MapObjectData, Input::MapObjectData, Input::MapObjectData())
VORNAK_RECORD(PlayerProgressData, Input::PlayerProgressData, Input::PlayerProgressData())
VORNAK_RECORD(SimpleProjectileTransformData, Input::SimpleProjectileTransformData,
              Input::SimpleProjectileTransformData())
VORNAK_RECORD(AbilitiesUpgradeData, Input::AbilitiesUpgradeData, Input::AbilitiesUpgradeData())
VORNAK_RECORD(AbilityUpgradeData, Input::AbilityUpgradeData, Input::AbilityUpgradeData())
VORNAK_RECORD(SkinsSelectData, Input::SkinsSelectData, Input::SkinsSelectData())
VORNAK_RECORD(SkinSelectData, Input::SkinSelectData, Input::SkinSelectData())
VORNAK_RECORD(PhysicsColliderInfo, Debug::PhysicsColliderInfo, Debug::PhysicsColliderInfo())

#undef VORNAK_RECORD

}  // namespace Vornak::Common::Serialization
