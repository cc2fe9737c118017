// The frame writers of the records every frame is full of, the creature
// state and the player's input. Apart from the other writers, in a file small
// enough that the compiler inlines the layout, the quantizers and the field
// writes into one function per record.
#include "protocol/records/ClientServerSerializer.h"

#include <cstddef>

#include "protocol/records/RecordFrameStreams.h"
#include "protocol/records/RecordLayouts.h"
#include "protocol/records/compression/CompressionSettings.h"
#include "protocol/serialization/ByteSerializer.h"

namespace Vornak::Common::Serialization {

namespace {

using Compression::CompressedFloat;
using Compression::CompressedFloatSettings;
using Compression::CompressedVector2;
using Compression::CompressedVector2Settings;

constexpr std::size_t RowOf(CompressedFloatSettings key) { return static_cast<std::size_t>(key); }
constexpr std::size_t RowOf(CompressedVector2Settings key) { return static_cast<std::size_t>(key); }

// The record's size from its layout, one range check, then the fields
// through a cursor: a record that does not fit fails before anything is
// written, and the bytes after it keep their values.
template <class T, class Layout, class Rows>
void WriteIntoFrame(const DWebSockets::Serialization::CustomValue& value, std::span<uint8_t> target,
                    int32_t& index, Layout layout, Rows rows) {
    const T& record = value.Get<T>();
    FieldSizer sizer;
    layout(sizer, record);
    DWebSockets::Serialization::ByteSerializer::CheckRange(target.size(), index,
                                                           static_cast<size_t>(sizer.Size()));
    FrameCursor cursor(target, index, rows(record));
    layout(cursor, record);
    index += sizer.Size();
}

// The settings each record builds its compressed fields with (its constructor).
struct InputRows {
    std::size_t operator()(const CompressedVector2&) const {
        return RowOf(CompressedVector2Settings::direction);
    }
    std::size_t operator()(const CompressedFloat&) const {
        return RowOf(CompressedFloatSettings::radius);
    }
};

struct CreatureStateRows {
    const Input::NetworkTransformData& record;
    std::size_t operator()(const CompressedVector2&) const {
        return RowOf(CompressedVector2Settings::position);
    }
    std::size_t operator()(const CompressedFloat& field) const {
        if (&field == &record.rotation) return RowOf(CompressedFloatSettings::rotation);
        if (&field == &record.speed) return RowOf(CompressedFloatSettings::speed);
        return RowOf(CompressedFloatSettings::normalizedValue);  // opacity
    }
};

}  // namespace

void ClientServerSerializer::InputDataToBytes(const Value& value, std::span<uint8_t> target,
                                              int32_t& index) const {
    WriteIntoFrame<Input::InputData>(
        value, target, index, [](auto& io, const auto& r) { Layouts::InputDataLayout(io, r); },
        [](const Input::InputData&) { return InputRows{}; });
}

void ClientServerSerializer::NetworkTransformDataToBytes(const Value& value,
                                                         std::span<uint8_t> target,
                                                         int32_t& index) const {
    WriteIntoFrame<Input::NetworkTransformData>(
        value, target, index,
        [](auto& io, const auto& r) { Layouts::NetworkTransformDataLayout(io, r); },
        [](const Input::NetworkTransformData& r) { return CreatureStateRows{r}; });
}

}  // namespace Vornak::Common::Serialization
