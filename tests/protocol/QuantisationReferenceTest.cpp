// The quantiser, the bit writer and reader, and the compressed fields are
// written for speed; this file keeps their first, straightforward versions
// as references and checks that the fast ones give the same bytes, codes,
// offsets and errors over many random and edge inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "protocol/records/ClientServerSerializer.h"
#include "protocol/records/ProtocolHelper.h"
#include "protocol/records/compression/CompressionHelper.h"
#include "protocol/records/compression/CompressionSettings.h"

namespace {

using namespace Vornak::Common;
using Compression::CompressedFloat;
using Compression::CompressedVector2;
using Compression::CompressionHelper;
using Serialization::ProtocolHelper;
using Bytes = std::vector<uint8_t>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- The references: the steps exactly as defined, one at a time ----

namespace reference {

// The highest code of a width: 0 for 0 bits, 255 for 8 and 4294967295 for 32. The shift is done in
// 64 bits because shifting a 32-bit one by 32 is undefined, and a double holds each result
// exactly.
double MaxCode(int32_t bits) {
    if (bits < 0 || bits > 32) throw base::ArgumentOutOfRangeException("bits");
    return static_cast<double>((uint64_t{1} << bits) - 1);
}

// A tie goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Worked out by hand, it
// doesn't depend on the rounding mode of the processor.
double RoundHalfToEven(double value) {
    double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) floor += 1.0;
    return floor;
}

// When either side is NaN the comparison fails and b is returned, so the order of the arguments
// matters; std::max would return a.
float Max(float a, float b) { return a > b ? a : b; }

// The tolerance is a millionth of the larger magnitude, with a tiny floor for values near zero. So
// 1 and 1.0000001 count as equal, and so do 1000 and 1000.001. With a NaN the comparison is false
// and the two count as different.
bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           Max(0.000001f * Max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
}

// NaN passes both tests and is returned as it is. The lower end is tested first, which decides
// reversed ranges: 0.5 in 1..0 gives 1.
float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// Scales the value's place in the range to the codes and rounds: 0.5 in 0..1 at 8 bits is 127.5, a
// tie, and becomes 128. An empty range has no places, so its code is 0.
uint32_t QuantizeFloat(int32_t bits, float value, float min, float max) {
    const double maxCode = MaxCode(bits);
    float normalized = 0.0f;
    if (!Approximately(min, max)) {
        const float clamped = Clamp(value, min, max);
        // The division is done in single precision and only the scaling in double. Doing both in
        // double would move values near a tie to another code.
        normalized = (clamped - min) / (max - min);
    }
    // Reached by a NaN value, or by a range whose infinite ends make the quotient undefined. It
    // must stand before the cast, since converting NaN to an integer is undefined.
    if (std::isnan(normalized)) return 0;
    const double scaled = std::clamp(static_cast<double>(normalized), 0.0, 1.0) * maxCode;
    return static_cast<uint32_t>(RoundHalfToEven(scaled));
}

// With 0 bits the result is the lower end, without dividing by zero. A code above the highest is
// held at the upper end: 300 at 8 bits reads as 255. The width of the range is taken in float
// before widening, so -3e38..3e38 overflows to infinity here.
float DequantizeFloat(int32_t bits, uint32_t quantizedValue, float min, float max) {
    const double maxCode = MaxCode(bits);
    const double t = maxCode == 0.0 ? 0.0 : std::min(quantizedValue / maxCode, 1.0);
    return static_cast<float>(t * static_cast<double>(max - min) + static_cast<double>(min));
}

// The sign is tested before the cast, which would turn a negative index into a huge one. An empty
// array refuses every index.
size_t Checked(size_t size, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= size) throw base::IndexOutOfRangeException();
    return static_cast<size_t>(index);
}

// A byte at a time; a byte outside the array stops the write there.
void WriteBits(uint32_t source, int32_t bitsAmount, std::span<uint8_t> target, int32_t& offsetBits) {
    // The order of these checks matters, because the tests compare errors: a width of zero or less
    // returns quietly even when the offset is bad.
    if (bitsAmount <= 0) return;
    if (bitsAmount > 32) throw base::ArgumentOutOfRangeException("bitsAmount");
    // Division rounds towards zero, so an offset of -1 would give byte 0 with a negative shift;
    // the byte check alone would let it pass.
    if (offsetBits < 0) throw base::IndexOutOfRangeException();
    int32_t remaining = bitsAmount;
    while (remaining > 0) {
        // Checked anew for each byte, so earlier bytes stay written and the offset stays moved
        // when it throws. Twelve bits at offset 4 of a single byte write four bits, leave the
        // offset at 8 and then fail.
        const size_t byte = Checked(target.size(), offsetBits / 8);
        const int32_t shift = offsetBits % 8;
        const int32_t count = std::min(8 - shift, remaining);
        // Selects the bits that belong to this write; the others in the byte are kept. Ten bits at
        // offset 6 take two bits under mask 0xC0 and then a whole byte under 0xFF.
        const uint32_t mask = ((1u << count) - 1u) << shift;
        const uint32_t bits = (source << shift) & mask;
        target[byte] = static_cast<uint8_t>((target[byte] & ~mask) | bits);
        source >>= count;
        remaining -= count;
        offsetBits += count;
    }
}

// Mirrors WriteBits: the first bits read are the lowest of the result. If a byte is missing, the
// offset keeps the progress made but the partial result is lost.
uint32_t ReadBits(int32_t bitsAmount, std::span<const uint8_t> source, int32_t& offsetBits) {
    if (bitsAmount <= 0) return 0;
    if (bitsAmount > 32) throw base::ArgumentOutOfRangeException("bitsAmount");
    if (offsetBits < 0) throw base::IndexOutOfRangeException();
    uint32_t result = 0;
    int32_t done = 0;
    while (done < bitsAmount) {
        const size_t byte = Checked(source.size(), offsetBits / 8);
        const int32_t shift = offsetBits % 8;
        const int32_t count = std::min(8 - shift, bitsAmount - done);
        const uint32_t bits = (static_cast<uint32_t>(source[byte]) >> shift) & ((1u << count) - 1u);
        // The shift stays below 32, as done is less than bitsAmount inside the loop.
        result |= bits << done;
        done += count;
        offsetBits += count;
    }
    return result;
}

// Rounds up to whole bytes: 8 bits need one byte and 9 need two.
int32_t SizeToFit(int32_t bits) { return bits <= 0 ? 0 : (bits + 7) / 8; }

// A field starts on a byte border and ends on one. Bits left over in its last byte are not cleared
// but keep what the target held.
void Compress(const CompressedFloat& field, std::span<uint8_t> target, int32_t& offsetBytes) {
    const auto& s = field.Settings();
    int32_t offsetBits = offsetBytes * 8;
    WriteBits(QuantizeFloat(s.valueBits, field.Value(), s.rangeFrom, s.rangeTo), s.valueBits, target, offsetBits);
    // Moved only after the write, so an error leaves the caller's offset where it was.
    offsetBytes += SizeToFit(s.valueBits);
}

float Decompress(const CompressedFloat::FloatCompressionData& s, std::span<const uint8_t> source,
                 int32_t& offsetBytes) {
    int32_t offsetBits = offsetBytes * 8;
    const uint32_t code = ReadBits(s.valueBits, source, offsetBits);
    offsetBytes += SizeToFit(s.valueBits);
    return DequantizeFloat(s.valueBits, code, s.rangeFrom, s.rangeTo);
}

// A unit vector reserves room for the wider component, because either may be the one stored; its
// size therefore doesn't depend on the direction. Widths 7 and 3 need 2 + 7 = 9 bits, so two
// bytes.
int32_t VectorSize(const CompressedVector2::Vector2CompressionData& s) {
    return SizeToFit(s.isUnit ? 2 + std::max(s.xValueBits, s.yValueBits) : s.xValueBits + s.yValueBits);
}

// Plain: x then y. Unit: the axis bit, the sign bit, the smaller component.
void Compress(const CompressedVector2& field, std::span<uint8_t> target, int32_t& offsetBytes) {
    const auto& s = field.Settings();
    const engine::Vector2 v = field.Value();
    int32_t offsetBits = offsetBytes * 8;
    if (!s.isUnit) {
        WriteBits(QuantizeFloat(s.xValueBits, v.x, s.xRangeFrom, s.xRangeTo), s.xValueBits, target, offsetBits);
        // Follows x without padding, because both writes move the same bit offset.
        WriteBits(QuantizeFloat(s.yValueBits, v.y, s.yRangeFrom, s.yRangeTo), s.yValueBits, target, offsetBits);
    } else {
        // For (0.6, -0.8) the axis bit is 1, as y is larger, the sign bit is 1, as -0.8 is
        // negative, and then 0.6 is stored. Equal magnitudes, and comparisons with NaN, count y as
        // the larger.
        const bool xLarger = std::fabs(v.x) > std::fabs(v.y);
        const float larger = xLarger ? v.x : v.y;
        WriteBits(xLarger ? 0u : 1u, 1, target, offsetBits);
        WriteBits(larger >= 0.0f ? 0u : 1u, 1, target, offsetBits);
        if (xLarger) {
            WriteBits(QuantizeFloat(s.yValueBits, v.y, s.yRangeFrom, s.yRangeTo), s.yValueBits, target, offsetBits);
        } else {
            WriteBits(QuantizeFloat(s.xValueBits, v.x, s.xRangeFrom, s.xRangeTo), s.xValueBits, target, offsetBits);
        }
    }
    offsetBytes += VectorSize(s);
}

engine::Vector2 Decompress(const CompressedVector2::Vector2CompressionData& s, std::span<const uint8_t> source,
                           int32_t& offsetBytes) {
    int32_t offsetBits = offsetBytes * 8;
    engine::Vector2 v;
    if (!s.isUnit) {
        // Read in separate statements, since x must move the shared offset before y is read.
        const uint32_t x = ReadBits(s.xValueBits, source, offsetBits);
        const uint32_t y = ReadBits(s.yValueBits, source, offsetBits);
        v = {DequantizeFloat(s.xValueBits, x, s.xRangeFrom, s.xRangeTo),
             DequantizeFloat(s.yValueBits, y, s.yRangeFrom, s.yRangeTo)};
    } else {
        const bool xLarger = ReadBits(1, source, offsetBits) == 0;
        const bool minus = ReadBits(1, source, offsetBits) == 1;
        const float smaller =
            xLarger
                ? DequantizeFloat(s.yValueBits, ReadBits(s.yValueBits, source, offsetBits), s.yRangeFrom, s.yRangeTo)
                : DequantizeFloat(s.xValueBits, ReadBits(s.xValueBits, source, offsetBits), s.xRangeFrom, s.xRangeTo);
        // The larger component follows from the length of one: 0.6 gives sqrt(1 - 0.36) = 0.8, and
        // the sign bit makes it -0.8. A range beyond 1 can decode a smaller component of 1.5, say;
        // the limit then keeps the root from a negative number.
        const float larger = (minus ? -1.0f : 1.0f) * std::sqrt(1.0f - std::min(smaller * smaller, 1.0f));
        v = xLarger ? engine::Vector2{larger, smaller} : engine::Vector2{smaller, larger};
    }
    offsetBytes += VectorSize(s);
    return v;
}

}  // namespace reference

// ---- Inputs ----

// What an operation did: its result, or which error it stopped with.
template <class T>
struct Outcome {
    // Empty exactly when an error was caught, so a result can't be mistaken for a failure.
    std::optional<T> value;
    // Holds the exception's type name and not its message, so the two sides may word an error
    // differently.
    std::string error;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <class T, class F>
Outcome<T> Attempt(F&& f) {
    // Catches only the base exceptions; a different one leaves here and fails the test.
    try {
        return {f(), ""};
    } catch (const base::Exception& e) {
        return {std::nullopt, e.TypeName()};
    }
}

// Compares the stored bits, as == would call two equal NaNs different and would take -0 for 0.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Inputs {
public:
    // A float from every corner: raw bit patterns (NaN, infinities,
    // subnormals included), and values in, around and at the ends of a range.
    float AnyFloat(float min, float max) {
        // Of six equal chances one gives raw bits, one an end of the range and one a special
        // value; the other three, half of all draws, fall in or near the range.
        switch (Pick(6)) {
            case 0: {
                const uint32_t bits = Word();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
            case 1: return Pick(2) == 0 ? min : max;
            case 2: {
                const float edges[] = {
                    kNaN, kInf, -kInf, 0.0f, -0.0f, 1.0f, -1.0f, 0.5f, std::numeric_limits<float>::denorm_min()};
                return edges[Pick(std::size(edges))];
            }
            default: {
                const float span = max - min;
                // Reaches a quarter of the width past both ends, so 0..10 gives -2.5..12.5 and
                // some values meet the clamp. Where the width is infinite or NaN, a value from 0
                // to 1 is used instead.
                std::uniform_real_distribution<float> in(min - span / 4, max + span / 4);
                return std::isfinite(span) ? in(random_) : static_cast<float>(Unit());
            }
        }
    }
    double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
    uint32_t Word() { return static_cast<uint32_t>(random_()); }
    // 64 bits wide on every build: some draws reach past 2^32.
    uint64_t Pick(uint64_t count) { return random_() % count; }
    // Both ends are included, unlike Pick, which stays below its count.
    int32_t Between(int32_t from, int32_t to) { return std::uniform_int_distribution<int32_t>(from, to)(random_); }
    Bytes Garbage(size_t size) {
        Bytes bytes(size);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random_());
        return bytes;
    }

private:
    // The fixed seed makes a failing run repeat with the same draws.
    std::mt19937_64 random_{20261227};
};

struct Range {
    // No order is required: min may lie above max, and either may be NaN or infinite.
    float min, max;
};

// The settings' ranges, and the ranges that test the empty-range rule and the clamp.
const Range kRanges[] = {
    {-1.0f, 1.0f}, {-128.0f, 128.0f},  {0.0f, 1.0f},   {-360.0f, 360.0f}, {0.0f, 10.0f},   {0.0f, 11.0f},
    {2.0f, 2.0f},  {1.0f, 1.0000001f}, {1.0f, 0.0f},   {-kInf, kInf},     {0.0f, kInf},    {kNaN, 1.0f},
    {0.0f, kNaN},  {-0.0f, 0.0f},      {0.0f, 1e-44f}, {0.0f, 1e-38f},    {-3e38f, 3e38f}, {1000.0f, 1000.001f},
};

// ---- The differential tests ----

::testing::AssertionResult SameCode(int32_t bits, float value, float min, float max) {
    // Both sides run under Attempt, so a pair of equal errors counts as agreement just like a pair
    // of equal codes.
    const auto fast = Attempt<uint32_t>([&] { return CompressionHelper::QuantizeFloat(bits, value, min, max); });
    const auto slow = Attempt<uint32_t>([&] { return reference::QuantizeFloat(bits, value, min, max); });
    if (fast == slow) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(9) << bits << " bits, value " << value << " in " << min
                                         << ".." << max;
}

TEST(QuantisationReferenceTest, QuantizeFloatMatchesTheStepByStepDefinition) {
    Inputs in;
    // Every grid midpoint of the small codes and its neighbours: the ties and near ties.
    for (const Range& r : kRanges) {
        for (int32_t bits = 1; bits <= 10; ++bits) {
            // There is one midpoint between each pair of neighbouring codes: 2 bits have the codes
            // 0 to 3 and so the midpoints 1/6, 3/6 and 5/6 of the range.
            const double maxCode = std::ldexp(1.0, bits) - 1.0;
            for (double k = 0; k < maxCode; ++k) {
                // Computed in double and then rounded to float, which can push it off the exact
                // tie; the next floats on both sides cover what the rounding may have missed.
                const auto mid = static_cast<float>(r.min + (k + 0.5) / maxCode * (static_cast<double>(r.max) - r.min));
                ASSERT_TRUE(SameCode(bits, mid, r.min, r.max));
                ASSERT_TRUE(SameCode(bits, std::nextafter(mid, kInf), r.min, r.max));
                ASSERT_TRUE(SameCode(bits, std::nextafter(mid, -kInf), r.min, r.max));
            }
        }
    }
    // The middle of a range is a tie at every bit count.
    for (int32_t bits = 0; bits <= 32; ++bits) ASSERT_TRUE(SameCode(bits, 0.5f, 0.0f, 1.0f));
    // Random values, ranges and widths; wide codes often, where the double
    // product itself rounds to a tie.
    for (int i = 0; i < 400000; ++i) {
        // One range in four is made of two free values, so reversed, empty and NaN ranges turn up
        // beyond the listed ones.
        const Range r = in.Pick(4) == 0 ? Range{in.AnyFloat(-1e6f, 1e6f), in.AnyFloat(-1e6f, 1e6f)}
                                        : kRanges[in.Pick(std::size(kRanges))];
        const int32_t bits = in.Pick(2) == 0 ? in.Between(24, 32) : in.Between(0, 32);
        ASSERT_TRUE(SameCode(bits, in.AnyFloat(r.min, r.max), r.min, r.max));
    }
    // Widths outside 0 to 32 must give the same error on both sides.
    for (const int32_t bits : {-5, -1, 33, 64}) ASSERT_TRUE(SameCode(bits, 0.5f, 0.0f, 1.0f));
}

TEST(QuantisationReferenceTest, DequantizeFloatMatchesTheDefinition) {
    Inputs in;
    for (int i = 0; i < 100000; ++i) {
        const Range r = kRanges[in.Pick(std::size(kRanges))];
        // Goes one step past the allowed widths at both ends to take in the errors.
        const int32_t bits = in.Between(-1, 33);
        // Half of the codes are small, to suit narrow widths. The other half is cut to 32 bits by
        // the cast and spreads over all codes, many of them above the highest for their width.
        const auto code = static_cast<uint32_t>(in.Pick(2) == 0 ? in.Pick(300) : in.Pick(1ull << 33));
        const auto fast = Attempt<float>([&] { return CompressionHelper::DequantizeFloat(bits, code, r.min, r.max); });
        const auto slow = Attempt<float>([&] { return reference::DequantizeFloat(bits, code, r.min, r.max); });
        // Errors and values are compared apart, because a decoded NaN would make two equal
        // outcomes differ under ==.
        ASSERT_EQ(fast.error, slow.error);
        if (fast.value) {
            ASSERT_TRUE(SameBits(*fast.value, *slow.value)) << bits << " bits, code " << code;
        }
    }
}

// Every array of up to 12 bytes, every offset in and around it, every bit
// count: the same bytes, offset and error, also where a span runs past the end.
TEST(QuantisationReferenceTest, BitWritesAndReadsMatchTheBitByBitWalk) {
    Inputs in;
    for (size_t size = 0; size <= 12; ++size) {
        for (int32_t offset = -2; offset <= static_cast<int32_t>(8 * size) + 9; ++offset) {
            for (int32_t bits = -1; bits <= 33; ++bits) {
                // Random contents rather than zeros, so a write that clears or changes a
                // neighbouring bit shows up.
                const Bytes start = in.Garbage(size);
                const uint32_t source = in.Word();
                Bytes fastBytes = start, slowBytes = start;
                int32_t fastOffset = offset, slowOffset = offset;
                const auto fast = Attempt<bool>([&] {
                    ProtocolHelper::WriteBits(source, bits, fastBytes, fastOffset);
                    return true;
                });
                const auto slow = Attempt<bool>([&] {
                    reference::WriteBits(source, bits, slowBytes, slowOffset);
                    return true;
                });
                const std::string where = std::to_string(size) + " bytes, offset " + std::to_string(offset) + ", " +
                                          std::to_string(bits) + " bits";
                ASSERT_EQ(fast, slow) << where;
                // Compared after an error too, so a write that fails halfway must leave the same
                // bytes behind.
                ASSERT_EQ(fastBytes, slowBytes) << where;
                ASSERT_EQ(fastOffset, slowOffset) << where;

                // The reads start afresh from the untouched array and not from what was just
                // written.
                fastOffset = slowOffset = offset;
                const auto fastRead =
                    Attempt<uint32_t>([&] { return ProtocolHelper::ReadBits(bits, start, fastOffset); });
                const auto slowRead = Attempt<uint32_t>([&] { return reference::ReadBits(bits, start, slowOffset); });
                ASSERT_EQ(fastRead, slowRead) << where;
                ASSERT_EQ(fastOffset, slowOffset) << where;
            }
        }
    }
}

// Each field written at a random place of a random array, exactly sized or
// with room after it, and read back: the same bytes and the same values.
template <class Field, class Settings>
void CheckField(Inputs& in, const Settings& settings, const Field& field) {
    const int32_t size = field.GetCompressedSize();
    const int32_t at = in.Between(0, 3);
    // In about half of the draws nothing follows the field, which shows whether the fast code
    // needs spare bytes; otherwise up to 11 bytes follow, where a write that goes too far would be
    // seen.
    const Bytes start = in.Garbage(static_cast<size_t>(at + size) + in.Pick(2) * in.Pick(12));
    Bytes fastBytes = start, slowBytes = start;
    int32_t fastOffset = at, slowOffset = at;
    field.Compress(fastBytes, fastOffset);
    reference::Compress(field, slowBytes, slowOffset);
    // The whole arrays are compared, with the bytes around the field and the unused bits in its
    // last byte.
    ASSERT_EQ(fastBytes, slowBytes);
    ASSERT_EQ(fastOffset, slowOffset);

    Field read(decltype(field.Value()){}, settings);
    fastOffset = slowOffset = at;
    // Decodes the random starting bytes and not the encoded ones, so bit patterns that no encoder
    // would write are covered as well.
    read.Decompress(start, fastOffset);
    const auto expected = reference::Decompress(settings, start, slowOffset);
    ASSERT_EQ(fastOffset, slowOffset);
    if constexpr (std::is_same_v<Field, CompressedFloat>) {
        ASSERT_TRUE(SameBits(read.Value(), expected));
    } else {
        ASSERT_TRUE(SameBits(read.Value().x, expected.x) && SameBits(read.Value().y, expected.y));
    }
}

TEST(QuantisationReferenceTest, CompressedFieldsMatchTheirFieldByFieldEncoding) {
    using Compression::CompressedFloatSettings;
    using Compression::CompressedVector2Settings;
    using Compression::CompressionSettings;
    Inputs in;
    std::vector<CompressedVector2::Vector2CompressionData> vectors;
    for (const auto key : {CompressedVector2Settings::direction, CompressedVector2Settings::position,
                           CompressedVector2Settings::normalizedVector}) {
        vectors.push_back(CompressionSettings::vectorCompressionSettings(key));
    }
    std::vector<CompressedFloat::FloatCompressionData> floats;
    for (const auto key : {CompressedFloatSettings::rotation, CompressedFloatSettings::normalizedValue,
                           CompressedFloatSettings::radius, CompressedFloatSettings::speed}) {
        floats.push_back(CompressionSettings::floatCompressionSettings(key));
    }
    // Settings beside the tables': unit codes of other widths, uneven plain ones.
    for (int32_t bits = 1; bits <= 30; bits += 3) {
        // The two widths add up to 31 and neither passes 30, so with the axis and sign bits a unit
        // code fills at most 32 bits.
        vectors.push_back({true, -1.0f, 1.0f, -2.0f, 2.0f, bits, 31 - bits});
        // Here the widths add up to 32, so a plain vector takes exactly four bytes however they
        // are split.
        vectors.push_back({false, -5.0f, 5.0f, 0.0f, 1.0f, bits, 32 - bits});
        floats.push_back({-3.0f, 7.0f, bits});
    }
    for (int i = 0; i < 20000; ++i) {
        const auto& v = vectors[in.Pick(vectors.size())];
        // The reach of the x range serves both components, so y is also tried outside its own
        // range where that is narrower.
        const float large = std::max(std::fabs(v.xRangeFrom), std::fabs(v.xRangeTo));
        CheckField(in, v, CompressedVector2({in.AnyFloat(-large, large), in.AnyFloat(-large, large)}, v));
        const auto& f = floats[in.Pick(floats.size())];
        CheckField(in, f, CompressedFloat(in.AnyFloat(f.rangeFrom, f.rangeTo), f));
        // An ASSERT in CheckField leaves only that function, so the loop has to stop itself after
        // the first failure.
        if (HasFailure()) return;
    }
}

// Creature states with random flags and values, through both forms of the
// record writer: the bytes the reference field encoders give.
TEST(QuantisationReferenceTest, CreatureStatesMatchTheirFieldByFieldEncoding) {
    using Input::NetworkTransformData;
    const Serialization::ClientServerSerializer serializer;
    Inputs in;
    for (int i = 0; i < 20000; ++i) {
        NetworkTransformData state({in.AnyFloat(-140.0f, 140.0f), in.AnyFloat(-140.0f, 140.0f)},
                                   in.AnyFloat(-400.0f, 400.0f), in.AnyFloat(-1.0f, 12.0f),
                                   in.Between(INT32_MIN, INT32_MAX), in.AnyFloat(0.0f, 1.0f),
                                   static_cast<NetworkTransformData::AnimationState>(in.Between(INT32_MIN, INT32_MAX)),
                                   static_cast<Config::SkinID>(in.Pick(256)), in.Pick(2) == 1);
        // Any of the 256 flag combinations can come up, and with them records of many lengths.
        state.changes = static_cast<NetworkTransformData::ChangeFlags>(in.Pick(256));
        state.dangerType = static_cast<NetworkTransformData::DangerType>(in.Pick(3));

        Bytes expected(static_cast<size_t>(state.GetSizeInBytes()));
        int32_t at = 0;
        // Writes whole bytes, lowest first, through the reference bit writer: 1 in four bytes is
        // 01 00 00 00.
        const auto put = [&](uint32_t value, int32_t bytes) {
            int32_t bit = 8 * at;
            reference::WriteBits(value, 8 * bytes, expected, bit);
            at += bytes;
        };
        // The flags come first, because they tell a reader which fields follow. A field without
        // its flag takes no bytes, and the order below is the order in the record.
        put(static_cast<uint8_t>(state.changes), 1);
        if (state.IsPositionChanged()) reference::Compress(state.position, expected, at);
        if (state.IsRotationChanged()) reference::Compress(state.rotation, expected, at);
        if (state.IsSpeedChanged()) reference::Compress(state.speed, expected, at);
        if (state.IsMassChanged()) put(static_cast<uint32_t>(state.mass), 4);
        if (state.IsOpacityChanged()) reference::Compress(state.opacity, expected, at);
        if (state.IsAnimStateChanged()) put(static_cast<uint32_t>(state.animState), 4);
        if (state.IsSkinChanged()) put(static_cast<uint8_t>(state.skin), 1);
        if (state.IsHasCrownChanged()) put(state.hasCrown ? 1 : 0, 1);
        // Has no flag and is written each time, so the shortest record is two bytes: the flags and
        // this one.
        put(static_cast<uint8_t>(state.dangerType), 1);
        // Ties the size the record reports to the bytes its flags call for; a wrong size would
        // otherwise pass as trailing zeros.
        ASSERT_EQ(at, static_cast<int32_t>(expected.size()));

        const auto value = DWebSockets::Serialization::CustomValue::Make(state);
        ASSERT_EQ(serializer.NetworkTransformDataToBytes(value), expected);
        // Two random bytes in front and up to nine extra behind make the second form write into
        // the middle of a larger message.
        Bytes frame = in.Garbage(expected.size() + 2 + in.Pick(10));
        const Bytes before = frame;
        int32_t index = 2;
        serializer.NetworkTransformDataToBytes(value, frame, index);
        ASSERT_EQ(index, 2 + static_cast<int32_t>(expected.size()));
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), frame.begin() + 2));
        // The frame around the record keeps its bytes.
        ASSERT_TRUE(std::equal(frame.begin() + index, frame.end(), before.begin() + index));
        ASSERT_TRUE(std::equal(frame.begin(), frame.begin() + 2, before.begin()));
    }
}

}  // namespace
