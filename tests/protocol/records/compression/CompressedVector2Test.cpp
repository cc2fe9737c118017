/*
 * Pins the bytes that quantized vectors and floats turn into, and the slightly different values
 * they come back as. CompressionSettings builds a field from a named setting, which fixes its
 * range, bit count and size. Compress then writes the field at a byte offset, and Decompress
 * replaces the value of a second field built with the same setting. Both ends must use the same
 * setting, since the bytes don't say which one was used.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/Exceptions.h"
#include "protocol/records/compression/CompressedFloat.h"
#include "protocol/records/compression/CompressedVector2.h"
#include "protocol/records/compression/CompressionSettings.h"

namespace {

using namespace Vornak::Common::Compression;
using Bytes = std::vector<uint8_t>;

// The buffer starts as zeros, so padding bits show up as zeros in the expected bytes. The offset
// must advance by the whole size, padding included.
Bytes Encode(CompressedVector2Settings setting, engine::Vector2 value) {
    const CompressedVector2 field = CompressionSettings::Vector(setting, value);
    Bytes bytes(static_cast<size_t>(field.GetCompressedSize()));
    int32_t offset = 0;
    field.Compress(bytes, offset);
    EXPECT_EQ(offset, field.GetCompressedSize());
    return bytes;
}

// The field is built without a value, so what it returns can have come from the bytes alone.
engine::Vector2 Decode(CompressedVector2Settings setting, const Bytes& bytes) {
    CompressedVector2 field = CompressionSettings::Vector(setting);
    int32_t offset = 0;
    field.Decompress(bytes, offset);
    EXPECT_EQ(offset, field.GetCompressedSize());
    return field.Value();
}

// The decoded value is kept apart from the input because quantizing loses precision.
struct VectorCase {
    CompressedVector2Settings setting;
    engine::Vector2 value;
    Bytes encoded;
    engine::Vector2 decoded;
};

TEST(CompressedVector2Test, GoldenEncodings) {
    using enum CompressedVector2Settings;
    // A direction stores its smaller component in 7 bits, above one bit for "y is larger" and one
    // for "the larger is negative". For (0.8, -0.6), -0.6 becomes 0.2 * 127 = 25.4, so 25, and 25
    // << 2 is 0x64. Reading gives 25 / 127 * 2 - 1 = -0.6063 and rebuilds x from the unit length.
    // A position takes 24 bits per axis over -128..128; zero falls between two steps and returns
    // as 0.0000076. Normalized values round, so 127.5 becomes 0x80.
    const VectorCase cases[] = {
        {direction, {0.8f, -0.6f}, {0x64, 0x00}, {0.7952365f, -0.6062992f}},
        {direction, {0.0f, 1.0f}, {0x01, 0x01}, {0.0078740f, 0.9999690f}},
        {direction, {-1.0f, 0.0f}, {0x02, 0x01}, {-0.9999690f, 0.0078740f}},
        // The zero vector ties to y and reads back as nearly straight up.
        {direction, {0.0f, 0.0f}, {0x01, 0x01}, {0.0078740f, 0.9999690f}},
        {position, {0.0f, 0.0f}, {0x00, 0x00, 0x80, 0x00, 0x00, 0x80}, {0.0000076f, 0.0000076f}},
        {position, {10.5f, -3.25f}, {0xFF, 0x7F, 0x8A, 0x00, 0xC0, 0x7C}, {10.5f, -3.25f}},
        {normalizedVector, {0.5f, 0.25f}, {0x80, 0x40}, {0.5019608f, 0.2509804f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.value.x << ", " << c.value.y << ")");
        const Bytes bytes = Encode(c.setting, c.value);
        EXPECT_EQ(bytes, c.encoded);
        const engine::Vector2 back = Decode(c.setting, bytes);
        EXPECT_NEAR(back.x, c.decoded.x, 1e-5f);
        EXPECT_NEAR(back.y, c.decoded.y, 1e-5f);
    }
}

// The inputs include vectors longer and shorter than 1. Their length is lost, and the larger
// component is computed from the smaller one, so rounding changes the angle but not the length.
TEST(CompressedVector2Test, DecodedDirectionsHaveUnitLength) {
    for (const engine::Vector2 v :
         {engine::Vector2{3.0f, 4.0f}, engine::Vector2{-0.1f, -0.2f}, engine::Vector2{0.7071f, 0.7071f}}) {
        const engine::Vector2 back =
            Decode(CompressedVector2Settings::direction, Encode(CompressedVector2Settings::direction, v));
        EXPECT_NEAR(back.magnitude(), 1.0f, 1e-6f);
    }
}

TEST(CompressedVector2Test, SizesComeFromTheSetting) {
    EXPECT_EQ(CompressionSettings::Vector(CompressedVector2Settings::direction).GetCompressedSize(), 2);
    EXPECT_EQ(CompressionSettings::Vector(CompressedVector2Settings::position).GetCompressedSize(), 6);
    EXPECT_EQ(CompressionSettings::Vector(CompressedVector2Settings::normalizedVector).GetCompressedSize(), 2);
    EXPECT_EQ(CompressionSettings::Float(CompressedFloatSettings::rotation).GetCompressedSize(), 2);
    EXPECT_EQ(CompressionSettings::Float(CompressedFloatSettings::normalizedValue).GetCompressedSize(), 1);
    EXPECT_EQ(CompressionSettings::Float(CompressedFloatSettings::radius).GetCompressedSize(), 1);
    EXPECT_EQ(CompressionSettings::Float(CompressedFloatSettings::speed).GetCompressedSize(), 1);
    // 3 is just past the last named vector setting; it is refused rather than read from outside
    // the table.
    EXPECT_THROW(CompressionSettings::vectorCompressionSettings(static_cast<CompressedVector2Settings>(3)),
                 base::KeyNotFoundException);
}

TEST(CompressedVector2Test, FieldsStartAtTheirByteAndKeepPaddingBits) {
    // A direction uses 9 of its 16 bits; the 7 padding bits keep what was there.
    Bytes bytes{0xAA, 0xFF, 0xFF};
    int32_t offset = 1;
    // The offset counts bytes here, so 1 skips the AA and the two-byte field ends at 3. The ninth
    // bit of this direction is 1, so the last byte stays FF.
    CompressionSettings::Vector(CompressedVector2Settings::direction, {0.0f, 1.0f}).Compress(bytes, offset);
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(bytes, (Bytes{0xAA, 0x01, 0xFF}));
}

// Five bytes hold the first 24-bit axis but cut the second one short.
TEST(CompressedVector2Test, ReadingPastTheEndFails) {
    CompressedVector2 field = CompressionSettings::Vector(CompressedVector2Settings::position);
    int32_t offset = 0;
    EXPECT_THROW(field.Decompress(Bytes(5), offset), base::IndexOutOfRangeException);
}

TEST(CompressedFloatTest, GoldenEncodings) {
    struct Case {
        CompressedFloatSettings setting;
        float value;
        Bytes encoded;
        float decoded;
    };
    // Rotation spans -360..360 in 16 bits: (90 + 360) / 720 * 65535 = 40959.4, stored as 0x9FFF,
    // low byte first. Speeds outside 0..11 are clamped to the nearest end, so 12 comes back as 11.
    // Radius 5 of 10 gives 127.5, which rounds up to 0x80 and reads back slightly high.
    const Case cases[] = {
        {CompressedFloatSettings::rotation, 90.0f, {0xFF, 0x9F}, 89.99588f},
        {CompressedFloatSettings::speed, 12.0f, {0xFF}, 11.0f},
        {CompressedFloatSettings::speed, -1.0f, {0x00}, 0.0f},
        {CompressedFloatSettings::radius, 5.0f, {0x80}, 5.0196080f},
        {CompressedFloatSettings::normalizedValue, 1.0f, {0xFF}, 1.0f},
    };
    for (const auto& c : cases) {
        const CompressedFloat field = CompressionSettings::Float(c.setting, c.value);
        Bytes bytes(static_cast<size_t>(field.GetCompressedSize()));
        int32_t offset = 0;
        field.Compress(bytes, offset);
        EXPECT_EQ(bytes, c.encoded) << c.value;
        CompressedFloat back = CompressionSettings::Float(c.setting);
        // The same offset variable served the write, so it has to go back to the start of the
        // field before reading.
        offset = 0;
        back.Decompress(bytes, offset);
        EXPECT_FLOAT_EQ(back.Value(), c.decoded) << c.value;
        EXPECT_EQ(offset, field.GetCompressedSize());
    }
}

}  // namespace
