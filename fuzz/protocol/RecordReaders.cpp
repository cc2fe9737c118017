// Every custom record reader over server bytes. The first byte picks the
// reader, the rest is the received buffer, read record after record from
// index 0. A reader may only fail with the protocol's errors; what it reads
// must write back at its own size and read back whole.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "base/Exceptions.h"
#include "protocol/records/ClientServerSerializer.h"

namespace {

using DWebSockets::Serialization::CustomValue;
using Vornak::Common::Serialization::ClientServerSerializer;

using Reader = CustomValue (ClientServerSerializer::*)(std::span<const uint8_t>, int32_t&) const;
using Writer = ClientServerSerializer::Bytes (ClientServerSerializer::*)(const CustomValue&) const;

// One row couples a reader with the writer for the same record. CustomValue hides the concrete
// type, so the compiler won't notice a row whose two halves belong to different records.
struct Pair {
    Reader read;
    Writer write;
};

using S = ClientServerSerializer;
// The row's position is its selector, taken modulo the row count. With these 17 rows a first byte
// of 20 gives 20 % 17 = 3, the InstantiateData row. Adding, removing or moving rows changes which
// reader a saved input reaches.
constexpr Pair kPairs[] = {
    {&S::BytesToVector2, &S::Vector2ToBytes},
    {&S::BytesToVector3, &S::Vector3ToBytes},
    {&S::BytesToVector4, &S::Vector4ToBytes},
    {&S::BytesToInstantiateData, &S::InstantiateDataToBytes},
    {&S::BytesToInputData, &S::InputDataToBytes},
    {&S::BytesToNetworkTransformData, &S::NetworkTransformDataToBytes},
    {&S::BytesToPlayerInstantiateData, &S::PlayerInstantiateDataToBytes},
    {&S::BytesToPlayerStatus, &S::PlayerStatusToBytes},
    {&S::BytesToLeaderboardPlayerData, &S::LeaderboardPlayerDataToBytes},
    {&S::BytesToMapObjectData, &S::MapObjectDataToBytes},
    {&S::BytesToPlayerProgressData, &S::PlayerProgressDataToBytes},
    {&S::BytesToSimpleProjectileTransformData, &S::SimpleProjectileTransformDataToBytes},
    {&S::BytesToAbilitiesUpgradeData, &S::AbilitiesUpgradeDataToBytes},
    {&S::BytesToAbilityUpgradeData, &S::AbilityUpgradeDataToBytes},
    {&S::BytesToSkinsSelectData, &S::SkinsSelectDataToBytes},
    {&S::BytesToSkinSelectData, &S::SkinSelectDataToBytes},
    {&S::BytesToPhysicsColliderInfo, &S::PhysicsColliderInfoToBytes},
};

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no selector, and size - 1 below would wrap around. An input of
    // one byte passes, but its buffer is empty and the loop never runs.
    if (size == 0) return 0;
    const Pair& pair = kPairs[data[0] % std::size(kPairs)];
    const std::span<const uint8_t> buffer(data + 1, size - 1);
    const ClientServerSerializer serializer;
    int32_t index = 0;
    while (static_cast<size_t>(index) < buffer.size()) {
        const int32_t start = index;
        std::optional<CustomValue> record;
        try {
            record = (serializer.*pair.read)(buffer, index);
        } catch (const base::IndexOutOfRangeException&) {
            // Running out of bytes in mid-record is a normal end. The records before it have
            // already been through the round trip.
            return 0;
        } catch (const base::ArgumentException&) {  // negative text count, repeated key
            return 0;
        }
        // Progress is demanded because a reader that consumed nothing would keep this loop running
        // forever.
        Check(index > start && static_cast<size_t>(index) <= buffer.size());

        const std::vector<uint8_t> written = (serializer.*pair.write)(*record);
        // This second read stands outside the try block: bytes the writer has just produced must
        // be readable, so an exception here escapes and counts as a failure. Only the length
        // consumed is compared, not the values.
        int32_t again = 0;
        (serializer.*pair.read)(written, again);
        Check(static_cast<size_t>(again) == written.size());
    }
    return 0;
}
