/*
 * Pins how a float becomes an integer code of a chosen bit width and how it comes back. The
 * value's place in its range, clamped, is scaled by the largest code and rounded half to even;
 * decoding puts the code back on the same grid. A table covers rounding and empty ranges, and a
 * loop feeds decoded values to the encoder to show that the two directions agree.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/Exceptions.h"
#include "protocol/records/compression/CompressionHelper.h"

namespace {

using Vornak::Common::Compression::CompressionHelper;

struct QuantizeCase {
    int32_t bits;
    float value, min, max;
    uint32_t expected;
};

TEST(CompressionHelperTest, QuantizeFloatRoundsHalfToEvenAndClamps) {
    // For 90 in -360..360 with 16 bits, 450 / 720 x 65535 = 40959.375, which rounds to 40959.
    const QuantizeCase cases[] = {
        {8, 0.5f, 0.0f, 1.0f, 128},  // 127.5 goes to the even 128
        {1, 0.5f, 0.0f, 1.0f, 0},    // 0.5 goes to 0
        {2, 0.5f, 0.0f, 1.0f, 2},    // 1.5 goes to 2
        {7, 0.0f, -1.0f, 1.0f, 64},  // 63.5 goes to 64
        {3, 0.5f, 0.0f, 1.0f, 4},    // 3.5 goes to 4
        {16, 90.0f, -360.0f, 360.0f, 40959},
        {8, 12.0f, 0.0f, 11.0f, 255},  // clamped to the range
        {8, -1.0f, 0.0f, 11.0f, 0},
        {24, 0.0f, -128.0f, 128.0f, 8388608},
        {32, 1.0f, 0.0f, 1.0f, 4294967295u},
        {8, 3.0f, 2.0f, 2.0f, 0},        // empty range
        {8, 5.0f, 1.0f, 1.0000001f, 0},  // empty within the engine's tolerance
        {8, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f, 0},
        {8, std::numeric_limits<float>::infinity(), 0.0f, 1.0f, 255},
        {0, 0.7f, 0.0f, 1.0f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompressionHelper::QuantizeFloat(c.bits, c.value, c.min, c.max), c.expected)
            << c.bits << " bits, value " << c.value << " in " << c.min << ".." << c.max;
    }
}

TEST(CompressionHelperTest, DequantizeFloatReturnsGridValues) {
    EXPECT_FLOAT_EQ(CompressionHelper::DequantizeFloat(16, 40959, -360.0f, 360.0f), 89.99588f);
    EXPECT_EQ(CompressionHelper::DequantizeFloat(8, 255, 0.0f, 11.0f), 11.0f);
    // 64 / 127 x 2 - 1 = 1 / 127: seven bits have no code for exactly 0, so 0 comes back slightly
    // positive.
    EXPECT_EQ(CompressionHelper::DequantizeFloat(7, 64, -1.0f, 1.0f), 0.0078740157f);
    // The double step keeps the half step of the position grid.
    EXPECT_FLOAT_EQ(CompressionHelper::DequantizeFloat(24, 8388608, -128.0f, 128.0f), 0.0000076293945f);
    EXPECT_EQ(CompressionHelper::DequantizeFloat(8, 0, 0.0f, 1.0f), 0.0f);
    // Codes above the grid are capped at the top of the range.
    EXPECT_EQ(CompressionHelper::DequantizeFloat(8, 1000, 0.0f, 1.0f), 1.0f);
}

TEST(CompressionHelperTest, EveryByteCodeSurvivesARoundTrip) {
    for (uint32_t code = 0; code < 256; ++code) {
        const float value = CompressionHelper::DequantizeFloat(8, code, 0.0f, 11.0f);
        // One step is 11 / 255, about 0.043, far wider than the float error of the decoded value,
        // so rounding lands on the code it came from.
        EXPECT_EQ(CompressionHelper::QuantizeFloat(8, value, 0.0f, 11.0f), code);
    }
}

TEST(CompressionHelperTest, SizesAndBitCountsOutsideTheCodeWidth) {
    EXPECT_EQ(CompressionHelper::GetSizeInBytesToFit(0), 0);
    EXPECT_EQ(CompressionHelper::GetSizeInBytesToFit(1), 1);
    EXPECT_EQ(CompressionHelper::GetSizeInBytesToFit(8), 1);
    EXPECT_EQ(CompressionHelper::GetSizeInBytesToFit(9), 2);
    EXPECT_EQ(CompressionHelper::GetSizeInBytesToFit(48), 6);
    // A width of 33 or -1 is an error and is not clamped, while 0 and 32 are accepted above.
    EXPECT_THROW(CompressionHelper::QuantizeFloat(33, 0.5f, 0.0f, 1.0f), base::ArgumentOutOfRangeException);
    EXPECT_THROW(CompressionHelper::DequantizeFloat(-1, 0, 0.0f, 1.0f), base::ArgumentOutOfRangeException);
}

}  // namespace
