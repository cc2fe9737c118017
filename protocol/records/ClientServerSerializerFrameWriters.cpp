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

// The record's size from its layout, one range check, then the fields
// through a cursor: a record that does not fit fails before anything is
// written, and the bytes after it keep their values.
template <class T, class Layout>
void WriteIntoFrame(const DWebSockets::Serialization::CustomValue& value, std::span<uint8_t> target, int32_t& index,
                    Layout layout) {
    const T& record = value.Get<T>();
    FieldSizer sizer;
    layout(sizer, record);
    DWebSockets::Serialization::ByteSerializer::CheckRange(target.size(), index, static_cast<size_t>(sizer.Size()));
    FrameCursor cursor(target, index);
    layout(cursor, record);
    index += sizer.Size();
}

}  // namespace

void ClientServerSerializer::InputDataToBytes(const Value& value, std::span<uint8_t> target, int32_t& index) const {
    WriteIntoFrame<Input::InputData>(value, target, index,
                                     [](auto& io, const auto& r) { Layouts::InputDataLayout(io, r); });
}

void ClientServerSerializer::NetworkTransformDataToBytes(const Value& value, std::span<uint8_t> target,
                                                         int32_t& index) const {
    WriteIntoFrame<Input::NetworkTransformData>(
        value, target, index, [](auto& io, const auto& r) { Layouts::NetworkTransformDataLayout(io, r); });
}

}  // namespace Vornak::Common::Serialization
