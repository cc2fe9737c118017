/*
 * Fixes the byte format that the protocol's primitive, text, list and bit-level helpers write and
 * read. The calls share one pattern: the caller owns a buffer of fixed size and an offset, and a
 * successful call moves that offset past what it handled. For WriteBits and ReadBits the offset
 * counts bits; for the others it counts bytes. Nothing in the bytes names their type, so reads
 * must follow the order of the writes. The failure tests pin which exception is thrown, and in
 * several cases that the offset stays put.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "protocol/records/ProtocolHelper.h"

namespace {

using Vornak::Common::Serialization::ProtocolHelper;
using Bytes = std::vector<uint8_t>;

TEST(ProtocolHelperTest, BitsGoLeastSignificantFirstAndLeaveOtherBitsAlone) {
    Bytes bytes{0xFF, 0xFF, 0xFF};
    int32_t offset = 3;
    // The low five bits, 00101, land in bits 3..7 of byte 0 and give 00101'111. The remaining
    // four, 0101, fill the low half of byte 1. Starting from ones shows that zeros in the value
    // are really written, not just OR-ed in.
    ProtocolHelper::WriteBits(0b0'1010'0101, 9, bytes, offset);
    EXPECT_EQ(offset, 12);
    // Bits 3..11 hold the value; bits 0..2 and 12..23 keep their ones.
    EXPECT_EQ(bytes, (Bytes{0b0010'1111, 0b1111'0101, 0xFF}));

    int32_t readOffset = 3;
    EXPECT_EQ(ProtocolHelper::ReadBits(9, bytes, readOffset), 0b0'1010'0101u);
    EXPECT_EQ(readOffset, 12);

    // Thirty-two bits starting at bit 4 end at bit 35, so they touch five bytes. The value has its
    // top bit set, which would expose a sign extension or a shift that loses the upper bits.
    Bytes wide(5);
    offset = 4;
    ProtocolHelper::WriteBits(0xDEADBEEF, 32, wide, offset);
    readOffset = 4;
    EXPECT_EQ(ProtocolHelper::ReadBits(32, wide, readOffset), 0xDEADBEEFu);
}

// A count of zero or below is accepted as a no-op: the buffer and offset stay as they were, and a
// read gives 0.
TEST(ProtocolHelperTest, ZeroBitsDoNothing) {
    Bytes bytes{0xAA};
    int32_t offset = 2;
    ProtocolHelper::WriteBits(1, 0, bytes, offset);
    ProtocolHelper::WriteBits(1, -3, bytes, offset);
    EXPECT_EQ(offset, 2);
    EXPECT_EQ(ProtocolHelper::ReadBits(0, bytes, offset), 0u);
    EXPECT_EQ(bytes, Bytes{0xAA});
}

// Bits are not checked up front. Four of the eight fit, so byte 0 becomes 0xF0 before the
// exception, and a caller that catches it has a partly written buffer.
TEST(ProtocolHelperTest, BitsPastTheEndFailAndKeepWhatWasWritten) {
    Bytes bytes(1);
    int32_t offset = 4;
    EXPECT_THROW(ProtocolHelper::WriteBits(0xFF, 8, bytes, offset), base::IndexOutOfRangeException);
    EXPECT_EQ(bytes[0], 0xF0);
    offset = 4;
    EXPECT_THROW(ProtocolHelper::ReadBits(8, bytes, offset), base::IndexOutOfRangeException);
    // A negative offset is refused with the same exception, not turned into an access before the
    // buffer.
    offset = -1;
    EXPECT_THROW(ProtocolHelper::ReadBits(1, bytes, offset), base::IndexOutOfRangeException);
}

// The sizes add up to 1 + 1 + 2 + 4 + 4 = 12, so the last four bytes stay zero. -2 is 0xFFFE and
// goes out as FE FF; 7.5f is 0x40F00000 and goes out as 00 00 F0 40.
TEST(ProtocolHelperTest, PrimitivesAreLittleEndian) {
    Bytes bytes(16);
    int32_t offset = 0;
    ProtocolHelper::Serialize(uint8_t{0xAB}, bytes, offset);
    ProtocolHelper::Serialize(true, bytes, offset);
    ProtocolHelper::Serialize(int16_t{-2}, bytes, offset);
    ProtocolHelper::Serialize(int32_t{0x01020304}, bytes, offset);
    ProtocolHelper::Serialize(7.5f, bytes, offset);
    EXPECT_EQ(offset, 12);
    EXPECT_EQ(bytes, (Bytes{0xAB, 0x01, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0xF0, 0x40, 0, 0, 0, 0}));

    bytes[1] = 0x7F;  // any non-zero byte reads as true
    offset = 0;
    uint8_t b = 0;
    bool flag = false;
    int16_t s = 0;
    int32_t i = 0;
    float f = 0;
    ProtocolHelper::Deserialize(b, bytes, offset);
    ProtocolHelper::Deserialize(flag, bytes, offset);
    ProtocolHelper::Deserialize(s, bytes, offset);
    ProtocolHelper::Deserialize(i, bytes, offset);
    ProtocolHelper::Deserialize(f, bytes, offset);
    EXPECT_EQ(offset, 12);
    EXPECT_EQ(b, 0xAB);
    EXPECT_TRUE(flag);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(f, 7.5f);
}

// Unlike the bit calls, a failed int32_t read leaves the offset where it was. An offset equal to
// the size is already past the end, even for one byte.
TEST(ProtocolHelperTest, ReadsPastTheEndFail) {
    const Bytes bytes{1, 2, 3};
    int32_t offset = 0;
    int32_t value = 0;
    EXPECT_THROW(ProtocolHelper::Deserialize(value, bytes, offset), base::IndexOutOfRangeException);
    EXPECT_EQ(offset, 0);
    offset = 3;
    uint8_t b = 0;
    EXPECT_THROW(ProtocolHelper::Deserialize(b, bytes, offset), base::IndexOutOfRangeException);

    Bytes target(3);
    offset = 0;
    EXPECT_THROW(ProtocolHelper::Serialize(int32_t{1}, target, offset), base::IndexOutOfRangeException);
}

// The count is a little-endian 16-bit number of UTF-8 bytes, not of characters: "h" takes one byte
// and the accented letter two, so the count is 3 and the total 2 + 3 = 5.
TEST(ProtocolHelperTest, TextsCarryTheirUtf8ByteCount) {
    Bytes bytes(ProtocolHelper::GetStringBytesAmount("h\xC3\xA9"));
    ASSERT_EQ(bytes.size(), 5u);
    int32_t offset = 0;
    ProtocolHelper::Serialize(std::string_view("h\xC3\xA9"), bytes, offset);
    EXPECT_EQ(bytes, (Bytes{0x03, 0x00, 'h', 0xC3, 0xA9}));
    std::string text;
    offset = 0;
    ProtocolHelper::Deserialize(text, bytes, offset);
    EXPECT_EQ(text, "h\xC3\xA9");
    EXPECT_EQ(offset, 5);

    Bytes empty(2);
    offset = 0;
    // A default string_view has a null data pointer; it still writes its two count bytes, both
    // zero.
    ProtocolHelper::Serialize(std::string_view(), empty, offset);
    EXPECT_EQ(empty, (Bytes{0, 0}));
}

// 0xFF can't occur in UTF-8, so it becomes U+FFFD, which takes three bytes. The text grows to five
// bytes, but the offset moves by the count in the data, 2 + 3, so the next field is still found.
TEST(ProtocolHelperTest, MalformedUtf8BecomesReplacementCharacters) {
    const Bytes bytes{0x03, 0x00, 'a', 0xFF, 'b'};
    std::string text;
    int32_t offset = 0;
    ProtocolHelper::Deserialize(text, bytes, offset);
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xBD escape.
    EXPECT_EQ(text,
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(offset, 5);
}

// The two failures are told apart. FF FF is -1 as a signed 16-bit number and is no valid count,
// while 5 is valid but has just one byte behind it.
TEST(ProtocolHelperTest, BadTextCountsFail) {
    std::string text;
    int32_t offset = 0;
    EXPECT_THROW(ProtocolHelper::Deserialize(text, Bytes{0xFF, 0xFF}, offset), base::ArgumentOutOfRangeException);
    offset = 0;
    EXPECT_THROW(ProtocolHelper::Deserialize(text, Bytes{0x05, 0x00, 'a'}, offset), base::IndexOutOfRangeException);
}

// 32767 is the largest signed 16-bit value. One more would wrap to -32768, a count the reader
// refuses, so the writer throws before moving the offset. The buffer is large enough in both
// cases, so lack of room is not the cause.
TEST(ProtocolHelperTest, OverlongTextsAreRefusedInsteadOfWrapping) {
    const std::string longest(32767, 'x');
    Bytes bytes(ProtocolHelper::GetStringBytesAmount(longest));
    int32_t offset = 0;
    ProtocolHelper::Serialize(std::string_view(longest), bytes, offset);
    EXPECT_EQ(offset, 32769);

    const std::string tooLong(32768, 'x');
    Bytes more(ProtocolHelper::GetStringBytesAmount(tooLong));
    offset = 0;
    EXPECT_THROW(ProtocolHelper::Serialize(std::string_view(tooLong), more, offset), base::ArgumentOutOfRangeException);
    EXPECT_EQ(offset, 0);
}

// Item callback for SerializeList. It has to advance the offset itself, which Serialize does for
// it.
void WriteByte(const uint8_t& value, std::span<uint8_t> target, int32_t& offset) {
    ProtocolHelper::Serialize(value, target, offset);
}
// Counterpart of WriteByte for DeserializeList; it must consume exactly the bytes that WriteByte
// produced.
void ReadByte(uint8_t& value, std::span<const uint8_t> source, int32_t& offset) {
    ProtocolHelper::Deserialize(value, source, offset);
}

// The size is one count byte plus three items of one byte each. Note that SerializeList takes the
// offset before the buffer and DeserializeList after it.
TEST(ProtocolHelperTest, ListsCarryACountByte) {
    const std::vector<uint8_t> list{7, 8, 9};
    Bytes bytes(ProtocolHelper::GetListBytesAmount(list, 1));
    int32_t offset = 0;
    ProtocolHelper::SerializeList(list, offset, bytes, WriteByte);
    EXPECT_EQ(bytes, (Bytes{3, 7, 8, 9}));

    // Starting with five old items shows that reading replaces the list's content and length
    // instead of appending. The empty list further down clears it the same way.
    std::vector<uint8_t> read{1, 1, 1, 1, 1};
    offset = 0;
    ProtocolHelper::DeserializeList(read, bytes, offset, ReadByte);
    EXPECT_EQ(read, list);
    EXPECT_EQ(offset, 4);

    Bytes none(ProtocolHelper::GetListBytesAmount(std::vector<uint8_t>{}, 1));
    offset = 0;
    ProtocolHelper::SerializeList(std::vector<uint8_t>{}, offset, none, WriteByte);
    EXPECT_EQ(none, Bytes{0});
    offset = 0;
    ProtocolHelper::DeserializeList(read, none, offset, ReadByte);
    EXPECT_TRUE(read.empty());
}

// One byte can count to 255; 256 would wrap to 0 and read back as an empty list. The second buffer
// has room for 1 + 256 bytes, so it is the count that is refused.
TEST(ProtocolHelperTest, ListsBeyondTheCountByteAreRefused) {
    const std::vector<uint8_t> longest(255, 1);
    Bytes bytes(256);
    int32_t offset = 0;
    ProtocolHelper::SerializeList(longest, offset, bytes, WriteByte);
    EXPECT_EQ(bytes[0], 255);

    const std::vector<uint8_t> tooMany(256, 1);
    Bytes more(257);
    offset = 0;
    EXPECT_THROW(ProtocolHelper::SerializeList(tooMany, offset, more, WriteByte), base::ArgumentOutOfRangeException);
}

// The count promises 200 items but two follow. That is an error, not a short list.
TEST(ProtocolHelperTest, ATruncatedListFails) {
    std::vector<uint8_t> read;
    int32_t offset = 0;
    EXPECT_THROW(ProtocolHelper::DeserializeList(read, Bytes{200, 1, 2}, offset, ReadByte),
                 base::IndexOutOfRangeException);
}

}  // namespace
