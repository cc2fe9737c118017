/*
 * Drives an abilities manager with recording abilities and compares what happens with two lists of
 * text. The fixture turns the manager's notifications into notes, while the abilities write their
 * hook calls to the trace; both keep the order of events, so whole sequences can be compared. A
 * test fills slots with Take or with Make and AssignSlot, starts abilities with Activate and moves
 * time on with Frame, in milliseconds. TakeNotes and trace.Clear drop what the set-up left behind,
 * so they have to come before the step under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/Exceptions.h"
#include "engine/object/GameObject.h"
#include "game/sim/abilities/AbilitiesManager.h"
#include "tests/support/SimAbilityFixture.h"

namespace {

using namespace Vornak::Game::SinglePlayer;
using namespace Vornak::Game::SinglePlayer::test;
using Strings = std::vector<std::string>;

class AbilitiesManagerTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        manager.OnAbilitySlotAssigned.Add([this](std::uint8_t slot, AbilityID id, UpgradeID upgrade, int charges) {
            Note("assigned", slot, id, upgrade, std::to_string(charges));
        });
        manager.OnAbilityActivate.Add([this](std::uint8_t slot, AbilityID id, UpgradeID upgrade, engine::Vector2,
                                             bool) { Note("activate", slot, id, upgrade); });
        manager.OnAbilityDeactivate.Add(
            [this](std::uint8_t slot, AbilityID id, UpgradeID upgrade) { Note("deactivate", slot, id, upgrade); });
        // This event and the cooldown one pass a position, not a slot: the ability's place in the
        // order in which the chosen ones were assigned. The first test makes the two differ.
        manager.OnAbilityActiveTimeChanged.Add(
            [this](std::uint8_t position, AbilityID id, UpgradeID upgrade, float seconds, int charges) {
                Note("active time", position, id, upgrade, base::Format("{0} s, {1}", seconds, charges));
            });
        manager.OnAbilityCooldownTimeChanged.Add(
            [this](std::uint8_t position, AbilityID id, UpgradeID upgrade, float seconds, bool inner) {
                Note("cooldown", position, id, upgrade, base::Format("{0} s{1}", seconds, inner ? " inner" : ""));
            });
    }
    void Note(const char* what, int at, AbilityID id, UpgradeID upgrade, const std::string& more = {}) {
        // Position 2, a plain stalk and '0.3 s, 1' become 'active time 2 stalk/none 0.3 s, 1'. The
        // ids must be values with a name, as the result of NameOf is dereferenced.
        notes.push_back(base::Format("{0} {1} {2}/{3}", what, at, *base::EnumNamesOf<AbilityID>.NameOf(id),
                                     *base::EnumNamesOf<UpgradeID>.NameOf(upgrade)) +
                        (more.empty() ? "" : " " + more));
    }
    Strings TakeNotes() { return std::exchange(notes, {}); }
    Strings notes;
};

TEST_F(AbilitiesManagerTest, TimeNotificationsCarryThePositionAmongTheChosenOnes) {
    const auto a = Take(AbilityID::lunge);
    const auto p = Make(AbilityID::herbivore);
    // The reverse search gives slot 2, so the order of assignment is lunge, herbivore, stalk while
    // the slots run lunge, stalk, herbivore. Stalk thus has slot 1 but position 2, as the expected
    // notes show.
    ASSERT_TRUE(manager.AssignSlot(manager.NextEmptySlotReverse(), AbilityID::herbivore, UpgradeID::none, p));
    p->SetIsPassive(true);
    const auto b = Make(AbilityID::stalk);
    ASSERT_TRUE(manager.AssignSlot(manager.NextEmptySlot(), AbilityID::stalk, UpgradeID::none, b));
    EXPECT_EQ(manager.NextEmptySlot(), -1);
    EXPECT_EQ(manager.NextEmptySlotReverse(), -1);
    ASSERT_TRUE(Activate(AbilityID::stalk));
    Frame(300);
    EXPECT_EQ(TakeNotes(), (Strings{"assigned 0 lunge/none 1", "assigned 2 herbivore/none 1", "assigned 1 stalk/none 1",
                                    "activate 1 stalk/none", "active time 2 stalk/none 0.3 s, 1",
                                    "deactivate 1 stalk/none", "cooldown 2 stalk/none 0.6 s"}));
    EXPECT_EQ(b->SlotIndex(), 1);
}

TEST_F(AbilitiesManagerTest, AssignSlotReplacesAPlainAbilityInPlaceAndRefusesTheRest) {
    const auto sprint = Take(AbilityID::sprint);  // slot 0
    const auto plain = Take(AbilityID::lunge);    // slot 1
    ASSERT_TRUE(Activate(AbilityID::lunge));
    TakeNotes();
    trace.Clear();

    // A new object of the same plain ability goes to the old one's slot, which is put out first.
    const auto again = Make(AbilityID::lunge);
    // Slot 2 is free, yet the request for it counts for less than the slot that lunge holds: the
    // new object goes to slot 1 and slot 2 stays empty.
    ASSERT_TRUE(manager.AssignSlot(2, AbilityID::lunge, UpgradeID::none, again));
    EXPECT_EQ(manager.GetAbility(1), again.get());
    EXPECT_EQ(manager.GetAbility(2), nullptr);
    EXPECT_FALSE(plain->IsActivated());
    EXPECT_EQ(trace.Take(), (Strings{"lunge.OnDeactivate", "lunge.OnCooldownStart", "sprint.OnOtherDeactivate(lunge)",
                                     "lunge.OnSlotAssigned"}));

    // Slot -1 refuses even an upgrade; then the upgrade takes the plain one's slot and place.
    const auto upgrade = Make(AbilityID::lunge, UpgradeID::lungeLong);
    // -1 is what the search for an empty slot returns when there is none, so a caller that passes
    // that result on is refused even though lunge could be replaced in place.
    EXPECT_FALSE(manager.AssignSlot(-1, AbilityID::lunge, UpgradeID::lungeLong, upgrade));
    EXPECT_EQ(manager.GetAbility(AbilityID::lunge), again.get());
    ASSERT_TRUE(manager.AssignSlot(2, AbilityID::lunge, UpgradeID::lungeLong, upgrade));
    EXPECT_EQ(manager.GetAbility(1), upgrade.get());
    // ...and an upgraded ability is not replaced.
    EXPECT_FALSE(
        manager.AssignSlot(2, AbilityID::lunge, UpgradeID::lungeLong, Make(AbilityID::lunge, UpgradeID::lungeLong)));
    EXPECT_FALSE(manager.AssignSlot(2, AbilityID::empty, UpgradeID::none, Make(AbilityID::lunge)));

    // Activates without a frame in between: the 1 s of cooldown in the notes belonged to the
    // replaced object and does not pass to the upgrade.
    ASSERT_TRUE(Activate(AbilityID::lunge));
    EXPECT_EQ(TakeNotes(), (Strings{"deactivate 1 lunge/none", "cooldown 1 lunge/none 1 s", "assigned 1 lunge/none 1",
                                    "assigned 1 lunge/lungeLong 1", "activate 1 lunge/lungeLong",
                                    "active time 1 lunge/lungeLong 0.65 s, 1"}));
    EXPECT_EQ(manager.GetAbility(AbilityID::sprint), sprint.get());
}

TEST_F(AbilitiesManagerTest, AssignSlotRefusesASlotOutsideTheArrayOrHeldByAnother) {
    const auto sprint = Take(AbilityID::sprint);
    struct Case {
        int slot;
        const char* error;
    };
    const Case cases[] = {
        {3, "Cannot assign the ability lunge (none) to slot 3: there are 3 slots."},
        {-2, "Cannot assign the ability lunge (none) to slot -2: there are 3 slots."},
        {0, "Cannot assign the ability lunge (none) to slot 0: the slot holds sprint (none)."},
    };
    // Three slots have the indexes 0 to 2, so 3 is the first one beyond. Each refusal logs exactly
    // one error, and the checks after the loop show that the slots and the chosen abilities are
    // unchanged.
    for (const Case& c : cases) {
        h.ClearLog();
        EXPECT_FALSE(manager.AssignSlot(c.slot, AbilityID::lunge, UpgradeID::none, Make(AbilityID::lunge)));
        EXPECT_EQ(h.LoggedMessages(engine::LogType::Error), Strings{c.error});
    }
    EXPECT_EQ(manager.GetAbility(0), sprint.get());
    EXPECT_TRUE(manager.IsAbilityChosen(AbilityID::sprint));
    EXPECT_FALSE(manager.IsAbilityChosen(AbilityID::lunge));
    EXPECT_EQ(manager.NextEmptySlot(), 1);
}

TEST_F(AbilitiesManagerTest, AnAbilityOfAnotherCreatureIsAnArgumentError) {
    TestOwner other(&h.engine().clock());
    TestManager otherManager(other, 3, {}, 3, [] { return true; });
    // Built for the other manager and owner, so it does not fit the fixture's manager. That is a
    // caller's mistake and throws, where an unsuitable slot just returns false.
    const auto foreign =
        std::make_shared<RecordingAbility>(AbilityID::agility, UpgradeID::agilityDouble, otherManager, other, trace);
    try {
        manager.AssignSlot(0, AbilityID::agility, UpgradeID::agilityDouble, foreign);
        FAIL() << "no error";
    } catch (const base::ArgumentException& e) {
        EXPECT_STREQ(e.what(),
                     "Incompatible ability and manager applicants. AbilityID: agility, AbilityUpgradeID: "
                     "agilityDouble");
    }
    EXPECT_EQ(manager.NextEmptySlot(), 0);
}

TEST_F(AbilitiesManagerTest, DeactivateAllSparesPassiveAbilities) {
    const auto lunge = Take(AbilityID::lunge);
    const auto herbivore = Take(AbilityID::herbivore);
    // The passive herbivore counts as active without being activated, and the calls below leave it
    // running. It sits in slot 1, between the two that are ended.
    herbivore->SetIsPassive(true);
    const auto stalk = Take(AbilityID::stalk);
    Activate(AbilityID::lunge);
    Activate(AbilityID::stalk);
    TakeNotes();
    manager.DeactivateAll();
    EXPECT_EQ(TakeNotes(), (Strings{"deactivate 0 lunge/none", "cooldown 0 lunge/none 1 s", "deactivate 2 stalk/none",
                                    "cooldown 2 stalk/none 0.6 s"}));
    EXPECT_TRUE(herbivore->IsActivated());
    EXPECT_FALSE(manager.IsAbilityActivated(AbilityID::lunge));

    EXPECT_FALSE(Activate(AbilityID::stalk));  // cooling
    Frame(1000);
    ASSERT_TRUE(Activate(AbilityID::lunge));
    ASSERT_TRUE(Activate(AbilityID::stalk));
    TakeNotes();
    // Three calls, two endings: the first ends lunge, the range ends stalk and passes over the
    // passive herbivore, and the empty range does nothing.
    manager.DeactivateAllExcept(AbilityID::stalk);
    const AbilityID range[] = {AbilityID::stalk, AbilityID::herbivore};
    manager.DeactivateRange(range);
    manager.DeactivateRange({});
    EXPECT_EQ(TakeNotes(), (Strings{"deactivate 0 lunge/none", "cooldown 0 lunge/none 1 s", "deactivate 2 stalk/none",
                                    "cooldown 2 stalk/none 0.6 s"}));
}

TEST_F(AbilitiesManagerTest, HooksActivateAndDeactivateOthersFromInsideTheLoops) {
    const auto lunge = Take(AbilityID::lunge);
    const auto stalk = Take(AbilityID::stalk);
    const auto frenzy = Take(AbilityID::frenzy);
    // Activating lunge ends stalk; stalk's end starts frenzy; an event on a
    // receiving lunge starts stalk again.
    lunge->onActivate = [&] { manager.DeactivateRange(std::vector<AbilityID>{AbilityID::stalk}); };
    stalk->onDeactivate = [&] { manager.ActivateAbility(AbilityID::frenzy, {}, false); };
    lunge->SetAlwaysReceivesEvents(true);
    lunge->onEvent = [&] { manager.ActivateAbility(AbilityID::stalk, {}, false); };

    TestOwner* const victim = &owner;
    TestOwner* const params[] = {victim, nullptr};
    manager.TriggerEvent(AbilityEvents::onMouthTouch,
                         params);  // lunge hears it although not active
    ASSERT_TRUE(stalk->IsActivated());
    trace.Clear();
    // The calls nest. Lunge's hook ends stalk, stalk's hook starts frenzy, and frenzy's start is
    // told to the others before stalk's cooldown begins; lunge's own start is told last. The
    // manager's loops must therefore bear changes made while they run.
    ASSERT_TRUE(Activate(AbilityID::lunge));
    EXPECT_TRUE(lunge->IsActivated());
    EXPECT_FALSE(stalk->IsActivated());
    EXPECT_TRUE(frenzy->IsActivated());
    EXPECT_EQ(trace.entries(),
              (Strings{"lunge.OnActivate(1, external)", "stalk.OnDeactivate", "frenzy.OnActivate(1)",
                       "lunge.OnOtherActivate(frenzy)", "stalk.OnOtherActivate(frenzy)", "stalk.OnCooldownStart",
                       "lunge.OnOtherDeactivate(stalk)", "frenzy.OnOtherDeactivate(stalk)",
                       "stalk.OnOtherActivate(lunge)", "frenzy.OnOtherActivate(lunge)"}));

    // Events and contacts reach active and receiving abilities only.
    stalk->SetAlwaysReceivesEvents(false);
    trace.Clear();
    manager.TriggerEvent(AbilityEvents::onBite, {});  // stalk, cooling, refuses lunge's activation
    h.Launch();
    engine::GameObject& object = engine::GameObject::Create("creature");
    owner.OnCollisionEnter2DEvent().Invoke(object, object);
    EXPECT_EQ(trace.entries(), (Strings{"lunge.OnEventTrigger(onBite, 0)", "frenzy.OnEventTrigger(onBite, 0)",
                                        "lunge.OnCollisionEnter", "frenzy.OnCollisionEnter"}));
}

TEST_F(AbilitiesManagerTest, AnAbilityReplacedFromItsOwnHookLivesUntilTheCallReturns) {
    // Held weakly so that the test adds no owner: while the hook runs, what keeps the object alive
    // has to come from the manager's side.
    std::weak_ptr<RecordingAbility> first = Take(AbilityID::lunge);
    const auto second = Make(AbilityID::lunge);
    first.lock()->onActivate = [&] {
        EXPECT_TRUE(manager.AssignSlot(manager.NextEmptySlot(), AbilityID::lunge, UpgradeID::none, second));
        EXPECT_FALSE(first.expired());
    };
    EXPECT_TRUE(Activate(AbilityID::lunge));  // the first one's activation runs to its end
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(manager.GetAbility(0), second.get());
    // The replaced object gets no OnDeactivate here, unlike the active one replaced in the earlier
    // test, and its start is still announced, to the new lunge in the slot.
    EXPECT_EQ(trace.entries(),
              (Strings{"lunge.OnActivate(1, external)", "lunge.OnSlotAssigned", "lunge.OnOtherActivate(lunge)"}));
}

TEST_F(AbilitiesManagerTest, UpgradeLevelsStayWithinOneAndTheMaximum) {
    TestManager levels(owner, 3, {{AbilityID::lunge, 0}, {AbilityID::sprint, 2}, {AbilityID::fly, 7}}, 3,
                       [] { return true; });
    // An ability without an entry has level 1, and a stored 0 is raised to 1. Fly's 7 reads as 3,
    // then as 5 once the maximum is 5: the level is limited when read and the 7 is kept.
    EXPECT_EQ(levels.GetAbilityUpgradeLevel(AbilityID::stalk), 1);
    EXPECT_EQ(levels.GetAbilityUpgradeLevel(AbilityID::lunge), 1);
    EXPECT_EQ(levels.GetAbilityUpgradeLevel(AbilityID::sprint), 2);
    EXPECT_EQ(levels.GetAbilityUpgradeLevel(AbilityID::fly), 3);
    levels.SetMaxAbilityUpgradeLevel(5);
    EXPECT_EQ(levels.GetAbilityUpgradeLevel(AbilityID::fly), 5);
    EXPECT_THROW(TestManager(owner, -1, {}, 3, [] { return true; }), base::OverflowException);
}

TEST_F(AbilitiesManagerTest, TheOwnersEventsDriveItOnlyWhileInitialised) {
    const auto lunge = Take(AbilityID::lunge);
    Activate(AbilityID::lunge);
    // After Destroy the owner's frames no longer reach the manager, so a second passes without
    // ending lunge and without a hook call.
    manager.Destroy();
    trace.Clear();
    Frame(1000);
    EXPECT_TRUE(lunge->IsActivated());
    EXPECT_TRUE(trace.entries().empty());
    manager.Initialize();
    // One frame of 1 ms is enough now, so the second that passed while the manager was not
    // listening counts towards lunge's active time.
    Frame(1);
    EXPECT_FALSE(lunge->IsActivated());
}

}  // namespace
