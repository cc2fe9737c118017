// Typed values on the wire: golden signature-and-value bytes, round trips,
// the declared-type rules of collections and the reader's refusals.
#include <cmath>
#include <limits>

#include "protocol/ids/AbilityID.h"
#include "tests/protocol/MessageSerializerFixture.h"

namespace ProtocolTestTypes {
namespace {

using Vornak::Common::Input::AbilityID;

// Pins the wire form of TypedValue through the fixture's Encode and Decode, so a change to the
// writer, the reader or the type rules shows up as a failing byte or exception type. A value
// starts with a signature of one or more codes, and its payload follows with the low byte first.
// Refusals come at three points: building a collection checks its elements, encoding checks what
// the count fields can hold, and decoding checks the bytes. The tests share no state and can run
// in any order.
struct GoldenValue {
    const char* name;
    TypedValue value;
    // The whole frame, signature included, as Encode must produce it and Decode must accept it.
    Bytes bytes;
};

class TypedValueTest : public MessageSerializerTest {};

TEST_F(TypedValueTest, ValuesTravelAsTheirGoldenBytesAndReadBackAsTheirKind) {
    // The record goes out as 0xFF, its code 0x0B, then the two fields as 16-bit integers: 1 is 01
    // 00 and -1 is FF FF. No length stands between code and fields, so the reader must know the
    // record to find its end.
    const TypedValue point = TypedValue::Custom(Point{1, -1});
    // Collections write the element signature once, before a one-byte count, and the elements
    // follow without codes of their own. The dictionary {1: a} is 0F, key type 00, value type 0C,
    // count 01, key 01, then the text as length 01 00 and 61. Nested lists repeat only their
    // count: after 0D 0E 06 02, the first inner list is 01 07 00 00 00 and the empty one is 00.
    const std::vector<GoldenValue> table = {
        {"int 5", std::int32_t{5}, {0x06, 0x05, 0x00, 0x00, 0x00}},
        {"null", TypedValue(), {0xFE}},
        {"true", true, {0x02, 0x01}},
        {"text abc", "abc", {0x0C, 0x03, 0x00, 0x61, 0x62, 0x63}},
        {"empty text", "", {0x0C, 0x00, 0x00}},
        {"byte", std::uint8_t{200}, {0x00, 0xC8}},
        {"sbyte -1", std::int8_t{-1}, {0x01, 0xFF}},
        {"char is two bytes", u'\u00e9', {0x03, 0xE9, 0x00}},
        {"short -2", std::int16_t{-2}, {0x04, 0xFE, 0xFF}},
        {"ushort", std::uint16_t{0xBEEF}, {0x05, 0xEF, 0xBE}},
        {"uint", std::uint32_t{0x01020304}, {0x07, 0x04, 0x03, 0x02, 0x01}},
        {"long -1", std::int64_t{-1}, {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"ulong", std::uint64_t{1}, {0x09, 0x01, 0, 0, 0, 0, 0, 0, 0}},
        {"float 1", 1.0f, {0x0A, 0x00, 0x00, 0x80, 0x3F}},
        {"double -2", -2.0, {0x0B, 0, 0, 0, 0, 0, 0, 0x00, 0xC0}},
        {"array of shorts 1 2 3",
         TypedArray::Of<std::int16_t>({1, 2, 3}),
         {0x0D, 0x04, 0x03, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00}},
        {"empty list of texts", TypedList(TypeDescriptor::Of<std::string>()), {0x0E, 0x0C, 0x00}},
        {"dictionary byte to text {1: a}",
         TypedDictionary(TypeDescriptor::Of<std::uint8_t>(), TypeDescriptor::Of<std::string>(),
                         {{std::uint8_t{1}, "a"}}),
         {0x0F, 0x00, 0x0C, 0x01, 0x01, 0x01, 0x00, 0x61}},
        {"custom code 11", point, {0xFF, 0x0B, 0x01, 0x00, 0xFF, 0xFF}},
        {"array of customs",
         TypedArray::Of<Point>({{1, 2}, {3, 4}}),
         {0x0D, 0xFF, 0x0B, 0x02, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00}},
        {"array of lists of ints",
         TypedArray(TypeDescriptor::ListOf(TypeDescriptor::Of<std::int32_t>()),
                    {TypedList::Of<std::int32_t>({7}), TypedList::Of<std::int32_t>({})}),
         {0x0D, 0x0E, 0x06, 0x02, 0x01, 0x07, 0x00, 0x00, 0x00, 0x00}},
        {"dictionary of text to list of customs",
         TypedDictionary(TypeDescriptor::Of<std::string>(), TypeDescriptor::ListOf(TypeDescriptor::Of<Point>()),
                         {{"p", TypedList::Of<Point>({{5, 6}})}}),
         {0x0F, 0x0C, 0x0E, 0xFF, 0x0B, 0x01, 0x01, 0x00, 0x70, 0x01, 0x05, 0x00, 0x06, 0x00}},
        {"custom with writer-returned bytes", TypedValue::Custom(Label{"hi"}), {0xFF, 0x28, 0x02, 0x00, 0x68, 0x69}},
    };
    for (const GoldenValue& golden : table) {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(Encode(golden.value), golden.bytes);
        // Decodes the golden bytes, not the output of Encode, so matching mistakes in writer and
        // reader cannot cancel out.
        const TypedValue read = Decode(golden.bytes);
        EXPECT_EQ(read.Code(), golden.value.Code());
        EXPECT_EQ(read, golden.value);
    }
}

TEST_F(TypedValueTest, EnumerationsTravelAsTheirUnderlyingIntegerAndReadBackAsIt) {
    const TypedValue fly = AbilityID::fly;
    EXPECT_EQ(fly.Code(), TypeCode::byteType);
    EXPECT_EQ(Encode(fly), (Bytes{0x00, 0x05}));
    // The frame holds only the byte code and the number 5, so the reader yields a plain byte; the
    // caller has to name the enumeration to get it back.
    const TypedValue read = Decode({0x00, 0x05});
    EXPECT_EQ(read.Get<std::uint8_t>(), 5);
    EXPECT_EQ(read.GetEnum<AbilityID>(), AbilityID::fly);
    // A list of enumerations is declared over the underlying type.
    EXPECT_EQ(Encode(TypedList::Of<AbilityID>({AbilityID::lunge})), (Bytes{0x0E, 0x00, 0x01, 0x01}));
}

TEST_F(TypedValueTest, ArraysAndListsStayDistinctKinds) {
    const TypedValue array = TypedArray::Of<std::int32_t>({1});
    const TypedValue list = TypedList::Of<std::int32_t>({1});
    EXPECT_NE(array, list);
    EXPECT_EQ(Decode(Encode(array)).Code(), TypeCode::arrayType);
    EXPECT_EQ(Decode(Encode(list)).Code(), TypeCode::listType);
    // The element type comes back from the signature, not from the elements, so an empty list
    // keeps it too.
    EXPECT_EQ(Decode(Encode(list)).Get<TypedList>().ElementType(), TypeDescriptor::Of<std::int32_t>());
}

TEST_F(TypedValueTest, ExtremesRoundTripBitForBit) {
    // The longest text sits exactly on the accepted side of its limit. The accented literal is
    // split because a hex escape takes in every hex digit after it, so an e right behind \x9F
    // would become part of the escape.
    const std::vector<TypedValue> values = {
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::uint64_t>::max(),
        std::numeric_limits<float>::denorm_min(),
        -0.0,
        std::numeric_limits<double>::infinity(),
        std::string(ByteSerializer::MaxTextBytes, 'x'),
        "gr\xC3\xBC\xC3\x9F"
        "e \xF0\x9F\x98\x80",
        u'\xD800',  // a lone surrogate is still one code unit
    };
    for (const TypedValue& value : values) {
        SCOPED_TRACE(value.ToString());
        EXPECT_EQ(Decode(Encode(value)), value);
    }
    // NaN is tested apart from the table because it compares unequal to itself.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(Decode(Encode(nan)).Get<float>()));
    // Checks the sign bit directly, since -0.0 == 0.0 holds for doubles and a lost sign could pass
    // a comparison by value.
    EXPECT_TRUE(std::signbit(Decode(Encode(-0.0)).Get<double>()));
}

TEST_F(TypedValueTest, LimitsThatTheFormatWouldWrapOrTruncateAreRefused) {
    // The original would write 300 elements as a count of 44 and 44 of them, 256 as an empty list.
    for (const int count : {256, 300}) {
        SCOPED_TRACE(count);
        // The parentheses matter: they make a vector of count zero bytes, where braces would make
        // a single element.
        EXPECT_THROW(Encode(TypedList::Of<std::uint8_t>(std::vector<std::uint8_t>(count))),
                     base::ArgumentOutOfRangeException);
    }
    // The largest count that fits its byte: 0E, 00 and FF, then 255 one-byte elements, 258 bytes
    // in total.
    EXPECT_EQ(Encode(TypedList::Of<std::uint8_t>(std::vector<std::uint8_t>(255))).size(), 3u + 255);
    std::vector<TypedDictionary::Entry> entries;
    // The keys 0 to 255 are distinct, so the refusal below comes from the count of 256 and not
    // from a duplicate key.
    for (int i = 0; i < 256; ++i) entries.emplace_back(std::int32_t{i}, true);
    EXPECT_THROW(
        Encode(TypedDictionary(TypeDescriptor::Of<std::int32_t>(), TypeDescriptor::Of<bool>(), std::move(entries))),
        base::ArgumentOutOfRangeException);
    // A count of 32,768 would wrap negative.
    EXPECT_THROW(Encode(std::string(ByteSerializer::MaxTextBytes + 1, 'x')), base::ArgumentOutOfRangeException);
}

// Except where noted, nothing is encoded here: the constructors themselves throw, so a collection
// that exists already has elements matching its declared type.
TEST_F(TypedValueTest, CollectionsRefuseElementsTheyCouldNotWriteReadably) {
    const TypeDescriptor ints = TypeDescriptor::Of<std::int32_t>();
    // A null element would travel as no bytes at all.
    EXPECT_THROW(TypedList(ints, {TypedValue()}), base::ArgumentException);
    // An element of another kind would travel under the element signature.
    EXPECT_THROW(TypedList(ints, {std::int16_t{1}}), base::ArgumentException);
    // Both records travel under 0xFF, so comparing that code alone would let Label through; the
    // record types have to match as well.
    EXPECT_THROW(TypedArray(TypeDescriptor::Of<Point>(), {TypedValue::Custom(Label{})}), base::ArgumentException);
    // The inner list is empty and still refused, because its declared element type is compared,
    // not its contents.
    EXPECT_THROW(TypedArray(TypeDescriptor::ListOf(ints), {TypedList::Of<std::int16_t>({})}), base::ArgumentException);
    EXPECT_THROW(TypedList{TypeDescriptor::Null()}, base::ArgumentException);
    // Key 1 appears twice; the differing values 2 and 3 do not make the entries distinct.
    EXPECT_THROW(TypedDictionary(ints, ints, {{std::int32_t{1}, std::int32_t{2}}, {std::int32_t{1}, std::int32_t{3}}}),
                 base::DuplicateKeyException);
}

TEST_F(TypedValueTest, DictionaryKeysCompareAsTheOriginalRuntimeComparedThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Key equality departs from the == of floats here, under which NaN never equals itself.
    EXPECT_TRUE(TypedDictionary::KeysEqual(nan, nan));
    // Records compare by content: these are two separately built points.
    EXPECT_TRUE(TypedDictionary::KeysEqual(TypedValue::Custom(Point{1, 2}), TypedValue::Custom(Point{1, 2})));
    const TypedList list = TypedList::Of<std::int32_t>({1});
    EXPECT_TRUE(TypedDictionary::KeysEqual(list, list));
    // Collections compare by identity, so a separately built list with the same content is a
    // different key.
    EXPECT_FALSE(TypedDictionary::KeysEqual(list, TypedList::Of<std::int32_t>({1})));
    EXPECT_FALSE(TypedDictionary::KeysEqual(std::int32_t{1}, std::int64_t{1}));
    // Equal records read from a frame are one key twice.
    const Bytes twice = {0x0F, 0xFF, 0x0B, 0x02, 0x02,  // Point to bool, two entries
                         0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00};
    // After the header, the bytes hold Point{1, 0} with true, then Point{1, 0} with false.
    EXPECT_THROW(Decode(twice), base::DuplicateKeyException);
}

TEST_F(TypedValueTest, TypeNamesInErrorTextsAreTheDottedFullNames) {
    EXPECT_EQ(TypeDescriptor::Of<Point>().FullName(), "ProtocolTestTypes.Point");
    EXPECT_EQ(TypeDescriptor::ListOf(TypeDescriptor::Of<std::int32_t>()).FullName(),
              "System.Collections.Generic.List`1[System.Int32]");
    EXPECT_EQ(TypeDescriptor::ArrayOf(TypeDescriptor::Of<std::string>()).FullName(), "System.String[]");
}

struct BadValue {
    const char* name;
    Bytes bytes;
};

TEST_F(TypedValueTest, ReaderRefusesMalformedValuesWithTheirErrors) {
    const std::vector<BadValue> outOfBounds = {
        {"no code", {}},
        {"int cut short", {0x06, 0x05, 0x00}},
        {"text past the data", {0x0C, 0x05, 0x00, 0x61}},
        {"custom code missing", {0xFF}},
        {"custom record cut short", {0xFF, 0x0B, 0x01}},
        {"element signature missing", {0x0E}},
        {"count missing", {0x0E, 0x06}},
        {"count larger than the bytes left", {0x0E, 0x06, 0xFF, 0x00, 0x00, 0x00, 0x00}},
        {"dictionary value missing", {0x0F, 0x00, 0x00, 0x01, 0x01}},
    };
    // These frames end before the reader has what it needs. For example, the text announces 5
    // bytes and has 1, and the list announces 255 integers with 4 bytes left.
    for (const BadValue& bad : outOfBounds) {
        SCOPED_TRACE(bad.name);
        EXPECT_THROW(Decode(bad.bytes), base::IndexOutOfRangeException);
    }
    // The length FF FF reads as -1 in a signed 16-bit field, hence a range error and not the
    // out-of-bounds error of a length that is merely too large.
    EXPECT_THROW(Decode({0x0C, 0xFF, 0xFF}), base::ArgumentOutOfRangeException);
    try {
        Decode({20});
        // Reached only when Decode returns normally; without it, a reader that accepts the code
        // would pass the test unnoticed.
        FAIL() << "code 20 was read";
    } catch (const base::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Invalid type code or not simple type. Type code: 20");
    }
    try {
        // 0xFE is valid as a whole value but not as an element type, even with a count of zero.
        // The message gives the name of a known code and the number of an unknown one.
        Decode({0x0E, 0xFE, 0x00});
        FAIL() << "a list of the null type was read";
    } catch (const base::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Invalid type code or not simple type. Type code: nullType");
    }
    EXPECT_THROW(Decode({0xFF, 0x03}), base::KeyNotFoundException);
    // The list is empty, yet the unknown record code 3 is refused, because the signature is
    // resolved before elements matter.
    EXPECT_THROW(Decode({0x0E, 0xFF, 0x03, 0x00}), base::KeyNotFoundException);
}

TEST_F(TypedValueTest, SignatureNestingIsCapped) {
    // The integer counts as one level, so MaxDepth - 1 list codes plus 0x06 make exactly MaxDepth.
    // The final 0x00 is the count of the outermost list.
    Bytes deep(TypeDescriptor::MaxDepth - 1, 0x0E);  // the deepest a declared type can be
    deep.push_back(0x06);
    deep.push_back(0x00);
    EXPECT_EQ(Decode(deep).Get<TypedList>().Count(), 0u);

    Bytes tooDeep(TypeDescriptor::MaxDepth, 0x0E);
    tooDeep.push_back(0x06);
    tooDeep.push_back(0x00);
    EXPECT_THROW(Decode(tooDeep), base::ArgumentOutOfRangeException);
    // A frame of nothing but list codes does not run the stack out.
    EXPECT_THROW(Decode(Bytes(9000, 0x0E)), base::ArgumentOutOfRangeException);

    // Declared types have the same cap.
    TypeDescriptor type = TypeDescriptor::Of<std::int32_t>();
    // Starts at depth 1 with the integer and wraps it MaxDepth - 1 times, landing exactly on the
    // cap.
    for (int depth = 1; depth < TypeDescriptor::MaxDepth; ++depth) type = TypeDescriptor::ListOf(type);
    EXPECT_EQ(type.Depth(), TypeDescriptor::MaxDepth);
    EXPECT_THROW(TypeDescriptor::ListOf(type), base::ArgumentOutOfRangeException);
}

TEST_F(TypedValueTest, MalformedUtf8ReadsAsReplacementCharacters) {
    // 0xFF never occurs in UTF-8, so that one byte turns into U+FFFD, which takes three. The 3
    // bytes sent become 5 in memory, and encoding the result would not give the same frame back.
    const TypedValue read = Decode({0x0C, 0x03, 0x00, 0x61, 0xFF, 0x62});
    EXPECT_EQ(read.Get<std::string>(),
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
}  // namespace ProtocolTestTypes
