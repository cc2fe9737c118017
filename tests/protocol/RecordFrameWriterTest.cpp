// The one-pass frame writers of the creature state and the input record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "base/Exceptions.h"
#include "protocol/records/ClientServerSerializer.h"

namespace {

using namespace Vornak::Common;
using Compression::CompressedFloat;
using Compression::CompressedVector2;
using DWebSockets::Serialization::CustomValue;
using Bytes = std::vector<uint8_t>;

const Serialization::ClientServerSerializer serializer;

// The seed is fixed, so every run in one build draws the same values and a failing record comes
// back on the next run.
class Random {
public:
    // Out of eight draws about one is NaN, one is exactly the limit with either sign, and six are
    // spread over 1.2 times the range. Near(130) thus gives values from -156 to 156, and about a
    // sixth of the spread ones lie outside the limit, which puts out-of-range input before both
    // writers.
    float Near(float limit) {
        switch (Pick(8)) {
            case 0: return std::numeric_limits<float>::quiet_NaN();
            case 1: return Pick(2) == 0 ? limit : -limit;
            default: return std::uniform_real_distribution<float>(-1.2f * limit, 1.2f * limit)(random_);
        }
    }
    // Gives 0 to count - 1; count must not be 0, as the remainder would be undefined.
    uint32_t Pick(uint32_t count) { return static_cast<uint32_t>(random_() % count); }

private:
    std::mt19937_64 random_{99};
};

// The record through the frame writer, at an offset of a frame of garbage
// with 0 to 11 bytes after it: the array writer's bytes, and nothing else of
// the frame changed. One byte less than the record fails and changes nothing.
void ExpectSameBytesInAFrame(const CustomValue& value, const Bytes& expected, uint32_t room) {
    Bytes frame(3 + expected.size() + room);
    // 37 is odd, so the pattern does not repeat within 256 bytes. A stray write or a shifted copy
    // therefore shows up as a difference from the saved frame.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(0xA5 ^ (i * 37));
    const Bytes before = frame;
    int32_t index = 3;
    serializer.NetworkTransformDataToBytes(value, frame, index);
    Bytes written(frame.begin() + 3, frame.begin() + 3 + static_cast<std::ptrdiff_t>(expected.size()));
    ASSERT_EQ(written, expected);
    ASSERT_EQ(index, 3 + static_cast<int32_t>(expected.size()));
    ASSERT_TRUE(std::equal(frame.begin(), frame.begin() + 3, before.begin()));
    ASSERT_TRUE(std::equal(frame.begin() + index, frame.end(), before.begin() + index));

    // Counted from index 3 this leaves expected.size() - 1 bytes, one short of the record.
    Bytes tooShort(before.begin(), before.begin() + 2 + static_cast<std::ptrdiff_t>(expected.size()));
    const Bytes untouched = tooShort;
    // The successful call moved the index past the record, so it is set back before the failing
    // one.
    index = 3;
    ASSERT_THROW(serializer.NetworkTransformDataToBytes(value, tooShort, index), base::IndexOutOfRangeException);
    ASSERT_EQ(tooShort, untouched);
}

// Fields with the setting their record builds them with take that row's
// quantizer, fields given another setting their own: the bytes are those of
// the checked array writer either way.
TEST(RecordFrameWriterTest, CreatureStatesWithAnyFieldSettingsMatchTheArrayWriter) {
    using Input::NetworkTransformData;
    Random in;
    const CompressedVector2::Vector2CompressionData unit{true, -1.0f, 1.0f, -2.0f, 2.0f, 5, 11};
    const CompressedFloat::FloatCompressionData narrow{-3.0f, 7.0f, 13};
    for (int i = 0; i < 5000; ++i) {
        // The arguments draw from one generator and C++ leaves their order open, so another
        // compiler may build other records from the same seed.
        NetworkTransformData state({in.Near(130.0f), in.Near(130.0f)}, in.Near(360.0f), in.Near(11.0f),
                                   static_cast<int32_t>(in.Pick(100000)), in.Near(1.0f),
                                   NetworkTransformData::AnimationState::roar, Config::SkinID::doggy, in.Pick(2) == 1);
        // All 256 values of the low eight bits can occur, so the flags are tried in every
        // combination and the record's length may vary with them.
        state.changes = static_cast<NetworkTransformData::ChangeFlags>(in.Pick(256));
        state.dangerType = static_cast<NetworkTransformData::DangerType>(in.Pick(3));
        switch (in.Pick(4)) {
            // Sets equal settings again, which must not alter the bytes compared with the array
            // writer; the next case replaces them with different ones.
            case 0: state.position.SetSettings(state.position.Settings()); break;
            case 1: state.position.SetSettings(unit); break;
            case 2:
                state.rotation.SetSettings(narrow);
                state.speed.SetSettings(state.speed.Settings());
                break;
            default: break;
        }
        const CustomValue value = CustomValue::Make(state);
        ExpectSameBytesInAFrame(value, serializer.NetworkTransformDataToBytes(value), in.Pick(12));
        // An ASSERT inside the helper leaves only the helper, so the loop has to stop itself at
        // the first bad record.
        if (HasFailure()) return;
    }
}

TEST(RecordFrameWriterTest, InputRecordsMatchTheArrayWriterAndFailWholeWhenShort) {
    Random in;
    for (int i = 0; i < 5000; ++i) {
        Input::InputData input({in.Near(1.0f), in.Near(1.0f)}, in.Near(10.0f));
        input.buttons = static_cast<uint8_t>(in.Pick(256));
        if (in.Pick(3) == 0) input.radius.SetSettings(input.radius.Settings());
        const CustomValue value = CustomValue::Make(input);
        const Bytes expected = serializer.InputDataToBytes(value);
        ASSERT_EQ(expected.size(), 4u);
        // The frame is 5 to 16 bytes long: one guard byte, the four of the record and 0 to 11
        // behind it.
        Bytes frame(1 + expected.size() + in.Pick(12), 0xEE);
        int32_t index = 1;
        serializer.InputDataToBytes(value, frame, index);
        ASSERT_EQ(index, 5);
        ASSERT_EQ(Bytes(frame.begin() + 1, frame.begin() + 5), expected);
        ASSERT_EQ(frame[0], 0xEE);
        ASSERT_TRUE(std::all_of(frame.begin() + 5, frame.end(), [](uint8_t b) { return b == 0xEE; }));
    }
    // From index 1 only three bytes remain for a four-byte record, so the write must fail before
    // it touches the frame or the index.
    Bytes tooShort(4, 0xEE);
    int32_t index = 1;
    EXPECT_THROW(serializer.InputDataToBytes(CustomValue::Make(Input::InputData()), tooShort, index),
                 base::IndexOutOfRangeException);
    EXPECT_EQ(tooShort, Bytes(4, 0xEE));
    EXPECT_EQ(index, 1);
}

}  // namespace
