#pragma once
// The value steps of the message serializer (type signatures, values and
// collections) over the type register. MessageSerializer's value steps and
// its frame operations are built on it.

#include <cstdint>
#include <span>

#include "protocol/serialization/ParameterTable.h"
#include "protocol/serialization/SerializationTypeRegister.h"
#include "protocol/serialization/TypeDescriptor.h"
#include "protocol/serialization/TypedValue.h"

namespace DWebSockets::Serialization {

class ContentCodec {
public:
    explicit ContentCodec(const SerializationTypeRegister& typeRegister) : typeRegister_(typeRegister) {}

    void WriteParameters(const ParameterTable& parameters, std::span<std::uint8_t> data, std::int32_t& index) const;
    // Reads parameters while index - startIndex is below messageLength; a
    // parameter is read whole even where it runs past the length.
    void ReadParameters(std::span<const std::uint8_t> data, std::int32_t& index, std::int32_t startIndex,
                        ParameterTable& parameters, std::int32_t messageLength) const;

    // A value, with its type signature first when `withSignature`.
    void WriteContent(const TypedValue& content, std::span<std::uint8_t> data, std::int32_t& index,
                      bool withSignature) const;
    void WriteType(const TypeDescriptor& type, std::span<std::uint8_t> data, std::int32_t& index) const;
    void WriteArray(const TypedArray& array, std::span<std::uint8_t> data, std::int32_t& index) const;
    void WriteList(const TypedList& list, std::span<std::uint8_t> data, std::int32_t& index) const;
    void WriteDictionary(const TypedDictionary& dictionary, std::span<std::uint8_t> data, std::int32_t& index) const;

    // A value whose signature is at typeTargetIndex and whose bytes are at
    // targetIndex (for a parameter both are the same variable, so each read
    // of the signature also moves the value index past it). `depth`
    // collections enclose it.
    TypedValue ReadContent(std::span<const std::uint8_t> data, std::int32_t& targetIndex, std::int32_t& typeTargetIndex,
                           int depth) const;
    TypeDescriptor ReadType(std::span<const std::uint8_t> data, std::int32_t& typeTargetIndex, int depth) const;

private:
    // Null, arrays, lists and dictionaries.
    void WriteStructured(const TypedValue& content, std::span<std::uint8_t> data, std::int32_t& index,
                         bool withSignature) const;
    template <class Sequence>
    void WriteSequence(const Sequence& sequence, std::span<std::uint8_t> data, std::int32_t& index) const;
    template <class Sequence>
    Sequence ReadSequence(std::span<const std::uint8_t> data, std::int32_t& targetIndex, std::int32_t& typeTargetIndex,
                          int depth) const;
    TypedDictionary ReadDictionary(std::span<const std::uint8_t> data, std::int32_t& targetIndex,
                                   std::int32_t& typeTargetIndex, int depth) const;

    const SerializationTypeRegister& typeRegister_;
};

}  // namespace DWebSockets::Serialization
