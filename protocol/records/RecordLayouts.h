/*
 * Names the fields of each record once, as a function template over the stream passed as Io, so
 * the same line encodes, counts or fills a field. Records with optional fields start with changes,
 * and the predicates on the record then decide which lines run. A nested record is passed to its
 * own layout on the same stream, so its bytes follow on directly. Moving, adding or dropping a
 * line changes the wire form for writer, reader and size together.
 */
#pragma once
// The wire layout of every custom record, fields in wire order, each written
// once over a stream (RecordFieldStreams.h) so that its writers, its reader
// and its size (GetSizeInBytes) cannot drift apart.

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
#include "protocol/records/RecordFieldStreams.h"
#include "protocol/records/SimpleProjectileTransformData.h"
#include "protocol/records/SkinSelectData.h"
#include "protocol/records/SkinsSelectData.h"
#include "protocol/records/compression/CompressionSettings.h"

// A compressed field is named with the setting its record builds it with:
// the frame writer quantizes it with that setting's precomputed row.
namespace Vornak::Common::Serialization::Layouts {

using Compression::CompressedFloatSettings;
using Compression::CompressedVector2Settings;

// Takes auto& so that the element is const when writing or sizing and assignable when reading. It
// calls Value without a setting, so it does not fit compressed elements.
inline constexpr auto kPlainElement = [](auto& io, auto& element) { io.Value(element); };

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
    io.Value(r.startPosition, CompressedVector2Settings::position);
    io.Value(r.startRotation, CompressedFloatSettings::rotation);
}

template <class Io, class R>
void InputDataLayout(Io& io, R& r) {
    io.Value(r.direction, CompressedVector2Settings::direction);
    io.Value(r.radius, CompressedFloatSettings::radius);
    io.Value(r.buttons);
}

// The changes byte, the flagged fields, and the danger class always, last.
template <class Io, class R>
void NetworkTransformDataLayout(Io& io, R& r) {
    // Must come first: when reading, the tests below depend on the flags just read. With only the
    // mass flagged, the record is changes, mass, dangerType.
    io.Value(r.changes);
    if (r.IsPositionChanged()) io.Value(r.position, CompressedVector2Settings::position);
    if (r.IsRotationChanged()) io.Value(r.rotation, CompressedFloatSettings::rotation);
    if (r.IsSpeedChanged()) io.Value(r.speed, CompressedFloatSettings::speed);
    if (r.IsMassChanged()) io.Value(r.mass);
    if (r.IsOpacityChanged()) io.Value(r.opacity, CompressedFloatSettings::normalizedValue);
    if (r.IsAnimStateChanged()) io.Value(r.animState);
    if (r.IsSkinChanged()) io.Value(r.skin);
    if (r.IsHasCrownChanged()) io.Value(r.hasCrown);
    io.Value(r.dangerType);
}

template <class Io, class R>
void PlayerInstantiateDataLayout(Io& io, R& r) {
    // Text has no fixed size, so this layout does not compile over FrameCursor, which also has no
    // List.
    io.Value(r.nickname);
    io.List(r.chosenAbilities, kPlainElement);
    // The reader fills only flagged fields, so the others must start from the defaults and not
    // from what r held before. The constexpr test drops the assignment for writing and sizing,
    // where the record may be const.
    if constexpr (Io::kReading) r.transform = Input::NetworkTransformData::ReaderDefaults();
    NetworkTransformDataLayout(io, r.transform);
    io.Value(r.skinBackColor);
}

template <class Io, class R>
void SimpleProjectileTransformDataLayout(Io& io, R& r) {
    io.Value(r.position, CompressedVector2Settings::position);
}

template <class Io, class R>
void PlayerStatusLayout(Io& io, R& r) {
    io.Value(r.changes);
    if (r.IsPlaceChanged()) io.Value(r.place);
    if (r.ArePlayersAmountChanged()) io.Value(r.playersAmount);
}

template <class Io, class R>
void LeaderboardPlayerDataLayout(Io& io, R& r) {
    // Read before the flag tests, as in the other records with optional fields. The nickname rules
    // out FrameCursor even when its flag is clear, since the whole template must compile.
    io.Value(r.changes);
    if (r.IsNicknameChanged()) io.Value(r.nickname);
    if (r.IsMassChanged()) io.Value(r.mass);
    if (r.IsHasCrownChanged()) io.Value(r.hasCrown);
    io.Value(r.isMine);
}

template <class Io, class R>
void MapObjectDataLayout(Io& io, R& r) {
    io.Value(r.changes);
    // Uses normalizedVector, unlike the other positions here. The setting must stay the one the
    // record builds the field with, or the frame writer falls back from the row to the field's own
    // settings.
    if (r.IsPositionChanged()) io.Value(r.position, CompressedVector2Settings::normalizedVector);
    if (r.IsImmediatelyChanged()) io.Value(r.isImmediately);
    // Has no flag, so a record with no changes is still changes followed by isMine.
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
    // A count byte, then each key followed by its upgrade: two entries give fuds, the count, then
    // key, level and genes twice.
    io.Map(r.abilitiesUpgrades, [](auto& inner, auto& upgrade) { AbilityUpgradeDataLayout(inner, upgrade); });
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
    // The type selects nothing here: vertices, center and radius follow whatever it is, and an
    // empty vertex list still takes its count byte.
    io.Value(r.type);
    io.List(r.vertices, [](auto& inner, auto& vertex) { Vector2Layout(inner, vertex); });
    Vector2Layout(io, r.center);
    io.Value(r.radius);
}

}  // namespace Vornak::Common::Serialization::Layouts
