/*
 * Turns each record type into bytes and back through one layout function per record, which runs
 * with a FieldWriter to write and a FieldReader to read, so both directions follow the same field
 * order. Writing takes the record out of a CustomValue, asks for its size, clears that many bytes
 * and runs the layout over them, either in a vector of its own or inside a caller's frame. Reading
 * fills a record that starts from given defaults and wraps it in a CustomValue. Macros stamp out
 * these members for every record in the list at the end.
 */
#include "protocol/records/ClientServerSerializer.h"

#include <cstring>

#include "base/Exceptions.h"
#include "protocol/records/RecordFieldStreams.h"
#include "protocol/records/RecordLayouts.h"
#include "protocol/serialization/ByteSerializer.h"

namespace Vornak::Common::Serialization {

using namespace Layouts;

namespace {

using DWebSockets::Serialization::CustomValue;

// ---- Whole records ----

template <class T>
int32_t SizeOf(const T& record) {
    return record.GetSizeInBytes();
}
// The engine's vectors are sized from their layouts here instead of through a member function.
// Overload resolution prefers these exact non-template matches to the template above, so Encode
// and EncodeInto can call SizeOf for any record alike.
int32_t SizeOf(const engine::Vector2& v) { return LayoutSize(v, &Vector2Layout); }
int32_t SizeOf(const engine::Vector3& v) { return LayoutSize(v, &Vector3Layout); }
int32_t SizeOf(const engine::Vector4& v) { return LayoutSize(v, &Vector4Layout); }

// The element writer is a template argument, so each record gets its own instance with the writer
// fixed at compile time.
template <class T, void (*Write)(const T&, std::span<uint8_t>, int32_t&)>
void Encode(const CustomValue& value, std::vector<uint8_t>& bytes) {
    const T& record = value.Get<T>();
    // Replaces whatever the vector held, so a reused one carries over neither old bytes nor old
    // length. An AbilitiesUpgradeData with two entries makes it 4 + 1 + 12 = 17 bytes long.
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
    // Must come before the clearing below, which writes through a raw pointer and would otherwise
    // run past the end of a frame that is too short.
    DWebSockets::Serialization::ByteSerializer::CheckRange(target.size(), index, static_cast<size_t>(size));
    // A frame may still hold earlier content here, and bits the layout leaves unset would show it.
    // Just the record's own bytes are cleared, so its neighbours keep theirs.
    std::memset(target.data() + index, 0, static_cast<size_t>(size));
    // Taken before Write moves the index. A 5-byte AbilityUpgradeData at index 10 clears bytes 10
    // to 14 and has to leave the index at 15, where the next value begins.
    const int32_t end = index + size;
    Write(record, target, index);
    // By the time this throws, the bytes are written and the caller's index has moved, so the
    // frame is not restored.
    if (index != end) throw base::InvalidOperationException("A record's layout and size disagree.");
}

// The record comes in by value as the starting state: fields the layout does not read keep the
// defaults passed in. The index ends behind the record, ready for the next value in the same
// bytes.
template <class T, void (*Read)(T&, std::span<const uint8_t>, int32_t&)>
CustomValue Decode(std::span<const uint8_t> bytes, int32_t& index, T record) {
    Read(record, bytes, index);
    // Moved because records may own containers, such as the upgrade dictionary, which would
    // otherwise be copied.
    return CustomValue::Make(std::move(record));
}

}  // namespace

// The element pair of a record over its layout, the array writers over the
// element pair, and the reader, which starts from the record's reader
// defaults. The frame writer is VORNAK_FRAME_WRITER's, except for the
// records of ClientServerSerializerFrameWriters.cpp.
#define VORNAK_RECORD_BASE(Name, Type, Defaults)                                                            \
    void ClientServerSerializer::PerElementSerialize##Name(const Type& record, std::span<uint8_t> target,   \
                                                           int32_t& targetOffset) {                         \
        FieldWriter io(target, targetOffset);                                                               \
        Name##Layout(io, record);                                                                           \
    }                                                                                                       \
    void ClientServerSerializer::PerElementDeserialize##Name(Type& record, std::span<const uint8_t> source, \
                                                             int32_t& targetOffset) {                       \
        FieldReader io(source, targetOffset);                                                               \
        Name##Layout(io, record);                                                                           \
    }                                                                                                       \
    ClientServerSerializer::Bytes ClientServerSerializer::Name##ToBytes(const Value& value) const {         \
        Bytes bytes;                                                                                        \
        Name##ToBytes(value, bytes);                                                                        \
        return bytes;                                                                                       \
    }                                                                                                       \
    void ClientServerSerializer::Name##ToBytes(const Value& value, Bytes& bytes) const {                    \
        Encode<Type, &PerElementSerialize##Name>(value, bytes);                                             \
    }                                                                                                       \
    ClientServerSerializer::Value ClientServerSerializer::BytesTo##Name(std::span<const uint8_t> bytes,     \
                                                                        int32_t& index) const {             \
        return Decode<Type, &PerElementDeserialize##Name>(bytes, index, Defaults);                          \
    }

// Kept apart from the base macro so that a record with its own frame writer can leave this one
// out; defining both would give the same member two bodies.
#define VORNAK_FRAME_WRITER(Name, Type)                                                                               \
    void ClientServerSerializer::Name##ToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const { \
        EncodeInto<Type, &PerElementSerialize##Name>(value, target, index);                                           \
    }

#define VORNAK_RECORD(Name, Type, Defaults)  \
    VORNAK_RECORD_BASE(Name, Type, Defaults) \
    VORNAK_FRAME_WRITER(Name, Type)

// The first argument is pasted into the member names and the layout's name, so it must match both,
// while the second is the C++ type and may differ, as with PlayerInstantiateData and
// CreatureInstantiateData. InputData and NetworkTransformData use the base macro alone and get
// their frame writers elsewhere. NetworkTransformData also starts reading from ReaderDefaults()
// where the others start from a default-constructed record. A new record needs its layout and its
// member declarations before it can be added here.
VORNAK_RECORD(Vector2, engine::Vector2, engine::Vector2())
VORNAK_RECORD(Vector3, engine::Vector3, engine::Vector3())
VORNAK_RECORD(Vector4, engine::Vector4, engine::Vector4())
VORNAK_RECORD(InstantiateData, Input::InstantiateData, Input::InstantiateData())
VORNAK_RECORD_BASE(InputData, Input::InputData, Input::InputData())
VORNAK_RECORD_BASE(NetworkTransformData, Input::NetworkTransformData, Input::NetworkTransformData::ReaderDefaults())
VORNAK_RECORD(PlayerInstantiateData, Input::CreatureInstantiateData, Input::CreatureInstantiateData())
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
#undef VORNAK_FRAME_WRITER
#undef VORNAK_RECORD_BASE

}  // namespace Vornak::Common::Serialization
