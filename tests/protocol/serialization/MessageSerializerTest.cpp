// Frames: golden bytes, the aggregated layout, the pool's buffer, and the
// failure tables of the frame writer and reader.
#include <utility>

#include "tests/protocol/MessageSerializerFixture.h"

namespace ProtocolTestTypes {
namespace {

using MessageType = MessageSerializer::MessageType;

TEST_F(MessageSerializerTest, OneMessageIsItsBytesExactly) {
    const std::vector requests = {Request(MessageType::operationType, 2, {})};
    // A message starts with its type byte and its operation code, and the parameters follow. A
    // single message carries neither marker nor length, so one without parameters takes two bytes.
    EXPECT_EQ(serializer.Serialize(requests), (Bytes{0x00, 0x02}));
    EXPECT_EQ(pool.taken, 1);
    EXPECT_TRUE(pool.Holds());
}

TEST_F(MessageSerializerTest, SeveralMessagesGoBehindTheMarkerEachWithItsLength) {
    const std::vector requests = {
        Request(MessageType::operationType, 9, {{1, true}}),                  // 5 bytes
        Request(MessageType::eventType, 3, {{0, TypedValue()}, {1, false}}),  // 7 bytes
    };
    // Each length is a 16-bit little-endian count of the message bytes behind it, not counting
    // itself. A parameter is a key, a type signature and the value: 01 02 01 is key 1, bool, true.
    // A null has the signature FE and no value bytes, so the second message is 2 + 2 + 3 = 7
    // bytes. In all: 1 + (2 + 5) + (2 + 7) = 17.
    const Bytes expected = {0x04,                                      // marker
                            0x05, 0x00, 0x00, 0x09, 0x01, 0x02, 0x01,  // first
                            0x07, 0x00, 0x01, 0x03, 0x00, 0xFE, 0x01, 0x02, 0x00};
    EXPECT_EQ(serializer.Serialize(requests), expected);
    EXPECT_EQ(expected.size(), 17u);

    const auto messages = serializer.Deserialize(expected);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].messageType, MessageType::operationType);
    EXPECT_EQ(messages[0].opRequest->OperationCode, 9);
    EXPECT_EQ(*messages[0].opRequest->Parameters, (ParameterTable{{1, true}}));
    EXPECT_EQ(messages[1].messageType, MessageType::eventType);
    EXPECT_EQ(*messages[1].opRequest->Parameters, (ParameterTable{{0, TypedValue()}, {1, false}}));
}

TEST_F(MessageSerializerTest, TheLoadBalancerFramesReadAsPingAndOperation) {
    // Type 3, code 0, then key 0 with signature 00, a byte, and the value 0. All the zeros here
    // have a meaning; none is padding.
    const auto ping = serializer.Deserialize(Bytes{0x03, 0x00, 0x00, 0x00, 0x00});
    ASSERT_EQ(ping.size(), 1u);
    EXPECT_EQ(ping[0].messageType, MessageType::pingType);
    EXPECT_EQ(ping[0].opRequest->OperationCode, 0);
    EXPECT_EQ(ping[0].opRequest->Parameters->At(0), TypedValue(std::uint8_t{0}));

    const auto operation = serializer.Deserialize(Bytes{0x00, 0x01, 0x00, 0x02, 0x01});
    ASSERT_EQ(operation.size(), 1u);
    EXPECT_EQ(operation[0].messageType, MessageType::operationType);
    EXPECT_EQ(operation[0].opRequest->OperationCode, 1);
    EXPECT_EQ(operation[0].opRequest->Parameters->At(0), TypedValue(true));

    // And the writer makes exactly these frames.
    EXPECT_EQ(serializer.Serialize(std::vector{Request(MessageType::pingType, 0, {{0, std::uint8_t{0}}})}),
              (Bytes{0x03, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(MessageSerializerTest, AMarkerAloneIsAnEmptyFrameAndAFirstByteOfFourIsAlwaysAMarker) {
    // The marker is not followed by a message count. The reader takes messages until the frame
    // ends, so nothing behind the marker gives an empty list and no error.
    EXPECT_TRUE(serializer.Deserialize(Bytes{0x04}).empty());
    // Read as aggregated: length 2, then the message 00 07.
    const auto messages = serializer.Deserialize(Bytes{0x04, 0x02, 0x00, 0x00, 0x07});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].opRequest->OperationCode, 7);
}

TEST_F(MessageSerializerTest, SendOptionsNeverTravel) {
    const Bytes frame =
        serializer.Serialize(std::vector{Request(MessageType::operationType, 14, {{3, "hi"}}, /*channel=*/1)});
    // Type, code, key, string signature 0C, a 16-bit length of 2 and the two characters: the eight
    // bytes leave no room for the channel. The reader therefore has to hand back default send
    // parameters.
    EXPECT_EQ(frame, (Bytes{0x00, 0x0E, 0x03, 0x0C, 0x02, 0x00, 0x68, 0x69}));
    const auto messages = serializer.Deserialize(frame);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].sendParams, SendParams{});
}

TEST_F(MessageSerializerTest, ParametersKeepTheOrderTheyWereWrittenIn) {
    // The keys are deliberately out of numeric order, so a table or writer that sorted them would
    // produce 1, 3, 5, 6 and fail below.
    const ParameterTable table = {{1, "nick"}, {5, "token"}, {3, true}, {6, false}};
    const Bytes frame = serializer.Serialize(std::vector{Request(MessageType::operationType, 255, table)});
    EXPECT_EQ(frame[2], 1);  // the first key follows the header
    const auto messages = serializer.Deserialize(frame);
    ASSERT_EQ(messages.size(), 1u);
    std::vector<std::uint8_t> keys;
    for (const auto& entry : *messages[0].opRequest->Parameters) keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::uint8_t>{1, 5, 3, 6}));
    EXPECT_EQ(*messages[0].opRequest->Parameters, table);
}

TEST_F(MessageSerializerTest, AMessageLengthEndsOnlyItsParameterLoop) {
    // The first message claims 3 bytes, but its parameter is read whole (8
    // bytes), and the second message starts where that reading stopped.
    const Bytes frame = {0x04, 0x03, 0x00, 0x00, 0x05, 0x01, 0x06, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x07};
    const auto messages = serializer.Deserialize(frame);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].opRequest->Parameters->At(1), TypedValue(std::int32_t{5}));
    EXPECT_EQ(messages[1].messageType, MessageType::eventType);
    EXPECT_EQ(messages[1].opRequest->OperationCode, 7);
    EXPECT_TRUE(messages[1].opRequest->Parameters->Empty());
}

TEST_F(MessageSerializerTest, RoundTripOfMixedMessagesAndValues) {
    // The list mixes message types with null, custom, array and dictionary values, so a reader
    // that consumes too much or too little of one value upsets what follows it in the frame.
    const std::vector requests = {
        Request(MessageType::eventType, 0,
                {{1, std::int16_t{42}},
                 {2, std::int32_t{123456}},
                 {3, TypedValue::Custom(Point{7, 8})},
                 {0, TypedValue()}}),
        Request(MessageType::operationType, 7, {{3, TypedArray::Of<Point>({{1, 1}, {2, 2}})}}),
        Request(MessageType::timestampFetchType, 0, {}),
        Request(MessageType::operationType, 15,
                {{3, TypedDictionary(TypeDescriptor::Of<std::string>(), TypeDescriptor::Of<double>(),
                                     {{"a", 1.5}, {"b", -2.25}})}}),
    };
    const auto messages = serializer.Deserialize(serializer.Serialize(requests));
    ASSERT_EQ(messages.size(), requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i].messageType, requests[i].messageType);
        EXPECT_EQ(messages[i].opRequest->OperationCode, requests[i].opRequest->OperationCode);
        // The tables are compared by content, while the request pointers must differ: sharing one
        // request between sent and received messages would let a change to one show in the other.
        EXPECT_EQ(*messages[i].opRequest->Parameters, *requests[i].opRequest->Parameters);
        // Each read message has its own new request and table.
        EXPECT_NE(messages[i].opRequest, requests[i].opRequest);
    }
}

TEST_F(MessageSerializerTest, EachMessageIsBoundedByTheWholeScratchBuffer) {
    // A message holding one string of n characters takes 2 + 1 + 1 + 2 + n bytes, so 10 characters
    // fill the 16 bytes exactly.
    CountingBufferPool small(16);
    const MessageSerializer bounded(typeRegister, small);
    // Messages of 16, 11 and 13 bytes: together they do not fit one buffer,
    // each fits one on its own.
    const std::vector requests = {
        Request(MessageType::operationType, 1, {{3, std::string(10, 'a')}}),
        Request(MessageType::operationType, 2, {{3, std::string(5, 'b')}}),
        Request(MessageType::operationType, 3, {{3, std::string(7, 'c')}}),
    };
    const Bytes frame = bounded.Serialize(requests);
    EXPECT_EQ(frame, serializer.Serialize(requests));
    // One marker, three 2-byte lengths and 40 message bytes make 47, nearly three times the
    // scratch buffer.
    EXPECT_EQ(frame.size(), 1 + 2 * 3 + 16 + 11 + 13u);
    EXPECT_TRUE(small.Holds());
    // One buffer serves the whole call: the messages are written in it one after another, so their
    // sizes do not add up against its limit.
    EXPECT_EQ(small.taken, 1);

    // A message one byte longer than the buffer fails; the buffer is back.
    const std::vector tooLong = {Request(MessageType::operationType, 1, {{3, std::string(11, 'a')}})};
    EXPECT_THROW(bounded.Serialize(tooLong), base::IndexOutOfRangeException);
    EXPECT_TRUE(small.Holds());
    // The next call succeeds with the same buffer.
    EXPECT_EQ(bounded.Serialize(std::vector{Request(MessageType::operationType, 1, {})}), (Bytes{0x00, 0x01}));
}

// This overload writes into an array the caller keeps between calls, which spares an allocation
// per frame. The caller relies on two things: the array holds exactly the new frame afterwards, or
// it is empty after a failure.
TEST_F(MessageSerializerTest, AKeptArrayGetsEachFrameInPlaceAndNothingOnFailure) {
    CountingBufferPool small(16);
    const MessageSerializer bounded(typeRegister, small);
    const std::vector one = {Request(MessageType::eventType, 7, {{1, std::int16_t{5}}})};
    const std::vector several = {
        Request(MessageType::operationType, 1, {{3, std::string(10, 'a')}}),
        Request(MessageType::operationType, 2, {{3, std::string(5, 'b')}}),
        Request(MessageType::operationType, 3, {{3, TypedValue::Custom(Point{1, 2})}}),
    };
    // Whatever the array held before is replaced, also where the frame
    // outgrows the scratch buffer and is put together in the array itself.
    Bytes kept(40, 0xEE);
    // Four combinations run on the same array: short and long frames, each with the large and the
    // 16-byte scratch buffer. The frame made by the returning overload is the reference, so the
    // buffer size must not influence the bytes.
    for (const auto* requests : {&one, &several}) {
        for (const MessageSerializer* writer : {&std::as_const(serializer), &bounded}) {
            writer->Serialize(*requests, kept);
            EXPECT_EQ(kept, serializer.Serialize(*requests));
        }
    }
    // A smaller frame after a larger one keeps the array's storage.
    const std::uint8_t* const storage = kept.data();
    serializer.Serialize(one, kept);
    EXPECT_EQ(kept.data(), storage);
    EXPECT_EQ(kept, (Bytes{0x01, 0x07, 0x01, 0x04, 0x05, 0x00}));
    // A failure, here in the last message, leaves no part of a frame to send.
    const std::vector failing = {several[0],
                                 Request(MessageType::operationType, 1, {{1, TypedValue::Custom(Unregistered{})}})};
    EXPECT_THROW(serializer.Serialize(failing, kept), base::ArgumentException);
    EXPECT_TRUE(kept.empty());
    EXPECT_THROW(serializer.Serialize({}, kept), base::ArgumentException);
    EXPECT_TRUE(pool.Holds());
}

TEST_F(MessageSerializerTest, OverflowingTheNetworkClientsBufferFailsAndTheNextCallSucceeds) {
    // The message needs 2 + 2 x (1 + 1 + 2 + 5000) = 10,010 bytes and does not fit. Below, two
    // messages of 9,006 bytes succeed although their frame has 18,017: the buffer limits one
    // message, not the frame.
    const std::vector tooLong = {
        Request(MessageType::operationType, 1, {{1, std::string(5000, 'a')}, {2, std::string(5000, 'b')}})};
    EXPECT_THROW(serializer.Serialize(tooLong), base::IndexOutOfRangeException);
    EXPECT_TRUE(pool.Holds());
    const std::vector fits = {Request(MessageType::operationType, 1, {{1, std::string(9000, 'a')}}),
                              Request(MessageType::operationType, 2, {{1, std::string(9000, 'b')}})};
    EXPECT_EQ(serializer.Serialize(fits).size(), 1 + 2 * 2 + 2 * (2 + 1 + 3 + 9000u));
}

TEST_F(MessageSerializerTest, MessagesBeyondTheLengthFieldAreRefused) {
    // The buffer is larger than the message, so running out of space cannot be the cause here.
    // What fails is the 16-bit length, which ends at 65,535.
    CountingBufferPool large(70000);
    const MessageSerializer wide(typeRegister, large);
    // 2 + 2 x (1 + 1 + 2 + 32,767) = 65,544 bytes.
    const std::string text(ByteSerializer::MaxTextBytes, 'x');
    const auto request = Request(MessageType::operationType, 1, {{1, text}, {2, text}});
    EXPECT_THROW(wide.Serialize(std::vector{request, request}), base::ArgumentOutOfRangeException);
    // A message sent alone has no length field, yet the same limit applies, so whether a message
    // can be sent does not depend on what travels with it.
    EXPECT_THROW(wide.Serialize(std::vector{request}), base::ArgumentOutOfRangeException);
    EXPECT_TRUE(large.Holds());
}

TEST_F(MessageSerializerTest, WriterFailuresReturnTheBufferAndNoFrame) {
    try {
        serializer.Serialize({});
        FAIL() << "an empty list was written";
    } catch (const base::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "serializationRequests");
        EXPECT_STREQ(e.what(),
                     "Serialization requests list cannot be null or empty (Parameter "
                     "'serializationRequests')");
    }
    // The empty list is refused before a buffer is taken, so there is nothing to give back.
    EXPECT_EQ(pool.taken, 0);

    try {
        serializer.Serialize(std::vector{Request(MessageType::aggregatedType, 1, {})});
        FAIL() << "message type 4 was written";
    } catch (const base::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "messageType");
    }
    EXPECT_TRUE(pool.Holds());

    // A default request has no operation request at all, whereas the next case has one without a
    // parameter table. Both must end in the same exception.
    MessageSerializer::SerializationRequestData noRequest;
    EXPECT_THROW(serializer.Serialize(std::vector{noRequest}), base::NullReferenceException);
    auto noTable = Request(MessageType::operationType, 1, {});
    noTable.opRequest->Parameters.reset();
    // A valid message goes first, so this failure happens in the middle of an aggregated frame.
    EXPECT_THROW(serializer.Serialize(std::vector{Request(MessageType::operationType, 1, {}), noTable}),
                 base::NullReferenceException);

    EXPECT_THROW(serializer.Serialize(
                     std::vector{Request(MessageType::operationType, 1, {{1, TypedValue::Custom(Unregistered{})}})}),
                 base::ArgumentException);
    EXPECT_TRUE(pool.Holds());
    // Equal counts show that each buffer taken was given back, including on the paths that threw.
    EXPECT_EQ(pool.taken, pool.returned);
}

TEST_F(MessageSerializerTest, ThePoolsOwnFailurePassesThrough) {
    (void)pool.GetFreeBuffer();  // the only buffer is out
    // The exception type is the pool's own; the serializer neither wraps it nor turns it into one
    // of its buffer errors.
    EXPECT_THROW(serializer.Serialize(std::vector{Request(MessageType::operationType, 1, {})}),
                 base::ArgumentOutOfRangeException);
}

struct BadFrame {
    const char* name;
    Bytes bytes;
};

TEST_F(MessageSerializerTest, ReaderFailuresReturnNothing) {
    // The rows cut a frame at successive reading steps: header, length, key, signature and value.
    // In the fifth row the length claims 255 bytes, so the reader looks for a key after the header
    // and runs off the end. In the last row the first message is complete, but the call still
    // throws and does not return it alone.
    const std::vector<BadFrame> outOfBounds = {
        {"empty frame", {}},
        {"bare header cut short", {0x00}},
        {"aggregated length cut short", {0x04, 0x02}},
        {"aggregated header cut short", {0x04, 0x02, 0x00, 0x00}},
        {"length running past the frame", {0x04, 0xFF, 0x00, 0x00, 0x05}},
        {"signature missing", {0x00, 0x05, 0x01}},
        {"value cut short", {0x00, 0x05, 0x01, 0x06, 0x01}},
        {"second message cut short", {0x04, 0x02, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00}},
    };
    for (const BadFrame& bad : outOfBounds) {
        SCOPED_TRACE(bad.name);
        EXPECT_THROW(serializer.Deserialize(bad.bytes), base::IndexOutOfRangeException);
    }
    // The three frames hold the bad type alone, as the first message and as the second. The middle
    // one shows that an aggregated frame cannot be nested in another.
    for (const Bytes& bytes : {Bytes{0x05, 0x00}, Bytes{0x04, 0x02, 0x00, 0x04, 0x00},
                               Bytes{0x04, 0x02, 0x00, 0x00, 0x01, 0x02, 0x00, 0xFF, 0x00}}) {
        try {
            serializer.Deserialize(bytes);
            FAIL() << "a message of type 4 or above was read";
        } catch (const base::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "messageType");
        }
    }
    // Three malformed parameters, each with its own error: key 1 given twice, signature 14 (20 in
    // decimal), which is no type code, and custom code 9, which is not registered.
    EXPECT_THROW(serializer.Deserialize(Bytes{0x00, 0x01, 0x01, 0x02, 0x01, 0x01, 0x02, 0x00}),
                 base::DuplicateKeyException);
    EXPECT_THROW(serializer.Deserialize(Bytes{0x00, 0x01, 0x01, 0x14}), base::ArgumentException);
    EXPECT_THROW(serializer.Deserialize(Bytes{0x00, 0x01, 0x01, 0xFF, 0x09}), base::KeyNotFoundException);
}

}  // namespace
}  // namespace ProtocolTestTypes
