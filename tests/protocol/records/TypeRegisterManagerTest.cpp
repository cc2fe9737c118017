/*
 * Checks that TypeRegisterManager hands each protocol record, with its code and handlers, to
 * whatever ITypeRegister it is given. Three registers receive the rows: one forwards to the
 * in-house SerializationTypeRegister, one records the writers, and one feeds the realtime library.
 * Table holds a sample for each code, in the order RegisterAll registers them, and the tests write
 * these samples and look at the bytes or read them back. A new record therefore needs a row at the
 * matching place in Table, plus new counts and gap codes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "protocol/records/PhotonClientTypeRegister.h"
#include "protocol/records/RealtimeLibraryTypes.h"
#include "protocol/records/TypeRegisterManager.h"
#include "protocol/serialization/SerializationTypeRegister.h"

namespace {

using namespace Vornak::Common;
using namespace Vornak::Common::Protocol::Types;
using DWebSockets::Serialization::CustomType;
using DWebSockets::Serialization::CustomValue;
using DWebSockets::Serialization::SerializationTypeRegister;
using Serialization::ClientServerSerializer;
using Bytes = std::vector<uint8_t>;

// The in-house transport's adapter, as the network client builds it.
class InHouseTypeRegister : public ITypeRegister {
public:
    // Keeps a reference, so the target must outlive the adapter; the tests declare it first for
    // that reason.
    explicit InHouseTypeRegister(SerializationTypeRegister& target) : target_(target) {}
    // Passes on the intoFrame writer and drops the toBytes one, since this transport writes
    // straight into its frame.
    void Register(CustomType type, uint8_t typeCode, SerializeTypeHandler serializeHandler,
                  DeserializeTypeHandler deserializeHandler) override {
        // Counted before the forwarding call, so a registration that throws is included.
        // ASecondRunFailsAtTheFirstRow depends on this.
        ++calls;
        target_.RegisterCustomType(type, typeCode,
                                   SerializationTypeRegister::WriteHandler(std::move(serializeHandler.intoFrame)),
                                   SerializationTypeRegister::DeserializeHandler(std::move(deserializeHandler)));
    }
    int calls = 0;

private:
    SerializationTypeRegister& target_;
};

// A record's wire code with a value to send under it.
struct Row {
    uint8_t code;
    CustomValue sample;
};

// Order matters. BothFormsOfEveryWriterGiveTheSameBytes pairs rows with registrations by index,
// and the seventeen-record test takes the input record as Table()[4].
std::vector<Row> Table() {
    Input::InputData input({0.8f, -0.6f}, 5.0f);
    input.buttons = 5;
    return {
        {0, CustomValue::Make(engine::Vector2{1.0f, 2.0f})},
        {1, CustomValue::Make(engine::Vector3{1.0f, 2.0f, 3.0f})},
        {2, CustomValue::Make(engine::Vector4{1.0f, 2.0f, 3.0f, 4.0f})},
        {4, CustomValue::Make(Input::InstantiateData(7, Codes::ObjectTypeID::bomb, 5, false, {}, 0))},
        {5, CustomValue::Make(input)},
        {6, CustomValue::Make(Input::NetworkTransformData::ReaderDefaults())},
        {7, CustomValue::Make(Input::CreatureInstantiateData{})},
        {8, CustomValue::Make(Status::PlayerStatus{})},
        {10, CustomValue::Make(Status::LeaderboardPlayerData{})},
        {11, CustomValue::Make(Input::MapObjectData{})},
        {12, CustomValue::Make(Input::PlayerProgressData{})},
        {20, CustomValue::Make(Input::SimpleProjectileTransformData{})},
        {40, CustomValue::Make(Input::AbilitiesUpgradeData{})},
        {41, CustomValue::Make(Input::AbilityUpgradeData{})},
        {50, CustomValue::Make(Input::SkinsSelectData{})},
        {51, CustomValue::Make(Input::SkinSelectData{})},
        {255, CustomValue::Make(Debug::PhysicsColliderInfo{})},
    };
}

// This loop compares the type and the number of bytes consumed, not the values that come back.
TEST(TypeRegisterManagerTest, AllSeventeenRecordsTravelUnderTheirCodes) {
    SerializationTypeRegister types;
    InHouseTypeRegister adapter(types);
    TypeRegisterManager(adapter).RegisterAll(ClientServerSerializer());
    EXPECT_EQ(adapter.calls, 17);

    for (const Row& row : Table()) {
        SCOPED_TRACE(std::to_string(row.code));
        Bytes frame(64);
        int32_t index = 0;
        // Passing true puts the marker FF and the type code in front of the value. That is why
        // reading starts at index 2, and why both indexes must end at the same place.
        types.SerializeCustomValue(row.sample, true, frame, index);
        ASSERT_GE(index, 2);
        EXPECT_EQ(frame[0], 0xFF);
        EXPECT_EQ(frame[1], row.code);

        EXPECT_EQ(types.GetCustomType(row.code), row.sample.Type());
        int32_t readIndex = 2;
        const CustomValue read = types.DeserializeCustomType(row.code, frame, readIndex);
        EXPECT_EQ(readIndex, index);
        EXPECT_EQ(read.Type(), row.sample.Type());
    }

    // The input record exactly: FF 05 and its four bytes.
    Bytes frame(6);
    int32_t index = 0;
    // 64 00 is the vector (0.8, -0.6), 80 is 5.0 squeezed into one byte, and 05 is the buttons
    // value.
    types.SerializeCustomValue(Table()[4].sample, true, frame, index);
    EXPECT_EQ(frame, (Bytes{0xFF, 0x05, 0x64, 0x00, 0x80, 0x05}));
}

// Keeps what it is handed, to call the handlers directly.
class RecordingRegister : public ITypeRegister {
public:
    // The type and the reader are dropped; this register exists to compare the two forms of a
    // writer.
    void Register(CustomType, uint8_t typeCode, SerializeTypeHandler serializeHandler,
                  DeserializeTypeHandler) override {
        writers.emplace_back(typeCode, std::move(serializeHandler));
    }
    std::vector<std::pair<uint8_t, SerializeTypeHandler>> writers;
};

// A writer has two forms: toBytes fills an array of its own, and intoFrame writes into a shared
// frame at an index. If they drifted apart, the two transports would send different data for the
// same record.
TEST(TypeRegisterManagerTest, BothFormsOfEveryWriterGiveTheSameBytes) {
    RecordingRegister recording;
    TypeRegisterManager(recording).RegisterAll(ClientServerSerializer());
    const std::vector<Row> table = Table();
    // Stops here on a mismatch, because the loop indexes writers by the table's size.
    ASSERT_EQ(recording.writers.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& [code, writer] = recording.writers[i];
        SCOPED_TRACE(std::to_string(code));
        EXPECT_EQ(code, table[i].code);
        Bytes array;
        writer.toBytes(table[i].sample, array);
        // One extra byte in front and a start index of 1 show that intoFrame honours the index.
        // The size leaves no slack, so the index must finish exactly at the end.
        Bytes frame(array.size() + 1, 0xEE);
        int32_t index = 1;
        writer.intoFrame(table[i].sample, frame, index);
        EXPECT_EQ(index, static_cast<int32_t>(frame.size()));
        EXPECT_EQ(Bytes(frame.begin() + 1, frame.end()), array);
    }
}

TEST(TypeRegisterManagerTest, CodesOutsideTheTableAreNotRegistered) {
    SerializationTypeRegister types;
    InHouseTypeRegister adapter(types);
    TypeRegisterManager(adapter).RegisterAll(ClientServerSerializer());
    const Bytes data{0, 0, 0, 0};
    // These codes sit right beside used ones, where a shifted or widened range would show first.
    for (const int code : {3, 9, 13, 19, 21, 39, 42, 49, 52, 254}) {
        int32_t index = 0;
        EXPECT_THROW(types.DeserializeCustomType(static_cast<uint8_t>(code), data, index), base::KeyNotFoundException)
            << code;
    }
}

// The in-house register refuses a code it already has, and RegisterAll lets the exception out
// without trying later rows. The counter is reset so that the first run's 17 calls don't hide
// this.
TEST(TypeRegisterManagerTest, ASecondRunFailsAtTheFirstRow) {
    SerializationTypeRegister types;
    InHouseTypeRegister adapter(types);
    TypeRegisterManager manager(adapter);
    manager.RegisterAll(ClientServerSerializer());
    adapter.calls = 0;
    EXPECT_THROW(manager.RegisterAll(ClientServerSerializer()), base::ArgumentException);
    EXPECT_EQ(adapter.calls, 1);
}

TEST(TypeRegisterManagerTest, TheRealtimeLibrarySeesTheValuesOwnBytesFromIndexZero) {
    PhotonClientTypeRegister photon;
    TypeRegisterManager(photon).RegisterAll(ClientServerSerializer());
    // The library's answer is ignored: a second run neither fails nor changes anything.
    EXPECT_NO_THROW(TypeRegisterManager(photon).RegisterAll(ClientServerSerializer()));

    Bytes bytes;
    // Serialize and Deserialize are called without the register object, so registrations live in
    // state shared across the process. The code comes back as the result, and the 20 bytes hold
    // just the value, without FF and code.
    const auto code =
        RealtimeLibraryTypes::Serialize(CustomValue::Make(Input::PlayerProgressData(1, 7.5f, 100, 25, 2)), bytes);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 12);
    EXPECT_EQ(bytes.size(), 20u);

    const auto read = RealtimeLibraryTypes::Deserialize(12, bytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Get<Input::PlayerProgressData>(), Input::PlayerProgressData(1, 7.5f, 100, 25, 2));
    // An unregistered code gives an empty optional here, where the in-house register throws.
    EXPECT_FALSE(RealtimeLibraryTypes::Deserialize(3, bytes).has_value());
}

}  // namespace
