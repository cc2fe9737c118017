#pragma once
// The streams of a record layout. A layout is written once as a function
// template over a stream and a record, naming the fields in wire order; the
// writing stream encodes them into the target array, the reading stream
// fills them from the source, and the sizing stream adds up their bytes, so
// writer, reader and size cannot drift apart.
//
//   template <class Io, class R> void Layout(Io& io, R& record) {
//       io.Value(record.changes);                       // read first when reading
//       if (record.IsMassChanged()) io.Value(record.mass);
//   }

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "protocol/records/ProtocolHelper.h"
#include "protocol/records/compression/CompressedFloat.h"
#include "protocol/records/compression/CompressedVector2.h"
#include "protocol/records/compression/CompressionSettings.h"

namespace Vornak::Common::Serialization {

class FieldWriter {
public:
    static constexpr bool kReading = false;

    FieldWriter(std::span<uint8_t> target, int32_t& offset) : target_(target), offset_(offset) {}

    // Primitives, texts, and enumerations as their underlying integer.
    template <class T>
    void Value(const T& value) {
        if constexpr (std::is_enum_v<T> && sizeof(T) == 1) {
            ProtocolHelper::SerializeByteEnum(value, target_, offset_);
        } else if constexpr (std::is_enum_v<T>) {
            ProtocolHelper::Serialize(static_cast<std::underlying_type_t<T>>(value), target_, offset_);
        } else if constexpr (std::is_same_v<T, std::string>) {
            ProtocolHelper::Serialize(std::string_view(value), target_, offset_);
        } else {
            ProtocolHelper::Serialize(value, target_, offset_);
        }
    }
    // Compressed fields with the setting the layout names (the field has its own).
    void Value(const Compression::CompressedFloat& field, Compression::CompressedFloatSettings) {
        field.Compress(target_, offset_);
    }
    void Value(const Compression::CompressedVector2& field, Compression::CompressedVector2Settings) {
        field.Compress(target_, offset_);
    }

    // element(stream, element) writes one element.
    template <class T, class Element>
    void List(const std::vector<T>& list, Element element) {
        ProtocolHelper::SerializeList(list, offset_, target_,
                                      [&](const T& item, std::span<uint8_t>, int32_t&) { element(*this, item); });
    }
    // Keys as values; element(stream, value) writes one value.
    template <class Dictionary, class Element>
    void Map(const Dictionary& dictionary, Element element) {
        ProtocolHelper::SerializeDictionary(
            dictionary, offset_, target_, [&](const auto& key, std::span<uint8_t>, int32_t&) { Value(key); },
            [&](const auto& value, std::span<uint8_t>, int32_t&) { element(*this, value); });
    }

private:
    std::span<uint8_t> target_;
    int32_t& offset_;
};

// The bytes the writer gives for the same record (GetSizeInBytes).
class FieldSizer {
public:
    static constexpr bool kReading = false;

    template <class T>
    void Value(const T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            size_ += ProtocolHelper::GetStringBytesAmount(value);
        } else {
            static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "a fixed-size field");
            size_ += static_cast<int32_t>(sizeof(T));
        }
    }
    void Value(const Compression::CompressedFloat& field, Compression::CompressedFloatSettings) {
        size_ += field.GetCompressedSize();
    }
    void Value(const Compression::CompressedVector2& field, Compression::CompressedVector2Settings) {
        size_ += field.GetCompressedSize();
    }

    // The count byte, then the elements.
    template <class T, class Element>
    void List(const std::vector<T>& list, Element element) {
        size_ += 1;
        for (const T& item : list) element(*this, item);
    }
    template <class Dictionary, class Element>
    void Map(const Dictionary& dictionary, Element element) {
        size_ += 1;
        for (const auto& [key, value] : dictionary) {
            Value(key);
            element(*this, value);
        }
    }

    int32_t Size() const { return size_; }

private:
    int32_t size_ = 0;
};

// The bytes of a record by its layout:
//   int32_t InputData::GetSizeInBytes() const { return LayoutSize(*this, &Layouts::InputDataLayout); }
template <class R>
int32_t LayoutSize(const R& record, void (*layout)(FieldSizer&, const R&)) {
    FieldSizer sizer;
    layout(sizer, record);
    return sizer.Size();
}

class FieldReader {
public:
    static constexpr bool kReading = true;

    FieldReader(std::span<const uint8_t> source, int32_t& offset) : source_(source), offset_(offset) {}

    template <class T>
    void Value(T& value) {
        if constexpr (std::is_enum_v<T> && sizeof(T) == 1) {
            ProtocolHelper::DeserializeByteEnum(value, source_, offset_);
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            ProtocolHelper::Deserialize(raw, source_, offset_);
            value = static_cast<T>(raw);
        } else {
            ProtocolHelper::Deserialize(value, source_, offset_);
        }
    }
    void Value(Compression::CompressedFloat& field, Compression::CompressedFloatSettings) {
        field.Decompress(source_, offset_);
    }
    void Value(Compression::CompressedVector2& field, Compression::CompressedVector2Settings) {
        field.Decompress(source_, offset_);
    }

    // Replaces the list with the elements read.
    template <class T, class Element>
    void List(std::vector<T>& list, Element element) {
        ProtocolHelper::DeserializeList(list, source_, offset_,
                                        [&](T& item, std::span<const uint8_t>, int32_t&) { element(*this, item); });
    }
    // Replaces the dictionary; a repeated key fails with the duplicate-key error.
    template <class Dictionary, class Element>
    void Map(Dictionary& dictionary, Element element) {
        ProtocolHelper::DeserializeDictionary(
            dictionary, source_, offset_, [&](auto& key, std::span<const uint8_t>, int32_t&) { Value(key); },
            [&](auto& value, std::span<const uint8_t>, int32_t&) { element(*this, value); });
    }

private:
    std::span<const uint8_t> source_;
    int32_t& offset_;
};

}  // namespace Vornak::Common::Serialization
