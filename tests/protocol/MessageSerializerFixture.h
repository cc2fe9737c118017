/*
 * Gives the tests a serializer that is ready to use, wired to a type register and to a pool that
 * counts its traffic. The fixture's constructor registers the two custom types before a test body
 * runs. Encode and Decode then carry a single value to bytes and back, while Request wraps
 * parameters as a whole operation for sending. The counters show whether each buffer taken from
 * the pool was also given back.
 */
#pragma once
// Shared pieces of the message serializer tests: a counting buffer pool, two
// small registered record types and byte helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "protocol/serialization/ByteSerializer.h"
#include "protocol/serialization/Caching/SingleBufferPool.h"
#include "protocol/serialization/MessageSerializer.h"

namespace ProtocolTestTypes {

using namespace DWebSockets::Serialization;
using Bytes = std::vector<std::uint8_t>;

// A 4-byte record: x and y as 16-bit integers.
struct Point {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A record whose encoding is a length-prefixed text.
struct Label {
    std::string text;
    friend bool operator==(const Label&, const Label&) = default;
};

// Never registered.
struct Unregistered {
    int value = 0;
};

inline constexpr std::uint8_t kPointCode = 11;
inline constexpr std::uint8_t kLabelCode = 40;

inline void RegisterTestTypes(SerializationTypeRegister& typeRegister) {
    // Point is registered with a handler that fills a vector it is given and Label with one that
    // returns a new vector, so both ways of writing a custom type are covered.
    typeRegister.RegisterCustomType(
        CustomType::Of<Point>(), kPointCode,
        SerializationTypeRegister::SerializeIntoHandler([](const CustomValue& value, Bytes& bytes) {
            const Point& point = value.Get<Point>();
            // The byte serializer writes at an index and does not extend the vector, so the room
            // must exist first; the index then goes from 0 to 2 to 4.
            bytes.resize(4);
            std::int32_t at = 0;
            ByteSerializer::Serialize(point.x, bytes, at);
            ByteSerializer::Serialize(point.y, bytes, at);
        }),
        [](std::span<const std::uint8_t> data, std::int32_t& index) {
            // Reads through the caller's index, which must end just behind the record, or the
            // value after it would be read from the wrong place.
            Point point;
            ByteSerializer::Deserialize(point.x, data, index);
            ByteSerializer::Deserialize(point.y, data, index);
            return CustomValue::Make(point);
        });
    typeRegister.RegisterCustomType(CustomType::Of<Label>(), kLabelCode,
                                    SerializationTypeRegister::SerializeHandler([](const CustomValue& value) {
                                        const Label& label = value.Get<Label>();
                                        // Two bytes for the length and then the text: "abc" takes
                                        // five.
                                        Bytes bytes(2 + label.text.size());
                                        std::int32_t at = 0;
                                        ByteSerializer::Serialize(std::string_view(label.text), bytes, at);
                                        return bytes;
                                    }),
                                    [](std::span<const std::uint8_t> data, std::int32_t& index) {
                                        Label label;
                                        ByteSerializer::Deserialize(label.text, data, index);
                                        return CustomValue::Make(std::move(label));
                                    });
}

// The network client's pool of one buffer, counting what it hands out and gets back.
class CountingBufferPool : public Caching::SingleBufferPool {
public:
    explicit CountingBufferPool(std::size_t size = 10000) : SingleBufferPool(size) {}

    Bytes GetFreeBuffer() override {
        Bytes buffer = SingleBufferPool::GetFreeBuffer();
        // Counted after the base call, so a hand-out that throws is not counted.
        ++taken;
        return buffer;
    }
    void ReturnBuffer(Bytes buffer) override {
        ++returned;
        SingleBufferPool::ReturnBuffer(std::move(buffer));
    }
    // Opens the base class's own check to the tests: whether the buffer is at home in the pool.
    bool Holds() const { return HasFreeBuffer(); }

    // The difference between the two counters is the number of buffers still out.
    int taken = 0;
    int returned = 0;
};

class MessageSerializerTest : public ::testing::Test {
protected:
    MessageSerializerTest() { RegisterTestTypes(typeRegister); }

    // The value with its signature, as a parameter travels.
    Bytes Encode(const TypedValue& value) {
        // Room for values longer than a 16-bit length can describe; the buffer is then cut to the
        // bytes written.
        Bytes buffer(70000);
        std::int32_t index = 0;
        serializer.SerializeContent(value, buffer, index, true);
        buffer.resize(static_cast<std::size_t>(index));
        return buffer;
    }

    // A parameter value read back; the whole input must be consumed.
    TypedValue Decode(const Bytes& bytes) {
        std::int32_t index = 0;
        TypedValue value = serializer.DeserializeContent(bytes, index, index);
        // Bytes left over would mean that reader and writer disagree about the length. As an
        // EXPECT it still lets the value be returned.
        EXPECT_EQ(index, static_cast<std::int32_t>(bytes.size()));
        return value;
    }

    static MessageSerializer::SerializationRequestData Request(MessageSerializer::MessageType type, std::uint8_t code,
                                                               ParameterTable parameters, std::uint8_t channel = 0) {
        auto request = std::make_shared<OperationRequest>();
        request->OperationCode = code;
        // The table is moved into shared ownership, so the request outlives this function without
        // a copy of the parameters.
        request->Parameters = std::make_shared<ParameterTable>(std::move(parameters));
        return {type, request, SendParams{channel, false, false}};
    }

    // The register and the pool stand before the serializer, which is constructed from them and
    // must be destroyed first.
    SerializationTypeRegister typeRegister;
    CountingBufferPool pool;
    MessageSerializer serializer{typeRegister, pool};
};

}  // namespace ProtocolTestTypes
