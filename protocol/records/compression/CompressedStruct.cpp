/*
 * Packs small groups of enumerations, flags, counts and fractions into one 16-bit or 32-bit
 * integer and takes them apart again. Each public method hands its fields to Pack or Unpack with a
 * layout, a generic lambda that names the fields in byte order. The layout runs against a
 * PackedWriter or a PackedReader, whose index moves forward with each field, so the order of calls
 * in the layout is the wire format. The byte helpers at the end do the shifting, range checks and
 * float conversion.
 */
#include "protocol/records/compression/CompressedStruct.h"

#include <cmath>
#include <type_traits>

#include "base/Exceptions.h"
#include "engine/math/Mathf.h"

namespace Vornak::Common::Compression {

using namespace Input;

namespace {

// The packed times are seconds from 0 to 500 as a fraction of 65,535.
constexpr float kMaxPackedTime = 500.0f;

// The two directions of a packed layout: Field(value, bits) takes the next
// `bits` bits (8, or 16 for a time) from the low byte up. Enumerations,
// flags and counts are the bits as they stand; a float is a fraction of the
// code's range, times `max`.
template <class Packed>
class PackedWriter {
public:
    // Takes everything but float; for a float argument the non-template overload below is the
    // better match.
    template <class T>
    void Field(const T& value, int bits) {
        // A double would land in this template and be cut to a whole number, so it is stopped at
        // compile time.
        static_assert(!std::is_floating_point_v<T>, "floats are packed as a fraction");
        // Only the low 8 bits are kept, so a value has to lie in 0 to 255 to come back unchanged.
        Put(static_cast<uint8_t>(value), bits);
    }
    void Field(float value, int bits) { Put(CompressedStruct::NormalizedFloatToByte(value), bits); }

    Packed data() const { return data_; }

private:
    void Put(uint8_t byte, int bits) {
        // The writer handles one-byte fields only; 16-bit fields exist on the reading side.
        if (bits != 8) throw base::ArgumentException();
        // InjectByte checks the index, so a layout with more fields than Packed has bytes throws
        // instead of wrapping round.
        CompressedStruct::InjectByte(data_, index_, byte);
        ++index_;
    }

    // Starts at zero, so bytes the layout doesn't fill stay zero, such as the top byte of a spit
    // projectile.
    Packed data_ = 0;
    int32_t index_ = 0;
};

template <class Packed>
class PackedReader {
public:
    explicit PackedReader(Packed data) : data_(data) {}

    template <class T>
    void Field(T& value, int bits) {
        const uint8_t byte = Take(bits);
        // Any non-zero byte reads as true, not just the 1 that the writer stores.
        if constexpr (std::is_same_v<T, bool>) {
            value = CompressedStruct::ByteToBool(byte);
        } else {
            // The byte is unsigned, so a count of 200 reads as 200 and not as -56.
            value = static_cast<T>(byte);
        }
    }
    void Field(float& value, int bits, float max = 1.0f) {
        if (bits == 16) {
            // The time may start at an odd byte: after a one-byte ability the index is 1, and the
            // code is bits 8 to 23.
            const uint16_t code = CompressedStruct::ExtractShort(data_, index_);
            index_ += 2;
            // With max 500, code 13107 is 13107 / 65535 = 0.2, which gives 100 seconds. One code
            // step is about 0.0076 seconds.
            value = CompressedStruct::DenormalizeFloat(0.0f, max, CompressedStruct::ShortToNormalizedFloat(code));
        } else {
            const float fraction = CompressedStruct::ByteToNormalizedFloat(Take(bits));
            // A byte divided by 255 already lies in 0 to 1, so the default max needs no scaling.
            value = max == 1.0f ? fraction : CompressedStruct::DenormalizeFloat(0.0f, max, fraction);
        }
    }

private:
    uint8_t Take(int bits) {
        if (bits != 8) throw base::ArgumentException();
        return CompressedStruct::ExtractByte(data_, index_++);
    }

    Packed data_;
    int32_t index_ = 0;
};

// Arguments go in the order of the layout's parameters, which can differ from the byte order:
// isPuddle is the second argument of kSpitProjectile but its third byte.
template <class Packed, class Layout, class... Fields>
Packed Pack(Layout layout, const Fields&... fields) {
    PackedWriter<Packed> io;
    layout(io, fields...);
    return io.data();
}

template <class Packed, class Layout, class... Fields>
void Unpack(Packed data, Layout layout, Fields&... fields) {
    PackedReader<Packed> io(data);
    layout(io, fields...);
}

// One layout per packed struct, for both directions.
constexpr auto kSpitProjectile = [](auto& io, auto& spitType, auto& isPuddle, auto& normalizedScale) {
    // Reordering these calls changes writing and reading together, so a local round trip would
    // still pass while data from a peer with the old order would be misread.
    io.Field(spitType, 8);
    io.Field(normalizedScale, 8);
    io.Field(isPuddle, 8);
};
// Scenery and footprints: the scale, then the kinds in order.
constexpr auto kScaled = [](auto& io, auto& normalizedScale, auto&... kinds) {
    // The fold over the kinds runs left to right, so the first kind is byte 1 and the second byte
    // 2. One kind fits an int16_t; two need an int32_t.
    io.Field(normalizedScale, 8);
    (io.Field(kinds, 8), ...);
};
constexpr auto kAbilityPick = [](auto& io, auto& abilityID, auto& abilityUpgradeID) {
    io.Field(abilityID, 8);
    io.Field(abilityUpgradeID, 8);
};
constexpr auto kAbilityValueChanged = [](auto& io, auto& abilityID, auto& normalizedValue) {
    io.Field(abilityID, 8);
    io.Field(normalizedValue, 8);
};
constexpr auto kAbilityChosen = [](auto& io, auto& abilityID, auto& abilityUpgradeID, auto& fullChargesAmount) {
    io.Field(abilityID, 8);
    io.Field(abilityUpgradeID, 8);
    io.Field(fullChargesAmount, 8);
};
// The ability, its time, and the charges left (active) or the inner flag (cooldown).
constexpr auto kAbilityTime = [](auto& io, auto& abilityID, auto& time, auto& last) {
    io.Field(abilityID, 8);
    // Takes two bytes, which puts the last field in byte 3 and fills the int32_t completely.
    io.Field(time, 16, kMaxPackedTime);
    io.Field(last, 8);
};

}  // namespace

int32_t CompressedStruct::CompressSpitProjectileData(SpitType spitType, bool isPuddle, float normalizedScale) {
    return Pack<int32_t>(kSpitProjectile, spitType, isPuddle, normalizedScale);
}

void CompressedStruct::DecompressSpitProjectileData(int32_t data, SpitType& spitType, bool& isPuddle,
                                                    float& normalizedScale) {
    Unpack(data, kSpitProjectile, spitType, isPuddle, normalizedScale);
}

int16_t CompressedStruct::CompressFootprintProjectileData(FootprintType footprintType, float normalizedScale) {
    // Scale 0.5 becomes 127 (0x7F) in byte 0; with a footprint type numbered 2 in byte 1 the
    // result is 0x027F, or 639.
    return Pack<int16_t>(kScaled, normalizedScale, footprintType);
}

void CompressedStruct::DecompressFootprintProjectileData(int16_t data, FootprintType& footprintType,
                                                         float& normalizedScale) {
    Unpack(data, kScaled, normalizedScale, footprintType);
}

int16_t CompressedStruct::CompressAbilityPickData(AbilityID abilityID, AbilityUpgradeID abilityUpgradeID) {
    return Pack<int16_t>(kAbilityPick, abilityID, abilityUpgradeID);
}

void CompressedStruct::DecompressStoneData(int32_t data, StoneType& stoneType, StoneColor& stoneColor,
                                           float& normalizedScale) {
    // The layout wants the scale first although it is the last parameter here; the kinds follow in
    // byte order.
    Unpack(data, kScaled, normalizedScale, stoneType, stoneColor);
}

void CompressedStruct::DecompressBushData(int16_t data, BushColor& bushColor, float& normalizedScale) {
    Unpack(data, kScaled, normalizedScale, bushColor);
}

void CompressedStruct::DecompressFlowerData(int16_t data, FlowerColor& flowerColor, float& normalizedScale) {
    Unpack(data, kScaled, normalizedScale, flowerColor);
}

void CompressedStruct::DecompressTreeData(int32_t data, TreeType& treeType, TreeColor& treeColor,
                                          float& normalizedScale) {
    Unpack(data, kScaled, normalizedScale, treeType, treeColor);
}

void CompressedStruct::DecompressAbilityValueChangedData(int16_t data, AbilityID& abilityID, float& normalizedValue) {
    Unpack(data, kAbilityValueChanged, abilityID, normalizedValue);
}

void CompressedStruct::DecompressAbilityChosenData(int32_t data, AbilityID& abilityID,
                                                   AbilityUpgradeID& abilityUpgradeID, int32_t& fullChargesAmount) {
    Unpack(data, kAbilityChosen, abilityID, abilityUpgradeID, fullChargesAmount);
}

void CompressedStruct::DecompressAbilityActiveTimeChangedData(int32_t data, AbilityID& abilityID, float& activeTime,
                                                              int32_t& chargesLeft) {
    // Shares its layout with the cooldown method. The type of the last argument decides how byte 3
    // is read: int32_t gives a count here, bool gives a flag there.
    Unpack(data, kAbilityTime, abilityID, activeTime, chargesLeft);
}

void CompressedStruct::DecompressAbilityCooldownTimeChangedData(int32_t data, AbilityID& abilityID, float& cooldownTime,
                                                                bool& isInnerCooldown) {
    Unpack(data, kAbilityTime, abilityID, cooldownTime, isInnerCooldown);
}

void CompressedStruct::InjectByte(int32_t& target, int32_t index, uint8_t value) {
    // Checked before the shift, because shifting a 32-bit value by a negative amount or by 32 or
    // more is undefined.
    if (index < 0 || index > 3) throw base::ArgumentException();
    const int shift = 8 * index;
    // Clears the old byte, then sets the new one: target 0x0102, index 1 and value 0x7F give
    // 0x7F02. Working unsigned keeps a high byte of 0x80 or more from shifting into a sign bit.
    const uint32_t bits = (static_cast<uint32_t>(target) & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift);
    target = static_cast<int32_t>(bits);
}

void CompressedStruct::InjectByte(int16_t& target, int32_t index, uint8_t value) {
    if (index < 0 || index > 1) throw base::ArgumentException();
    const int shift = 8 * index;
    const uint32_t bits = (static_cast<uint16_t>(target) & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift);
    // Keeps the low 16 bits; a byte of 0x80 or more at index 1 makes the int16_t negative, with
    // its bits intact for ExtractByte.
    target = static_cast<int16_t>(static_cast<uint16_t>(bits));
}

uint8_t CompressedStruct::ExtractByte(int32_t value, int32_t index) {
    if (index < 0 || index > 3) throw base::ArgumentException();
    return static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * index));
}

uint8_t CompressedStruct::ExtractByte(int16_t value, int32_t index) {
    if (index < 0 || index > 1) throw base::ArgumentException();
    return static_cast<uint8_t>(static_cast<uint16_t>(value) >> (8 * index));
}

uint16_t CompressedStruct::ExtractShort(int32_t value, int32_t index) {
    // Index 2 is the last start from which 16 bits still fit in the 32.
    if (index < 0 || index > 2) throw base::ArgumentException();
    return static_cast<uint16_t>(static_cast<uint32_t>(value) >> (8 * index));
}

uint8_t CompressedStruct::NormalizedFloatToByte(float value) {
    // The later cast truncates, so 255 needs an input of 1 or more, or one that rounds there:
    // 0.999 gives 254, and 0.5 gives 127, which reads back as about 0.498.
    const float scaled = engine::Mathf::Clamp01(value) * 255.0f;
    // Converting NaN to an integer is undefined, so it is tested before the cast.
    return std::isnan(scaled) ? 0 : static_cast<uint8_t>(scaled);
}

float CompressedStruct::ByteToNormalizedFloat(uint8_t value) { return static_cast<float>(value) / 255.0f; }

float CompressedStruct::ShortToNormalizedFloat(uint16_t value) { return static_cast<float>(value) / 65535.0f; }

float CompressedStruct::DenormalizeFloat(float minValue, float maxValue, float normalizedValue) {
    // Clamping keeps the result within the range: for 0 to 500, a fraction of 0.2 gives 100 and
    // one of 1.5 gives 500.
    return (maxValue - minValue) * engine::Mathf::Clamp01(normalizedValue) + minValue;
}

}  // namespace Vornak::Common::Compression
