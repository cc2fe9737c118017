/*
 * Checks the delta scheme for transforms, in which a record carries only its flagged fields.
 * DecompressData completes a received record from the receiver's base, and AdjustBaseData then
 * moves the flagged fields into that base for the next delta. The danger type stands outside this
 * scheme, since it has no flag and is not merged. Copying, size, animation bits and text form are
 * tested separately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "protocol/records/NetworkTransformData.h"

namespace {

using Vornak::Common::Config::SkinID;
using Vornak::Common::Input::NetworkTransformData;
using Anim = NetworkTransformData::AnimationState;
using Change = NetworkTransformData::ChangeFlags;

// The values differ from the reader defaults checked elsewhere, such as mass 0 and opacity 1, so a
// field that was not merged is noticed.
NetworkTransformData Base() {
    NetworkTransformData base({5.0f, -7.0f}, 45.0f, 3.0f, 1200, 0.5f, Anim::sprint, SkinID::bear, true);
    return base;
}

TEST(NetworkTransformDataTest, AnUnflaggedRecordMergesIntoTheBaseButKeepsItsDangerType) {
    NetworkTransformData received = NetworkTransformData::ReaderDefaults();
    received.dangerType = NetworkTransformData::DangerType::dangerous;
    const NetworkTransformData base = Base();
    received.DecompressData(base);
    NetworkTransformData expected = base;
    // The one field that must not come from the base.
    expected.dangerType = NetworkTransformData::DangerType::dangerous;
    EXPECT_EQ(received, expected);
}

TEST(NetworkTransformDataTest, FlaggedFieldsMoveIntoTheBaseAndNothingElse) {
    NetworkTransformData base = Base();
    base.dangerType = NetworkTransformData::DangerType::safe;
    // A marker: received flags other fields, so the check at the end shows that the base's own
    // flags are neither replaced nor combined with the received ones.
    base.changes = Change::speed;

    NetworkTransformData received = NetworkTransformData::ReaderDefaults();
    received.changes = Change::mass | Change::skin;
    received.mass = 1500;
    received.skin = SkinID::cow;
    received.dangerType = NetworkTransformData::DangerType::dangerous;

    received.DecompressData(base);
    EXPECT_EQ(received.mass, 1500);
    EXPECT_EQ(received.skin, SkinID::cow);
    // Rotation, opacity and crown were not flagged, so they now hold the base's values.
    EXPECT_EQ(received.rotation.Value(), 45.0f);
    EXPECT_EQ(received.opacity.Value(), 0.5f);
    EXPECT_TRUE(received.hasCrown);

    received.AdjustBaseData(base);
    EXPECT_EQ(base.mass, 1500);
    EXPECT_EQ(base.skin, SkinID::cow);
    EXPECT_EQ(base.changes, Change::speed);
    EXPECT_EQ(base.dangerType, NetworkTransformData::DangerType::safe);
}

TEST(NetworkTransformDataTest, AStreamOfDeltasRebuildsEveryState) {
    // Sender side: each state is sent with the fields that differ from the previous one.
    const std::vector<NetworkTransformData> states{
        {{1.0f, 1.0f}, 10.0f, 2.0f, 100, 1.0f, Anim{}, SkinID::doggy, false},
        {{1.5f, 1.0f}, 10.0f, 2.0f, 100, 1.0f, Anim::bite, SkinID::doggy, false},
        {{1.5f, 1.0f}, 10.0f, 2.0f, 130, 1.0f, Anim::bite, SkinID::doggy, true},
    };
    // The receiver must already hold the complete first state, because a delta means nothing
    // without the base it was made from.
    NetworkTransformData receiverBase = states[0];
    for (size_t i = 1; i < states.size(); ++i) {
        NetworkTransformData delta = states[i];
        const NetworkTransformData& prev = states[i - 1];
        // Only the four fields that vary between the states are compared. A state that changes
        // rotation, speed, opacity or skin needs its own comparison here and its own copy below.
        // Step 1 flags position and animState, step 2 mass and hasCrown.
        if (!delta.position.Value().Equals(prev.position.Value())) delta.changes |= Change::position;
        if (delta.mass != prev.mass) delta.changes |= Change::mass;
        if (delta.animState != prev.animState) delta.changes |= Change::animState;
        if (delta.hasCrown != prev.hasCrown) delta.changes |= Change::hasCrown;
        // Imitates the reader: fields without a flag stay at their defaults, so the sender's full
        // state cannot leak into the result.
        NetworkTransformData received = NetworkTransformData::ReaderDefaults();
        received.changes = delta.changes;
        if (received.IsPositionChanged()) received.position = delta.position;
        if (received.IsMassChanged()) received.mass = delta.mass;
        if (received.IsAnimStateChanged()) received.animState = delta.animState;
        if (received.IsHasCrownChanged()) received.hasCrown = delta.hasCrown;

        // Completing the record comes first, while the base still holds the previous state. The
        // base is then brought up to date for the next round; without that, step 2 would lose the
        // position from step 1.
        received.DecompressData(receiverBase);
        received.AdjustBaseData(receiverBase);
        // The expected states have no flags set, so the flags must go before the comparison.
        received.ResetChangesFlags();
        EXPECT_EQ(received, states[i]) << i;
    }
}

TEST(NetworkTransformDataTest, DeepCopyKeepsChangesButResetsTheDangerType) {
    NetworkTransformData record = Base();
    record.changes = Change::rotation | Change::opacity;
    record.dangerType = NetworkTransformData::DangerType::safe;
    const NetworkTransformData copy = record.DeepCopy();
    EXPECT_EQ(copy.changes, record.changes);
    // The record was safe, so normal shows a reset and not a copied value.
    EXPECT_EQ(copy.dangerType, NetworkTransformData::DangerType::normal);
    EXPECT_EQ(copy.mass, record.mass);
    EXPECT_TRUE(copy.position.Value().Equals(record.position.Value()));
    EXPECT_EQ(copy.position.Settings(), record.position.Settings());
}

TEST(NetworkTransformDataTest, SizeGrowsWithTheFlags) {
    NetworkTransformData record;
    // One byte of flags and one of danger type; the position adds six.
    EXPECT_EQ(record.GetSizeInBytes(), 2);
    record.changes = Change::position;
    EXPECT_EQ(record.GetSizeInBytes(), 8);
    record.changes = static_cast<Change>(0xFF);
    EXPECT_EQ(record.GetSizeInBytes(), 22);
}

TEST(NetworkTransformDataTest, AnimationChangesComeInAscendingBitOrder) {
    // Both lists start with an unrelated entry to show that old content is cleared before results
    // are added.
    std::vector<Anim> sets{Anim::egged};
    std::vector<Anim> unsets{Anim::egged};
    // The new state comes first and the old one second. lunge is in both and is reported in
    // neither list; stun was added and fly removed.
    NetworkTransformData::CheckAnimStateChanges(Anim::lunge | Anim::stun, Anim::lunge | Anim::fly, sets, unsets);
    EXPECT_EQ(sets, std::vector<Anim>{Anim::stun});
    EXPECT_EQ(unsets, std::vector<Anim>{Anim::fly});

    // Bits without a member (21 and 31) are reported too.
    const auto bit21 = static_cast<Anim>(1 << 21);
    // Only the sign bit is set, so the whole value is negative and must be treated as a bit
    // pattern, not as a number.
    const auto bit31 = static_cast<Anim>(INT32_MIN);
    NetworkTransformData::CheckAnimStateChanges(bit31 | bit21 | Anim::lunge, Anim::roar | Anim::sprint, sets, unsets);
    // Bits 0, 21 and 31 come out from lowest to highest, whatever the order in which they were
    // combined.
    EXPECT_EQ(sets, (std::vector<Anim>{Anim::lunge, bit21, bit31}));
    EXPECT_EQ(unsets, (std::vector<Anim>{Anim::sprint, Anim::roar}));

    NetworkTransformData::CheckAnimStateChanges(Anim::bite, Anim::bite, sets, unsets);
    EXPECT_TRUE(sets.empty());
    EXPECT_TRUE(unsets.empty());
}

TEST(NetworkTransformDataTest, TextForm) {
    NetworkTransformData record({0.5f, -2.0f}, 90.0f, 1.0f, 250, 1.0f, Anim::sprint | Anim::lunge, SkinID::tigerWhite,
                                false);
    // Flags are printed in binary without leading zeros: mass (8) and position (1) give 1001. They
    // don't filter the text, which still lists unflagged fields such as rotation and skin.
    record.changes = Change::mass | Change::position;
    record.dangerType = NetworkTransformData::DangerType::dangerous;
    EXPECT_EQ(record.ToString(),
              "{ changes: 1001, position: (0.5, -2), rotation: 90, speed: 1, mass: 250, opacity: 1, "
              "animState: 11, skin: tigerWhite, hasCrown: False, dangerType: dangerous }");
}

}  // namespace
