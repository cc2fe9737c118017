#pragma once
// Two more streams for the record layouts (RecordLayouts.h), for writing a
// record straight into a frame in one pass: FieldSizer (RecordFieldStreams.h)
// adds up the bytes the layout names, and FrameCursor, once the caller has
// checked that the frame has room for all of them, writes the fields through
// a pointer with no check of its own. Only fixed-size fields: primitives,
// enumerations and the compressed fields.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "protocol/records/RecordFieldStreams.h"
#include "protocol/records/compression/CompressedFloat.h"
#include "protocol/records/compression/CompressedVector2.h"
#include "protocol/records/compression/CompressionTables.h"

namespace Vornak::Common::Serialization {

// Every field writes all its bytes, a code's padding bits as zero, so the
// record's bytes need no zero-filling first, and the bytes are those the
// checked writers give in a zero-filled array.
//
// A compressed field is quantized with the settings table row of the
// setting its layout names, so that once inlined the row is a constant and
// so are its quantizer's values; a field whose setting is no longer its
// row's is quantized with its own.
class FrameCursor {
public:
    static constexpr bool kReading = false;

    // The frame must have room for the whole record from index.
    FrameCursor(std::span<uint8_t> frame, int32_t index)
        : at_(frame.data() + index), end_(frame.data() + frame.size()) {}

    template <class T>
    void Value(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            Put(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            Put(static_cast<uint8_t>(value ? 1 : 0));
        } else {
            static_assert(std::is_arithmetic_v<T>, "a fixed-size field");
            Put(value);
        }
    }
    void Value(const Compression::CompressedFloat& field, Compression::CompressedFloatSettings setting) {
        PutCode(Compression::QuantizedValue(field, static_cast<std::size_t>(setting)), field.GetCompressedSize());
    }
    void Value(const Compression::CompressedVector2& field, Compression::CompressedVector2Settings setting) {
        const auto row = static_cast<std::size_t>(setting);
        const bool rowSettings = Compression::SameSettings(field.Settings(), Compression::kVectorSettingsTable[row]);
        PutCode(field.Settings().isUnit ? UnitCode(field, row, rowSettings) : PlainCode(field, row, rowSettings),
                field.GetCompressedSize());
    }

private:
    // x's code, then y's from the next bit.
    static uint64_t PlainCode(const Compression::CompressedVector2& field, std::size_t row, bool rowSettings) {
        return Compression::QuantizedX(field, row, rowSettings) |
               uint64_t{Compression::QuantizedY(field, row, rowSettings)} << field.Settings().xValueBits;
    }
    // The axis bit, the sign bit, then the smaller component's code.
    static uint64_t UnitCode(const Compression::CompressedVector2& field, std::size_t row, bool rowSettings) {
        const auto [xLarger, minus] = Compression::CompressedVector2::SplitUnit(field.Value());
        const uint32_t smaller = xLarger ? Compression::QuantizedY(field, row, rowSettings)
                                         : Compression::QuantizedX(field, row, rowSettings);
        return (xLarger ? 0u : 1u) | (minus ? 2u : 0u) | uint64_t{smaller} << 2;
    }

    // Little-endian, as the platforms are.
    template <class T>
    void Put(T value) {
        std::memcpy(at_, &value, sizeof value);
        at_ += sizeof value;
    }

    // The low `bytes` bytes (at most eight) of a code: as one word where
    // eight bytes are left in the frame, keeping those past the code as they
    // were, else a byte at a time.
    void PutCode(uint64_t code, int32_t bytes) {
        if (end_ - at_ >= 8) {
            const uint64_t kept = bytes >= 8 ? 0 : ~uint64_t{0} << (8 * bytes);
            uint64_t word;
            std::memcpy(&word, at_, sizeof word);
            word = (word & kept) | code;
            std::memcpy(at_, &word, sizeof word);
        } else {
            for (int32_t i = 0; i < bytes; ++i) at_[i] = static_cast<uint8_t>(code >> (8 * i));
        }
        at_ += bytes;
    }

    uint8_t* at_;
    uint8_t* end_;
};

}  // namespace Vornak::Common::Serialization
