/*
 * Pins the byte layout of the protocol records. GoldenCases pairs each sample record with its
 * expected bytes and a Codec, and the looping tests write it, read it back, cut it short and place
 * it inside a frame. The remaining tests use hand-built input for what the table cannot show:
 * wrong record types, reader defaults, repeated keys and oversized collections. A new entry in the
 * table is picked up by all the loops.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "protocol/records/ClientServerSerializer.h"

namespace {

using namespace Vornak::Common;
using DWebSockets::Serialization::CustomValue;
using Serialization::ClientServerSerializer;
using Bytes = std::vector<uint8_t>;
using Change = Input::NetworkTransformData::ChangeFlags;

// Shared by all tests and by the CODEC lambdas, which can use it without a capture because it
// lives at namespace scope.
const ClientServerSerializer serializer;

// One record's writer and reader through the serializer's whole-record pair,
// and its writer into a frame.
struct Codec {
    std::function<Bytes(const CustomValue&)> write;
    // The index is passed by reference and moves past the bytes that were read, so consecutive
    // records can be read with one variable.
    std::function<CustomValue(std::span<const uint8_t>, int32_t&)> read;
    std::function<void(const CustomValue&, std::span<uint8_t>, int32_t&)> writeInto;
};

// Pastes Name into the method names: CODEC(Vector2) calls both overloads of Vector2ToBytes and
// BytesToVector2. The argument is the name used by the serializer's methods, which can differ from
// the record type, as with CreatureInstantiateData and PlayerInstantiateData.
#define CODEC(Name)                                                                                           \
    Codec {                                                                                                   \
        [](const CustomValue& v) { return serializer.Name##ToBytes(v); },                                     \
            [](std::span<const uint8_t> b, int32_t& i) { return serializer.BytesTo##Name(b, i); },            \
            [](const CustomValue& v, std::span<uint8_t> f, int32_t& i) { serializer.Name##ToBytes(v, f, i); } \
    }

struct GoldenCase {
    std::string name;
    Codec codec;
    CustomValue record;
    Bytes bytes;
};

// Starts from the reader defaults because a field without a flag is not written. A record read
// back then holds the same values as the one built here.
Input::NetworkTransformData Transform(Change changes, Input::NetworkTransformData::DangerType danger) {
    Input::NetworkTransformData t = Input::NetworkTransformData::ReaderDefaults();
    t.changes = changes;
    t.dangerType = danger;
    return t;
}

// Numbers are little-endian. The bytes are written out by hand rather than computed, so a layout
// change that affects writer and reader alike still fails.
std::vector<GoldenCase> GoldenCases() {
    using Input::NetworkTransformData;
    std::vector<GoldenCase> cases;
    cases.push_back({"Vector2",
                     CODEC(Vector2),
                     CustomValue::Make(engine::Vector2{1.0f, 2.0f}),
                     {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40}});
    cases.push_back({"Vector3",
                     CODEC(Vector3),
                     CustomValue::Make(engine::Vector3{1.0f, 2.0f, -2.0f}),
                     {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xC0}});
    cases.push_back({"Vector4",
                     CODEC(Vector4),
                     CustomValue::Make(engine::Vector4{0.0f, 0.5f, 1.0f, 2.0f}),
                     {0, 0, 0, 0, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40}});
    // In order: id 7 in two bytes, the type in one, 1000 (0x03E8) in four, the bool in one, then
    // three bytes for each coordinate and two for the rotation. Zero sits in the middle of the
    // quantised range, hence 0x800000 and 0x8000.
    cases.push_back(
        {"InstantiateData",
         CODEC(InstantiateData),
         CustomValue::Make(Input::InstantiateData(7, Codes::ObjectTypeID::player, 1000, true, {0.0f, 0.0f}, 0.0f)),
         {0x07, 0x00, 0x01, 0xE8, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x80, 0x00, 0x00, 0x80, 0x00, 0x80}});
    Input::InputData input({0.8f, -0.6f}, 5.0f);
    // The button bits form the last byte, so 0b101 gives 0x05.
    input.buttons = 0b101;
    cases.push_back({"InputData", CODEC(InputData), CustomValue::Make(input), {0x64, 0x00, 0x80, 0x05}});
    // The smallest form is the flag byte followed by the danger type, which has no flag and is
    // sent regardless.
    cases.push_back({"NetworkTransformData, nothing flagged",
                     CODEC(NetworkTransformData),
                     CustomValue::Make(Transform(Change{}, NetworkTransformData::DangerType::dangerous)),
                     {0x00, 0x01}});
    // Flag 0x08 announces the mass, which goes out as four bytes between the flags and the danger
    // type.
    NetworkTransformData massOnly = Transform(Change::mass, NetworkTransformData::DangerType::normal);
    massOnly.mass = 1000;
    cases.push_back({"NetworkTransformData, mass",
                     CODEC(NetworkTransformData),
                     CustomValue::Make(massOnly),
                     {0x08, 0xE8, 0x03, 0x00, 0x00, 0x00}});
    // With all flags set the fields follow in a fixed order: position (6 bytes), rotation (2),
    // speed (1), mass (4), opacity (1), animation bits (4), skin (1) and crown (1). With flags and
    // danger type that makes 22 bytes. A mass of -2 becomes FE FF FF FF, and lunge with stun gives
    // bits 0 and 28, so 0x10000001.
    NetworkTransformData full({10.5f, -3.25f}, 90.0f, 12.0f, -2, 1.0f,
                              NetworkTransformData::AnimationState::stun | NetworkTransformData::AnimationState::lunge,
                              Config::SkinID::tiger, true);
    full.changes = static_cast<Change>(0xFF);
    full.dangerType = NetworkTransformData::DangerType::safe;
    cases.push_back({"NetworkTransformData, everything",
                     CODEC(NetworkTransformData),
                     CustomValue::Make(full),
                     {0xFF, 0xFF, 0x7F, 0x8A, 0x00, 0xC0, 0x7C, 0xFF, 0x9F, 0xFF, 0xFE,
                      0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x10, 0x0A, 0x01, 0x02}});
    // Two zero bytes for the text length, one for the ability count, the two-byte unflagged
    // transform, and 0xFF for the colour none.
    Input::CreatureInstantiateData creature;
    creature.skinBackColor = Config::SkinColorID::none;
    creature.transform = Transform(Change{}, NetworkTransformData::DangerType::normal);
    cases.push_back({"CreatureInstantiateData, empty",
                     CODEC(PlayerInstantiateData),
                     CustomValue::Make(creature),
                     {0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}});
    // The text has a two-byte length and the ability list a one-byte count. The nested transform
    // has no length of its own: its flag byte tells the reader where it ends and the colour
    // begins.
    creature.nickname = "Ab";
    creature.chosenAbilities = {Input::AbilityID::lunge, Input::AbilityID::crittersLeap};
    creature.transform = massOnly;
    creature.skinBackColor = Config::SkinColorID::lilac;
    cases.push_back({"CreatureInstantiateData",
                     CODEC(PlayerInstantiateData),
                     CustomValue::Make(creature),
                     {0x02, 0x00, 'A', 'b', 0x02, 0x01, 0x25, 0x08, 0xE8, 0x03, 0x00, 0x00, 0x00, 0x08}});
    cases.push_back({"PlayerStatus",
                     CODEC(PlayerStatus),
                     CustomValue::Make(Status::PlayerStatus{static_cast<Status::PlayerStatus::ChangeFlags>(3), 2, 10}),
                     {0x03, 0x02, 0x00, 0x0A, 0x00}});
    cases.push_back(
        {"PlayerStatus, nothing flagged", CODEC(PlayerStatus), CustomValue::Make(Status::PlayerStatus{}), {0x00}});
    // isMine has no flag, so its byte follows even when the flag byte is 0.
    Status::LeaderboardPlayerData row;
    row.isMine = true;
    cases.push_back(
        {"LeaderboardPlayerData, isMine only", CODEC(LeaderboardPlayerData), CustomValue::Make(row), {0x00, 0x01}});
    // An empty nickname that is flagged still costs its two length bytes, which keeps it distinct
    // from a nickname that was not sent.
    row = {static_cast<Status::LeaderboardPlayerData::ChangeFlags>(7), "", 5, true, false};
    cases.push_back({"LeaderboardPlayerData, all flags",
                     CODEC(LeaderboardPlayerData),
                     CustomValue::Make(row),
                     {0x07, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00}});
    // Each map coordinate is one byte over the range 0 to 1: 0.5 * 255 = 127.5 rounds to 0x80 and
    // 0.25 * 255 = 63.75 to 0x40. Only the position is flagged, so isImmediately takes no byte,
    // while isMine is still written.
    Input::MapObjectData marker({0.5f, 0.25f}, false, true);
    marker.changes = Input::MapObjectData::ChangeFlags::position;
    cases.push_back({"MapObjectData", CODEC(MapObjectData), CustomValue::Make(marker), {0x01, 0x80, 0x40, 0x01}});
    cases.push_back({"PlayerProgressData",
                     CODEC(PlayerProgressData),
                     CustomValue::Make(Input::PlayerProgressData(1, 7.5f, 100, 25, 2)),
                     {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x40, 0x64, 0x00,
                      0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00}});
    cases.push_back({"SimpleProjectileTransformData",
                     CODEC(SimpleProjectileTransformData),
                     CustomValue::Make(Input::SimpleProjectileTransformData({0.0f, 0.0f})),
                     {0x00, 0x00, 0x80, 0x00, 0x00, 0x80}});
    cases.push_back({"AbilitiesUpgradeData, empty",
                     CODEC(AbilitiesUpgradeData),
                     CustomValue::Make(Input::AbilitiesUpgradeData{}),
                     {0x00, 0x00, 0x00, 0x00, 0x00}});
    Input::AbilitiesUpgradeData upgrades;
    upgrades.fuds = 300;
    // spit (0x0D) is added before lunge (0x01) and comes first in the bytes, so entries keep their
    // insertion order instead of being sorted by key. Each one takes six bytes: key, level and a
    // four-byte number.
    upgrades.abilitiesUpgrades.Add(Input::AbilityID::spit, {2, 40});
    upgrades.abilitiesUpgrades.Add(Input::AbilityID::lunge, {1, 0});
    cases.push_back(
        {"AbilitiesUpgradeData",
         CODEC(AbilitiesUpgradeData),
         CustomValue::Make(upgrades),
         {0x2C, 0x01, 0x00, 0x00, 0x02, 0x0D, 0x02, 0x28, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00}});
    cases.push_back({"AbilityUpgradeData",
                     CODEC(AbilityUpgradeData),
                     CustomValue::Make(Input::AbilityUpgradeData{3, -1}),
                     {0x03, 0xFF, 0xFF, 0xFF, 0xFF}});
    Input::SkinsSelectData skins;
    skins.fuds = 3;
    skins.skinsData.Add(Config::SkinID::doggy, {Input::SkinSelectData::State::selected});
    cases.push_back({"SkinsSelectData",
                     CODEC(SkinsSelectData),
                     CustomValue::Make(skins),
                     {0x03, 0x00, 0x00, 0x00, 0x01, 0x05, 0x01}});
    cases.push_back({"SkinSelectData",
                     CODEC(SkinSelectData),
                     CustomValue::Make(Input::SkinSelectData{Input::SkinSelectData::State::opened}),
                     {0x02}});
    // Nothing is left out by collider type: a circle still writes a vertex count of 0.
    cases.push_back({"PhysicsColliderInfo, circle",
                     CODEC(PhysicsColliderInfo),
                     CustomValue::Make(Debug::PhysicsColliderInfo{Debug::ColliderType::Circle, {}, {1.0f, 2.0f}, 0.5f}),
                     {0x02, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x3F}});
    // A segment likewise still writes its centre and radius, here 12 zero bytes after the two
    // vertices: 1 + 1 + 16 + 8 + 4 = 30.
    cases.push_back({"PhysicsColliderInfo, segment",
                     CODEC(PhysicsColliderInfo),
                     CustomValue::Make(Debug::PhysicsColliderInfo{
                         Debug::ColliderType::Raycast, {{0.0f, 1.0f}, {2.0f, 0.0f}}, {}, 0.0f}),
                     {0x03, 0x02, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0,
                      0,    0,    0, 0, 0, 0, 0,    0,    0,    0,    0,    0,    0,    0,    0}});
    return cases;
}

TEST(ClientServerSerializerTest, GoldenBytesOfEveryRecord) {
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.codec.write(c.record), c.bytes);
    }
}

TEST(ClientServerSerializerTest, ReadersConsumeExactlyTheirBytesFromAnyIndex) {
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        // The record in the middle of a larger buffer, as inside a frame.
        Bytes frame{0xAA, 0xBB, 0xCC};
        frame.insert(frame.end(), c.bytes.begin(), c.bytes.end());
        frame.push_back(0xDD);
        // Skips the three filler bytes. A reader that took positions from the start of the buffer
        // instead of from index would fail here.
        int32_t index = 3;
        const CustomValue read = c.codec.read(frame, index);
        EXPECT_EQ(index, 3 + static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(read.Type(), c.record.Type());
        // What was read writes the same bytes again.
        EXPECT_EQ(c.codec.write(read), c.bytes);
    }
}

TEST(ClientServerSerializerTest, EveryTruncationFailsOutOfRange) {
    for (const GoldenCase& c : GoldenCases()) {
        // Runs from the empty buffer to one byte short. No proper prefix of a record may pass as a
        // complete one, even where the cut falls between two fields.
        for (size_t length = 0; length < c.bytes.size(); ++length) {
            SCOPED_TRACE(c.name + " cut to " + std::to_string(length));
            const Bytes cut(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            int32_t index = 0;
            EXPECT_THROW(c.codec.read(cut, index), base::IndexOutOfRangeException);
        }
    }
}

// Into a frame that holds other bytes: the record's own bytes, padding bits
// zero, everything around it as it was; a frame too short takes nothing.
TEST(ClientServerSerializerTest, TheFrameWriterPutsTheSameBytesIntoAFrame) {
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        const auto size = static_cast<std::ptrdiff_t>(c.bytes.size());
        // Three bytes go before the record and nine after it. The filler 0xA5 has both ones and
        // zeros, so bits that are merged in rather than overwritten would show up.
        const Bytes before(static_cast<size_t>(size) + 12, 0xA5);
        Bytes frame = before;
        int32_t index = 3;
        c.codec.writeInto(c.record, frame, index);
        EXPECT_EQ(index, 3 + size);
        EXPECT_EQ(Bytes(frame.begin() + 3, frame.begin() + index), c.bytes);
        EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 3), Bytes(3, 0xA5));
        EXPECT_EQ(Bytes(frame.begin() + index, frame.end()), Bytes(9, 0xA5));

        // One byte too few, as the record starts at index 3. The unchanged index and filler prove
        // that a failed write leaves no partial record behind.
        Bytes tooShort(static_cast<size_t>(size) + 2, 0xA5);
        index = 3;
        EXPECT_THROW(c.codec.writeInto(c.record, tooShort, index), base::IndexOutOfRangeException);
        EXPECT_EQ(index, 3);
        EXPECT_EQ(tooShort, Bytes(static_cast<size_t>(size) + 2, 0xA5));
    }
}

TEST(ClientServerSerializerTest, AWriterRefusesAnotherRecordType) {
    EXPECT_THROW(serializer.InputDataToBytes(CustomValue::Make(Status::PlayerStatus{})), base::InvalidCastException);
    // Types must match exactly; a Vector3 is not cut down to its first two components.
    EXPECT_THROW(serializer.Vector2ToBytes(CustomValue::Make(engine::Vector3{})), base::InvalidCastException);
}

TEST(ClientServerSerializerTest, TheFillingWriterReusesTheCallersArray) {
    // The array is longer than the record and full of other bytes. It has to shrink to the single
    // flag byte, with no old content left at the end.
    Bytes bytes(40, 0xEE);
    serializer.PlayerStatusToBytes(CustomValue::Make(Status::PlayerStatus{}), bytes);
    EXPECT_EQ(bytes, Bytes{0x00});
}

TEST(ClientServerSerializerTest, ReadValuesAndDefaults) {
    int32_t index = 0;
    // Skin only: the other fields keep the reader defaults until merged.
    const Bytes skinOnly{0x40, 0x03, 0x02};
    const auto state = serializer.BytesToNetworkTransformData(skinOnly, index).Get<Input::NetworkTransformData>();
    EXPECT_EQ(state.skin, Config::SkinID::panda);
    EXPECT_TRUE(state.position.Value().Equals({0.0f, 0.0f}));
    EXPECT_EQ(state.opacity.Value(), 1.0f);
    EXPECT_EQ(state.mass, 0);
    EXPECT_EQ(state.dangerType, Input::NetworkTransformData::DangerType::safe);

    // The previous read moved the index to the end of its own buffer, so it must go back to 0
    // before another buffer is read.
    index = 0;
    // Only the second flag is set, so the two value bytes belong to playersAmount, and place stays
    // 0 although it comes first in the full layout.
    const Bytes status{0x02, 0x07, 0x00};
    const auto read = serializer.BytesToPlayerStatus(status, index).Get<Status::PlayerStatus>();
    EXPECT_EQ(read.place, 0);
    EXPECT_EQ(read.playersAmount, 7);

    index = 0;
    const Bytes instantiate{0x07, 0x00, 0x63, 0xE8, 0x03, 0x00, 0x00, 0x05,
                            0xFF, 0x7F, 0x8A, 0x00, 0xC0, 0x7C, 0xFF, 0x9F};
    const auto created = serializer.BytesToInstantiateData(instantiate, index).Get<Input::InstantiateData>();
    EXPECT_EQ(static_cast<int>(created.objectTypeID), 0x63);  // unknown kinds are kept
    EXPECT_TRUE(created.belongsToPlayer);                     // any non-zero byte
    // One unit is 65536 steps here: 0x8A7FFF lies 688127 steps above 0x800000, or just under 10.5.
    // Rounding can be off by half a step, about 0.000008, which the tolerance covers.
    EXPECT_NEAR(created.startPosition.Value().x, 10.5f, 1e-5f);
    // 0x9FFF lies 8191 steps above the zero at 0x8000, so a step is about 0.011 degrees and half a
    // step stays below 0.006.
    EXPECT_NEAR(created.startRotation.Value(), 90.0f, 0.006f);
}

TEST(ClientServerSerializerTest, DictionariesWithARepeatedKeyFail) {
    // Four bytes of fuds, a count of 2, then the key 0x0D twice with equal values. Even an
    // identical repetition is refused.
    const Bytes twice{0, 0, 0, 0, 0x02, 0x0D, 1, 0, 0, 0, 0, 0x0D, 1, 0, 0, 0, 0};
    int32_t index = 0;
    EXPECT_THROW(serializer.BytesToAbilitiesUpgradeData(twice, index), base::DuplicateKeyException);
    // The same key with two different states: neither the first nor the last entry silently wins.
    const Bytes skins{0, 0, 0, 0, 0x02, 0x05, 0x01, 0x05, 0x02};
    index = 0;
    EXPECT_THROW(serializer.BytesToSkinsSelectData(skins, index), base::DuplicateKeyException);
}

TEST(ClientServerSerializerTest, OverlongCollectionsAndTextsAreRefused) {
    Debug::PhysicsColliderInfo polygon;
    // The vertex count is a single byte, so 256 is the first size that does not fit and would
    // otherwise wrap to 0.
    polygon.vertices.resize(256);
    EXPECT_THROW(serializer.PhysicsColliderInfoToBytes(CustomValue::Make(polygon)), base::ArgumentOutOfRangeException);
    Input::CreatureInstantiateData creature;
    creature.chosenAbilities.resize(300, Input::AbilityID::lunge);
    EXPECT_THROW(serializer.PlayerInstantiateDataToBytes(CustomValue::Make(creature)),
                 base::ArgumentOutOfRangeException);
    Status::LeaderboardPlayerData row;
    // Without this flag the nickname would not be written and its length would not matter.
    row.changes = Status::LeaderboardPlayerData::ChangeFlags::nickname;
    // 40000 would fit an unsigned 16-bit length but exceeds 32767, the largest signed one.
    row.nickname.assign(40000, 'n');
    EXPECT_THROW(serializer.LeaderboardPlayerDataToBytes(CustomValue::Make(row)), base::ArgumentOutOfRangeException);
}

}  // namespace
