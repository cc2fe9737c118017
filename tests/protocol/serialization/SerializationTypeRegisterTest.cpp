// The type register: simple and custom type codes, registration refusals,
// the error texts, and custom handlers under its lock.
#include <atomic>
#include <thread>
#include <utility>

#include "tests/protocol/MessageSerializerFixture.h"
#include "tests/support/BrowserBuild.h"

namespace ProtocolTestTypes {
namespace {

// The handler ignores the data, leaves the index where it was and returns a value of an unrelated
// type, so it suits tests that register a type but do not decode it.
SerializationTypeRegister::DeserializeHandler ReadNothing() {
    return [](std::span<const std::uint8_t>, std::int32_t&) { return CustomValue::Make(Unregistered{}); };
}

// Writing no bytes leaves just the two signature bytes in the output, which lets tests compare the
// custom code directly.
SerializationTypeRegister::SerializeIntoHandler WriteNothing() {
    return [](const CustomValue&, Bytes&) {};
}

// Runs the action and returns the message of the expected exception as a copy, since the exception
// is gone once the handler ends. An exception of another type passes through and fails the test,
// so the caller checks type and text together.
template <class Exception>
std::string ErrorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "no error";
}

class SerializationTypeRegisterTest : public MessageSerializerTest {};

TEST_F(SerializationTypeRegisterTest, SimpleTypesHaveTheirCodesAndRegisteredTypesTheirCustomCode) {
    TypeCode code = TypeCode::nullType;
    // Both outputs start with values the first lookup must change, so a call that left one unset
    // would be noticed. A simple type gives the custom code 0.
    std::uint8_t custom = 99;
    typeRegister.GetTypeCode(TypeDescriptor::Of<std::uint16_t>(), code, custom);
    EXPECT_EQ(code, TypeCode::ushortType);
    EXPECT_EQ(custom, 0);
    typeRegister.GetTypeCode(TypeDescriptor::Of<Label>(), code, custom);
    EXPECT_EQ(code, TypeCode::customType);
    EXPECT_EQ(custom, kLabelCode);
    EXPECT_EQ(typeRegister.GetCustomType(kPointCode), CustomType::Of<Point>());
    EXPECT_EQ(typeRegister.GetSimpleType(TypeCode::stringType), TypeDescriptor::Of<std::string>());
}

// The two texts differ by one space after "Type:". The lookup and the signature path use the one
// with the space, the value writer the one without. The list below is empty, so its declared
// element type alone causes the failure.
TEST_F(SerializationTypeRegisterTest, UnknownTypesFailWithTheSignatureOrTheValueWritersText) {
    EXPECT_EQ(ErrorText<base::ArgumentException>([&] {
                  TypeCode code;
                  std::uint8_t custom;
                  typeRegister.GetTypeCode(TypeDescriptor::Of<Unregistered>(), code, custom);
              }),
              "Unknown type or not simple/custom. Type: ProtocolTestTypes.Unregistered");
    // A list declared over an unknown type fails in its signature.
    EXPECT_EQ(ErrorText<base::ArgumentException>([&] { Encode(TypedList(TypeDescriptor::Of<Unregistered>())); }),
              "Unknown type or not simple/custom. Type: ProtocolTestTypes.Unregistered");
    EXPECT_EQ(ErrorText<base::ArgumentException>([&] {
                  Bytes buffer(16);
                  std::int32_t index = 0;
                  typeRegister.SerializeType(TypedValue::Custom(Unregistered{}), buffer, index);
              }),
              "Unknown type or not simple/custom. Type:ProtocolTestTypes.Unregistered");
}

TEST_F(SerializationTypeRegisterTest, InvalidCodesNameTheCodeOrItsEnumerator) {
    // There are bytes enough to read, so the errors below come from the code and not from a short
    // buffer.
    const Bytes data(8);
    std::int32_t index = 0;
    // 20 has no enumerator and is shown as a number. listType and nullType have one and are shown
    // by name: they are valid codes, but not simple types.
    EXPECT_EQ(ErrorText<base::ArgumentException>(
                  [&] { typeRegister.DeserializeSimpleType(static_cast<TypeCode>(20), data, index); }),
              "Invalid type code or not simple type. Type code: 20");
    EXPECT_EQ(ErrorText<base::ArgumentException>(
                  [&] { typeRegister.DeserializeSimpleType(TypeCode::listType, data, index); }),
              "Invalid type code or not simple type. Type code: listType");
    EXPECT_EQ(ErrorText<base::ArgumentException>([&] { typeRegister.GetSimpleType(TypeCode::nullType); }),
              "Invalid type code or not simple type. Type code: nullType");
    // An unregistered custom code is a failed lookup and has its own exception, unlike the invalid
    // simple codes above.
    EXPECT_THROW(typeRegister.GetCustomType(3), base::KeyNotFoundException);
    EXPECT_THROW(typeRegister.DeserializeCustomType(3, data, index), base::KeyNotFoundException);
}

TEST_F(SerializationTypeRegisterTest, ACodeOrATypeIsRegisteredOnlyOnceAndARefusalChangesNothing) {
    struct Other {};
    // First a new type with a code in use, then a registered type with a free code. Both
    // directions of the mapping have to be checked before either is changed; otherwise a refusal
    // could leave one half behind.
    EXPECT_THROW(typeRegister.RegisterCustomType(CustomType::Of<Other>(), kPointCode, WriteNothing(), ReadNothing()),
                 base::DuplicateKeyException);
    EXPECT_THROW(typeRegister.RegisterCustomType(CustomType::Of<Point>(), 12, WriteNothing(), ReadNothing()),
                 base::DuplicateKeyException);
    // The refused type did not stay half entered, and code 12 stays free.
    EXPECT_THROW(Encode(TypedValue::Custom(Other{})), base::ArgumentException);
    EXPECT_THROW(typeRegister.GetCustomType(12), base::KeyNotFoundException);
    // Registering the refused type under the refused code now succeeds, which proves that neither
    // was kept. The output is the signature FF followed by 0C, which is 12.
    typeRegister.RegisterCustomType(CustomType::Of<Other>(), 12, WriteNothing(), ReadNothing());
    EXPECT_EQ(Encode(TypedValue::Custom(Other{})), (Bytes{0xFF, 0x0C}));
    // Code 255 is a custom code like any other: the signature FF FF.
    struct Last {};
    typeRegister.RegisterCustomType(CustomType::Of<Last>(), 255, WriteNothing(), ReadNothing());
    EXPECT_EQ(Encode(TypedValue::Custom(Last{})), (Bytes{0xFF, 0xFF}));
}

TEST_F(SerializationTypeRegisterTest, AFailingHandlerPassesItsErrorAndReleasesTheLock) {
    struct Faulty {};
    // The writer asks a Faulty value for a Point, which is an invalid cast, and the reader throws
    // on its own. The errors must arrive unchanged, so callers can tell a handler's failure from
    // the register's.
    typeRegister.RegisterCustomType(
        CustomType::Of<Faulty>(), 50,
        SerializationTypeRegister::SerializeIntoHandler(
            [](const CustomValue& value, Bytes&) { (void)value.Get<Point>(); }),
        [](std::span<const std::uint8_t>, std::int32_t&) -> CustomValue { throw base::FormatException("bad record"); });
    EXPECT_THROW(Encode(TypedValue::Custom(Faulty{})), base::InvalidCastException);
    EXPECT_THROW(Decode({0xFF, 50}), base::FormatException);
    // The lock is free again: other custom values still go through.
    EXPECT_EQ(Decode(Encode(TypedValue::Custom(Point{3, 4}))), TypedValue::Custom(Point{3, 4}));
}

TEST_F(SerializationTypeRegisterTest, CustomValuesCanBeWrittenAndReadOnTwoThreadsAtOnce) {
    // One frame carries 100 custom values, so each read calls the handler many times and overlaps
    // with the writes on the other thread.
    const Bytes frame =
        serializer.Serialize(std::vector{Request(MessageSerializer::MessageType::eventType, 0,
                                                 {{3, TypedArray::Of<Point>(std::vector<Point>(100, Point{1, 2}))}})});
    // Both threads count here, and the checks run after the join, so the counter has to be atomic.
    std::atomic<int> failures{0};
    const auto readMany = [&] {
        for (int i = 0; i < 200; ++i) {
            const auto messages = serializer.Deserialize(frame);
            if (messages.at(0).opRequest->Parameters->At(3).Get<TypedArray>().Count() != 100) ++failures;
        }
    };
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::thread reader(readMany);
    for (int i = 0; i < 200; ++i) {
        // Two of the five bytes are the signature; the handler writes the rest. A different size
        // means that the threads disturbed each other.
        if (Encode(TypedValue::Custom(Label{"x"})).size() != 5) ++failures;
    }
    // The thread uses the frame and the counter by reference, so it has to finish before the
    // result is read and before these locals go away.
    reader.join();
    EXPECT_EQ(failures.load(), 0);
}

// Reads take no lock, so a registration must never move or half-show an
// entry another thread is using: frames of registered types keep going
// through while 200 more types are registered beside them. A moved entry
// shows as a use after free under the address sanitizer only when a reader
// holds it at that moment; ten rounds on fresh registers give it more chances.
template <int N>
struct Numbered {};

// The fold over the comma operator registers one distinct type per number, from left to right.
// Distinct types are needed because a type can be registered once. Codes start at 50, so the
// number may go up to 205 before the byte wraps round.
template <int... N>
void RegisterNumbered(SerializationTypeRegister& typeRegister, std::integer_sequence<int, N...>) {
    (typeRegister.RegisterCustomType(CustomType::Of<Numbered<N>>(), static_cast<std::uint8_t>(50 + N), WriteNothing(),
                                     ReadNothing()),
     ...);
}

TEST_F(SerializationTypeRegisterTest, RegisteringBesideFramesInFlightDisturbsNone) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    for (int round = 0; round < 10; ++round) {
        // The numbered types and their codes can be registered once per register, so each round
        // needs a new one.
        SerializationTypeRegister fresh;
        RegisterTestTypes(fresh);
        CountingBufferPool freshPool;
        const MessageSerializer writer(fresh, freshPool);
        const Bytes frame = writer.Serialize(
            std::vector{Request(MessageSerializer::MessageType::eventType, 0, {{3, TypedValue::Custom(Point{1, 2})}})});
        // Two flags frame the overlap. The main thread waits until the other has finished one
        // pass, so registration starts beside running traffic, and the traffic goes on until
        // registration is over.
        std::atomic<bool> started{false};
        std::atomic<bool> done{false};
        std::atomic<int> failures{0};
        std::thread other([&] {
            CountingBufferPool ownPool;  // the serializer's buffer is one thread's
            const MessageSerializer own(fresh, ownPool);
            const auto label = std::vector{
                Request(MessageSerializer::MessageType::eventType, 0, {{3, TypedValue::Custom(Label{"x"})}})};
            while (!done.load()) {
                const auto messages = own.Deserialize(frame);
                // Decoding looks up the custom code and encoding looks up the type, so both
                // directions of the register are read while it grows.
                if (!(messages.at(0).opRequest->Parameters->At(3) == TypedValue::Custom(Point{1, 2}))) ++failures;
                // Two header bytes, one key and the five bytes of the label value.
                if (own.Serialize(label).size() != 8) ++failures;
                started = true;
            }
        });
        while (!started.load()) std::this_thread::yield();
        RegisterNumbered(fresh, std::make_integer_sequence<int, 200>{});
        // The order matters: the other thread loops until this flag is set, so joining first would
        // wait for ever.
        done = true;
        other.join();
        // This check may leave the test early, which is allowed because the thread has been
        // joined; destroying a joinable thread would end the program.
        ASSERT_EQ(failures.load(), 0);
        // The type registered last is usable at once: 50 + 199 gives code 249, and its handler
        // adds nothing after the signature.
        EXPECT_EQ(writer.Serialize(std::vector{Request(MessageSerializer::MessageType::eventType, 0,
                                                       {{1, TypedValue::Custom(Numbered<199>{})}})}),
                  (Bytes{0x01, 0x00, 0x01, 0xFF, 249}));
    }
}

}  // namespace
}  // namespace ProtocolTestTypes
