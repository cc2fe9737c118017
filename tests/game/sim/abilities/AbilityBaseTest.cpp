/*
 * Drives single abilities through the manager to pin down charges, full and inner cooldowns,
 * activation flags, refusals, passive mode and the clamped value. A test takes abilities into
 * slots, activates or deactivates them, and moves time on with Frame, whose argument is in
 * milliseconds. Results are checked on the ability itself and in two logs: the trace of hook
 * calls, whose order matters, and the cooldown announcements raised by the manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/Exceptions.h"
#include "game/sim/abilities/AbilityBase.h"
#include "tests/support/SimAbilityFixture.h"

namespace {

using namespace Vornak::Game::SinglePlayer;
using namespace Vornak::Game::SinglePlayer::test;
using Strings = std::vector<std::string>;
using Cooldown = std::tuple<int, float, bool>;  // position, seconds, inner

// Adds a record of cooldown announcements to the shared fixture. The handler drops the two
// identifiers and keeps the slot, the length in seconds and the inner flag, which is enough to
// tell 400 ms inner from 3000 ms full.
class AbilityBaseTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        manager.OnAbilityCooldownTimeChanged.Add(
            [this](std::uint8_t position, AbilityID, UpgradeID, float seconds, bool inner) {
                cooldowns.emplace_back(position, seconds, inner);
            });
    }
    std::vector<Cooldown> cooldowns;
};

// With two charges, the first use leaves one and starts the 400 ms inner cooldown; the second
// leaves none and starts the full 3000 ms one.
TEST_F(AbilityBaseTest, TwoChargesAsInTheExample) {
    const auto agility = Take(AbilityID::agility, UpgradeID::agilityDouble);
    ASSERT_TRUE(Activate(AbilityID::agility));
    EXPECT_EQ(agility->Charges(), 1);
    ASSERT_TRUE(manager.DeactivateAbility(0, true));
    EXPECT_TRUE(agility->IsCooldown());
    EXPECT_TRUE(agility->IsInnerCooldown());
    EXPECT_EQ(agility->CooldownTimer(), 400);
    Frame(100);
    ASSERT_TRUE(Activate(AbilityID::agility));  // an inner cooldown does not block
    EXPECT_EQ(agility->Charges(), 0);
    ASSERT_TRUE(manager.DeactivateAbility(0, true));
    // The second activation ended the inner cooldown early, after 100 of its 400 ms, so the trace
    // has OnCooldownOver(inner) right after the second OnActivate.
    EXPECT_FALSE(agility->IsInnerCooldown());
    EXPECT_EQ(agility->CooldownTimer(), 3000);
    EXPECT_FALSE(Activate(AbilityID::agility));  // the full cooldown does
    // 29 frames make 2900 ms, just short of 3000. The thirtieth frame ends the cooldown and
    // restores both charges.
    for (int i = 0; i < 29; ++i) Frame(100);
    EXPECT_TRUE(agility->IsCooldown());
    Frame(100);
    EXPECT_FALSE(agility->IsCooldown());
    EXPECT_EQ(agility->Charges(), 2);
    EXPECT_EQ(trace.entries(),
              (Strings{"agility.OnActivate(1, external)", "agility.OnDeactivate", "agility.OnCooldownStart(inner)",
                       "agility.OnActivate(1, external)", "agility.OnCooldownOver(inner)", "agility.OnDeactivate",
                       "agility.OnCooldownStart", "agility.OnCooldownOver"}));
    EXPECT_EQ(cooldowns, (std::vector<Cooldown>{{0, 0.4f, true}, {0, 3.0f, false}}));
}

// Waiting out the inner cooldown (300 + 100 = 400 ms) restores the full two charges, not just the
// one that was spent, and no full cooldown follows.
TEST_F(AbilityBaseTest, AnInnerCooldownRunningOutRefillsTheCharges) {
    const auto agility = Take(AbilityID::agility, UpgradeID::agilityDouble);
    Activate(AbilityID::agility);
    manager.DeactivateAbility(0, true);
    Frame(300);
    EXPECT_TRUE(agility->IsInnerCooldown());
    Frame(100);
    EXPECT_FALSE(agility->IsCooldown());
    EXPECT_FALSE(agility->IsInnerCooldown());
    EXPECT_EQ(agility->Charges(), 2);
    EXPECT_EQ(trace.Take().back(), "agility.OnCooldownOver(inner)");
}

TEST_F(AbilityBaseTest, OneOrNoChargeNeverCountsAndAlwaysCoolsFully) {
    for (const AbilityID id : {AbilityID::lunge, AbilityID::sprint}) {
        const auto ability = Take(id);
        const int charges = ability->Charges();
        // The second round shows that the ability is usable again after cooling down although its
        // charge count never moved.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(Activate(id));
            EXPECT_EQ(ability->Charges(), charges);
            ASSERT_TRUE(manager.DeactivateAbility(ability->SlotIndex(), true));
            EXPECT_FALSE(ability->IsInnerCooldown());
            EXPECT_EQ(ability->CooldownTimer(), static_cast<float>(ability->CooldownTimeMs()));
            // Steps until at least the whole cooldown has passed. For the lunge's 1000 ms that is
            // four frames of 250.
            for (int ms = 0; ms < ability->CooldownTimeMs(); ms += 250) Frame(250);
            EXPECT_FALSE(ability->IsCooldown());
            EXPECT_EQ(ability->Charges(), charges);
        }
    }
}

// Elapsed time has to survive the signed 32-bit tick count turning negative. The start is 250 ms
// below the maximum, so the third 100 ms frame crosses it.
TEST_F(AbilityBaseTest, AnActiveTimeOf500MsEndsAcrossTheTickCountsWrap) {
    SetTick(2147483647 - 250);
    const auto lunge = Take(AbilityID::lunge);
    ASSERT_TRUE(Activate(AbilityID::lunge));
    EXPECT_EQ(lunge->ActivationStartTime(), 2147483647 - 250);
    for (int i = 0; i < 4; ++i) Frame(100);  // ticks wrap to -2147483648 after the second frame
    EXPECT_TRUE(lunge->IsActivated());
    EXPECT_LT(h.engine().clock().TickCount(), 0);
    // 400 + 99 = 499 ms keeps the lunge active, and one more millisecond ends it. The six OnUpdate
    // entries match the six frames, so the last frame still updates before it deactivates.
    Frame(99);
    EXPECT_TRUE(lunge->IsActivated());
    Frame(1);
    EXPECT_FALSE(lunge->IsActivated());
    EXPECT_TRUE(lunge->IsCooldown());
    EXPECT_EQ(trace.entries(), (Strings{"lunge.OnActivate(1, external)", "lunge.OnUpdate", "lunge.OnUpdate",
                                        "lunge.OnUpdate", "lunge.OnUpdate", "lunge.OnUpdate", "lunge.OnUpdate",
                                        "lunge.OnDeactivate", "lunge.OnCooldownStart"}));
    EXPECT_EQ(cooldowns, (std::vector<Cooldown>{{0, 1.0f, false}}));
}

// Frenzy raises a flag that blocks the lunge, while the stalk gets through because it ignores
// flags and frenzy may stack on itself. Refused attempts leave no trace entry.
TEST_F(AbilityBaseTest, BlockEverythingStopsAllButIgnoringAbilitiesAndItsOwnNextActivation) {
    const auto frenzy = Take(AbilityID::frenzy);
    frenzy->flags = AbilityFlags::blockEverything;
    frenzy->SetSupportsMultipleActivation(true);
    const auto lunge = Take(AbilityID::lunge);
    const auto stalk = Take(AbilityID::stalk);
    stalk->SetIgnoreFlags(true);

    ASSERT_TRUE(Activate(AbilityID::frenzy));
    EXPECT_EQ(manager.Flags(), AbilityFlags::blockEverything);
    EXPECT_FALSE(Activate(AbilityID::lunge));
    EXPECT_TRUE(Activate(AbilityID::stalk));
    Frame(100);
    EXPECT_TRUE(Activate(AbilityID::frenzy));
    // The second activation came 100 ms later but doesn't move the start time.
    EXPECT_EQ(frenzy->ActivationStartTime(), 0);  // the run's first activation
    // One deactivation ends both stacked activations and clears the flag, which lets the lunge
    // start.
    ASSERT_TRUE(manager.DeactivateAbility(0, true));
    EXPECT_EQ(manager.Flags(), AbilityFlags::free);
    EXPECT_TRUE(Activate(AbilityID::lunge));

    // Without multiple activation an active ability is not available at all.
    EXPECT_FALSE(Activate(AbilityID::lunge));
    EXPECT_EQ(
        trace.entries(),
        (Strings{"frenzy.OnActivate(1, external)", "lunge.OnOtherActivate(frenzy)", "stalk.OnOtherActivate(frenzy)",
                 "stalk.OnActivate(1, external)", "frenzy.OnOtherActivate(stalk)", "lunge.OnOtherActivate(stalk)",
                 "frenzy.OnUpdate", "stalk.OnUpdate", "frenzy.OnActivate(2, external)", "lunge.OnOtherActivate(frenzy)",
                 "stalk.OnOtherActivate(frenzy)", "frenzy.OnDeactivate", "frenzy.OnCooldownStart",
                 "lunge.OnOtherDeactivate(frenzy)", "stalk.OnOtherDeactivate(frenzy)", "lunge.OnActivate(1, external)",
                 "frenzy.OnOtherActivate(lunge)", "stalk.OnOtherActivate(lunge)"}));
}

// Separates refusals made before the hook from those made by it. With canUse off, OnActivate isn't
// reached; with acceptActivate off, it runs and turns the attempt down. A refused deactivation
// leaves the ability active and starts no cooldown.
TEST_F(AbilityBaseTest, RefusalsChangeNothing) {
    const auto lunge = Take(AbilityID::lunge);
    canUse = false;
    EXPECT_FALSE(Activate(AbilityID::lunge));
    canUse = true;
    EXPECT_FALSE(manager.DeactivateAbility(0, true));  // not active
    lunge->acceptActivate = false;
    EXPECT_FALSE(Activate(AbilityID::lunge));
    lunge->acceptActivate = true;
    EXPECT_TRUE(Activate(AbilityID::lunge, false));  // the refused try took its count back
    lunge->acceptDeactivate = false;
    EXPECT_FALSE(manager.DeactivateAbility(0, true));
    EXPECT_TRUE(lunge->IsActivated());
    EXPECT_FALSE(manager.ActivateAbility(1, {}, true));  // an empty slot
    EXPECT_FALSE(Activate(AbilityID::fly));              // not chosen
    // An empty slot merely returns false, whereas index 3 is out of range and throws.
    EXPECT_THROW(manager.ActivateAbility(3, {}, true), base::IndexOutOfRangeException);
    EXPECT_EQ(trace.entries(), (Strings{"lunge.OnActivate(1, external)", "lunge.OnActivate(1)", "lunge.OnDeactivate"}));
    EXPECT_TRUE(cooldowns.empty());
}

// A passive ability counts as active without being activated, can't be switched on or off, and
// keeps receiving updates; five seconds of frames don't end it.
TEST_F(AbilityBaseTest, APassiveAbilityIsActiveForGood) {
    const auto herbivore = Take(AbilityID::herbivore);
    herbivore->SetIsPassive(true);
    EXPECT_TRUE(herbivore->IsActivated());
    EXPECT_FALSE(Activate(AbilityID::herbivore));
    EXPECT_FALSE(manager.DeactivateAbility(0, true));
    for (int i = 0; i < 5; ++i) Frame(1000);
    EXPECT_TRUE(herbivore->IsActivated());
    EXPECT_EQ(trace.Take(), Strings(5, "herbivore.OnUpdate"));

    // Turning passive also ends a running cooldown.
    const auto lunge = Take(AbilityID::lunge);
    Activate(AbilityID::lunge);
    manager.DeactivateAbility(lunge->SlotIndex(), true);
    trace.Clear();
    lunge->SetIsPassive(true);
    EXPECT_FALSE(lunge->IsCooldown());
    EXPECT_EQ(trace.Take(), Strings{"lunge.OnCooldownOver"});
}

// Values are clamped to 0..1, so 1.3 becomes 1 and -1 becomes 0. A near-equal value is dropped
// without being stored, which is why 0.5 leaves 0.5000001 in place. Exactly 1 is the exception and
// gets through from 0.9999999.
TEST_F(AbilityBaseTest, TheValueIsClampedAndAnnouncedWhenItChanges) {
    const auto frenzy = Take(AbilityID::frenzy);
    std::vector<std::pair<int, float>> values;
    manager.OnAbilityValueChanged.Add(
        [&](std::uint8_t slot, AbilityID, UpgradeID, float value) { values.emplace_back(slot, value); });
    frenzy->SetValue(1.3f);
    frenzy->SetValue(1.0f);
    frenzy->SetValue(0.5000001f);
    frenzy->SetValue(0.5f);
    EXPECT_EQ(frenzy->Value(), 0.5000001f);
    frenzy->SetValue(0.9999999f);  // near-equal to 1 but not exactly 1...
    frenzy->SetValue(1.0f);        // ...so exactly 1 is announced
    frenzy->SetValue(-1.0f);
    EXPECT_EQ(values,
              (std::vector<std::pair<int, float>>{{0, 1.0f}, {0, 0.5000001f}, {0, 0.9999999f}, {0, 1.0f}, {0, 0.0f}}));
}

TEST_F(AbilityBaseTest, ConstructionReadsTheAbilityTable) {
    const auto agility = Make(AbilityID::agility, UpgradeID::agilityDouble);
    EXPECT_EQ(agility->ActiveTimeMs(), 500);
    EXPECT_EQ(agility->CooldownTimeMs(), 3000);
    EXPECT_EQ(agility->InnerCooldownTimeMs(), 400);
    EXPECT_EQ(agility->FullChargesAmount(), 2);
    EXPECT_EQ(agility->Charges(), 2);
    // Agility has an entry but no lungeLong row, and the missing key throws. Harden fails
    // differently, with a null-reference error.
    EXPECT_THROW(Make(AbilityID::agility, UpgradeID::lungeLong), base::KeyNotFoundException);
    EXPECT_THROW(Make(AbilityID::fly), base::KeyNotFoundException);
    EXPECT_THROW(Make(AbilityID::harden), base::NullReferenceException);
}

}  // namespace
