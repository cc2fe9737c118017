/*
 * Tests ability management with scripted abilities and time moved by hand. SetUp installs the
 * ability table and then initializes the manager; a test then creates abilities with Make or Take,
 * moves time with Frame or SetTick, and compares the trace with the hooks it expects. The engine's
 * clock, the owner, the manager and the trace are shared by all abilities of one test, so lines
 * from different abilities appear in one common order.
 */
#pragma once
// Ability tests: an ability that writes every hook it receives to a trace
// ("lunge.OnActivate(1, external)") and runs an optional action after, an
// ability table of a few rows, and a slot manager on a stand-in owner whose
// tick count is a headless engine's hand-driven clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/sim/abilities/AbilitiesManager.h"
#include "game/sim/abilities/AbilityBase.h"
#include "game/sim/abilities/AbilityEvents.h"
#include "protocol/config/AbilitiesInfo.h"
#include "protocol/config/VocabularyNames.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SimTestOwner.h"
#include "tests/support/Trace.h"

namespace Vornak::Game::SinglePlayer::test {

using TestManager = AbilitiesManager<TestOwner, AbilityEvents>;
using TestAbilityBase = AbilityBase<TestOwner, AbilityEvents>;

// Its public fields decide what the hooks answer, and its actions let a test call back into the
// manager in the middle of a hook.
class RecordingAbility final : public TestAbilityBase {
public:
    using Action = std::function<void()>;

    // abilityID must have a name in the vocabulary, because that name becomes the prefix of the
    // trace lines, as in "sprint.OnUpdate".
    RecordingAbility(Id abilityID, UpgradeId upgradeID, TestManager& manager, TestOwner& owner,
                     engine::testing::Trace& trace)
        : TestAbilityBase(abilityID, upgradeID, manager, owner),
          trace_(trace),
          name_(*base::EnumNamesOf<Id>.NameOf(abilityID)) {}

    // Read after the hook's line is written and its action has run, so an action can still change
    // the answer of the very call it runs in. The same goes for acceptDeactivate.
    bool acceptActivate = true;
    bool acceptDeactivate = true;
    AbilityFlags flags = AbilityFlags::free;
    Action onActivate, onDeactivate, onEvent;

    AbilityFlags GetAbilityFlags() const override { return flags; }
    using TestAbilityBase::ActivationStartTime;

protected:
    bool OnActivate(engine::Vector2, int activationNumber, bool isExternal) override {
        Record("OnActivate(" + std::to_string(activationNumber) + (isExternal ? ", external)" : ")"), onActivate);
        return acceptActivate;
    }
    bool OnDeactivate() override {
        Record("OnDeactivate", onDeactivate);
        return acceptDeactivate;
    }
    void OnOtherActivate(Id id) override { Record("OnOtherActivate(" + Name(id) + ")"); }
    void OnOtherDeactivate(Id id) override { Record("OnOtherDeactivate(" + Name(id) + ")"); }
    void OnSlotAssigned() override { Record("OnSlotAssigned"); }
    void OnUpdate() override { Record("OnUpdate"); }
    void OnCooldownStart(bool inner) override { Record(inner ? "OnCooldownStart(inner)" : "OnCooldownStart"); }
    void OnCooldownOver(bool inner) override { Record(inner ? "OnCooldownOver(inner)" : "OnCooldownOver"); }
    void OnCollisionEnter(engine::GameObject&, engine::GameObject&) override { Record("OnCollisionEnter"); }
    void OnEventTrigger(AbilityEvents id, EventParams params) override {
        // Only the number of parameters is written, not their values.
        Record("OnEventTrigger(" + std::string(*base::EnumNamesOf<AbilityEvents>.NameOf(id)) + ", " +
                   std::to_string(params.size()) + ")",
               onEvent);
    }

private:
    static std::string Name(Id id) { return std::string(*base::EnumNamesOf<Id>.NameOf(id)); }
    // Hooks without an action of their own pass none, and the default empty function is skipped.
    void Record(const std::string& what, const Action& then = {}) {
        trace_.Add(name_ + "." + what);
        if (then) then();
    }

    engine::testing::Trace& trace_;
    std::string name_;
};

class AbilityTest : public ::testing::Test {
protected:
    using AbilityID = Common::Input::AbilityID;
    using UpgradeID = Common::Input::AbilityUpgradeID;
    using Info = Common::Config::AbilitiesInfo;

    // Rows: active ms, cooldown ms, inner cooldown ms, charges.
    void SetUp() override {
        // The table is built afresh for each test and replaces the one set before, so changes made
        // by one test do not reach the next.
        Info::CommonAbilitiesData table;
        const auto row = [&](AbilityID id, UpgradeID upgrade, int active, int cooldown, int inner, int charges) {
            // Rows of one ability share an entry: the first lunge row creates it, and the
            // lungeLong row adds a second upgrade to it.
            if (!table.data.ContainsKey(id)) table.data.Add(id, {});
            auto& upgrades = table.data.At(id).upgrades;
            // A new entry starts without an upgrades map, so the map is made when the first row
            // needs it.
            if (!upgrades) upgrades.emplace();
            Info::UpgradeData data;
            data.activeTimeMs = active;
            data.cooldownTimeMs = cooldown;
            data.innerCooldownTimeMs = inner;
            data.charges = charges;
            upgrades->Add(upgrade, data);
        };
        row(AbilityID::lunge, UpgradeID::none, 500, 1000, 0, 1);
        row(AbilityID::lunge, UpgradeID::lungeLong, 650, 1500, 0, 1);
        row(AbilityID::sprint, UpgradeID::none, 1000, 2000, 0, 0);
        row(AbilityID::agility, UpgradeID::none, 700, 1000, 0, 1);
        // The only row with an inner cooldown and with more than one charge, so it is the one for
        // cases about either.
        row(AbilityID::agility, UpgradeID::agilityDouble, 500, 3000, 400, 2);
        row(AbilityID::stalk, UpgradeID::none, 300, 600, 0, 1);
        row(AbilityID::herbivore, UpgradeID::none, 0, 0, 0, 1);
        row(AbilityID::frenzy, UpgradeID::none, 2000, 5000, 0, 1);
        table.data.Add(AbilityID::harden, {});  // an ability without upgrades
        Info::SetAbilitiesData(std::move(table));
        // Comes last because the manager was constructed as a member, before the table was in
        // place.
        manager.Initialize();
    }

    // A frame of `ms` milliseconds: the clock moves, then the owner simulates.
    void Frame(int ms) {
        // The clock moves first so that hooks run by Simulate read the new tick count. Frame(16)
        // adds 16,000,000 ns and simulates 0.016 s. The product is formed in 64 bits, since from
        // 2148 ms on it would overflow an int.
        h.clock().AdvanceNanoseconds(std::int64_t{ms} * 1'000'000);
        owner.Simulate(static_cast<float>(ms) / 1000.0f);
    }
    // Sets an absolute time and does not simulate, so the owner's listeners hear nothing until the
    // next Frame.
    void SetTick(std::int64_t ms) { h.clock().SetMonotonicNanoseconds(ms * 1'000'000); }

    // The ability is not in any slot yet; the test assigns it or uses Take.
    std::shared_ptr<RecordingAbility> Make(AbilityID id, UpgradeID upgrade = UpgradeID::none) {
        return std::make_shared<RecordingAbility>(id, upgrade, manager, owner, trace);
    }
    // Made and put into the first empty slot.
    std::shared_ptr<RecordingAbility> Take(AbilityID id, UpgradeID upgrade = UpgradeID::none) {
        auto ability = Make(id, upgrade);
        EXPECT_TRUE(manager.AssignSlot(manager.NextEmptySlot(), id, upgrade, ability));
        // Drops the lines written during the assignment, and any earlier ones, so the test's
        // expectations start from an empty trace.
        trace.Clear();
        return ability;
    }
    bool Activate(AbilityID id, bool external = true) { return manager.ActivateAbility(id, {0, 1}, external); }

    // The order of these members matters: owner takes the engine's clock and manager takes owner,
    // so each is built after what it uses and destroyed before it.
    engine::testing::HeadlessEngine h;
    TestOwner owner{&h.engine().clock()};
    // The manager's callback reads this through the fixture at each call, so a test can flip it at
    // any point.
    bool canUse = true;
    TestManager manager{owner, 3, {}, 3, [this] { return canUse; }};
    engine::testing::Trace trace;
};

}  // namespace Vornak::Game::SinglePlayer::test
