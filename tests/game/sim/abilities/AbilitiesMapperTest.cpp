/*
 * Checks that AbilitiesMapper turns an ability identifier and an upgrade into an object of the
 * right class, or into null when the pair has no class. Each test first installs an ability table
 * through Info::SetAbilitiesData and then calls the fixture's Build, because building a pair that
 * has a class throws when its row is missing from the table. Expected() is the reference for both
 * directions: listed pairs must build the named class, and the other combinations tried must give
 * null. The table is shared static state, so a test installs its own before it builds. The last
 * test runs the same path on the table in the assets folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeindex>
#include <vector>

#include "base/Exceptions.h"
#include "engine/json/JsonConvert.h"
#include "engine/object/GameObject.h"
#include "game/sim/abilities/AbilitiesMapper.h"
#include "game/sim/abilities/agility/AgilityAbility.h"
#include "game/sim/abilities/agility/AgilityAccelerationAbility.h"
#include "game/sim/abilities/agility/AgilityDoubleAbility.h"
#include "game/sim/abilities/agility/AgilityFastAbility.h"
#include "game/sim/abilities/agility/ReversedAgilityAbility.h"
#include "game/sim/abilities/biteshield/BiteShieldAbility.h"
#include "game/sim/abilities/burrow/BurrowAbility.h"
#include "game/sim/abilities/burrow/BurrowDamageAbility.h"
#include "game/sim/abilities/burrow/BurrowFastAbility.h"
#include "game/sim/abilities/burrow/BurrowStunAbility.h"
#include "game/sim/abilities/charge/ChargeAbility.h"
#include "game/sim/abilities/fly/FlyAbility.h"
#include "game/sim/abilities/fly/FlyBombAbility.h"
#include "game/sim/abilities/fly/FlyDiveAbility.h"
#include "game/sim/abilities/fly/FlyFrequentAbility.h"
#include "game/sim/abilities/frenzy/FrenzyAbility.h"
#include "game/sim/abilities/herbivore/HerbivoreAbility.h"
#include "game/sim/abilities/leap/LeapAbility.h"
#include "game/sim/abilities/leap/LeapDamageAbility.h"
#include "game/sim/abilities/leap/LeapFrequentAbility.h"
#include "game/sim/abilities/leap/LeapStompAbility.h"
#include "game/sim/abilities/lunge/LungeAbility.h"
#include "game/sim/abilities/lunge/LungeDamageAbility.h"
#include "game/sim/abilities/lunge/LungeFrequentAbility.h"
#include "game/sim/abilities/lunge/LungeLongAbility.h"
#include "game/sim/abilities/pacify/PacificationAbility.h"
#include "game/sim/abilities/poison/PoisonAbility.h"
#include "game/sim/abilities/roar/RoarAbility.h"
#include "game/sim/abilities/sabertoothed/SaberToothedAbility.h"
#include "game/sim/abilities/spit/SpitAbility.h"
#include "game/sim/abilities/spit/SpitDamageAbility.h"
#include "game/sim/abilities/spit/SpitDoubleAbility.h"
#include "game/sim/abilities/spit/SpitPoisonAbility.h"
#include "game/sim/abilities/sprint/SprintAbility.h"
#include "game/sim/abilities/sprint/SprintFastAbility.h"
#include "game/sim/abilities/sprint/SprintFireFootprintAbility.h"
#include "game/sim/abilities/sprint/SprintPoisonFootprintAbility.h"
#include "game/sim/abilities/stalk/StalkAbility.h"
#include "game/sim/abilities/stalk/StalkDoubleAbility.h"
#include "game/sim/abilities/stalk/StalkFastAbility.h"
#include "game/sim/abilities/stalk/StalkGhostAbility.h"
#include "game/sim/abilities/stomp/TrampAbility.h"
#include "game/sim/abilities/suddenstrike/SuddenStrikeAbility.h"
#include "protocol/config/AbilitiesInfo.h"
#include "protocol/config/VocabularyNames.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

namespace {

using namespace Vornak::Game::SinglePlayer;
using AbilityID = Vornak::Common::Input::AbilityID;
using UpgradeID = Vornak::Common::Input::AbilityUpgradeID;
using Info = Vornak::Common::Config::AbilitiesInfo;

// One expected mapping. std::type_info can't be copied, so the class is held as a std::type_index,
// which can live in a vector and be compared by value.
struct Pair {
    AbilityID id;
    UpgradeID upgrade;
    std::type_index type;
};

// Every pair with a class, critter identifiers included, and the class it builds.
const std::vector<Pair>& Expected() {
    // Built on the first call and then shared. The tests walk this list inside nested loops, so
    // returning a reference to one static vector spares a rebuild on each pass and keeps the
    // reference valid after the call.
    static const std::vector<Pair> pairs = {
        {AbilityID::lunge, UpgradeID::none, typeid(LungeAbility)},
        {AbilityID::crittersLunge, UpgradeID::none, typeid(LungeAbility)},
        {AbilityID::lunge, UpgradeID::lungeFrequent, typeid(LungeFrequentAbility)},
        {AbilityID::crittersLunge, UpgradeID::lungeFrequent, typeid(LungeFrequentAbility)},
        {AbilityID::lunge, UpgradeID::lungeLong, typeid(LungeLongAbility)},
        {AbilityID::crittersLunge, UpgradeID::lungeLong, typeid(LungeLongAbility)},
        {AbilityID::lunge, UpgradeID::lungeDamage, typeid(LungeDamageAbility)},
        {AbilityID::crittersLunge, UpgradeID::lungeDamage, typeid(LungeDamageAbility)},
        {AbilityID::sprint, UpgradeID::none, typeid(SprintAbility)},
        {AbilityID::crittersSprint, UpgradeID::none, typeid(SprintAbility)},
        {AbilityID::sprint, UpgradeID::sprintFast, typeid(SprintFastAbility)},
        {AbilityID::crittersSprint, UpgradeID::sprintFast, typeid(SprintFastAbility)},
        {AbilityID::sprint, UpgradeID::sprintFireFootprint, typeid(SprintFireFootprintAbility)},
        {AbilityID::crittersSprint, UpgradeID::sprintFireFootprint, typeid(SprintFireFootprintAbility)},
        {AbilityID::sprint, UpgradeID::sprintPoisonFootprint, typeid(SprintPoisonFootprintAbility)},
        {AbilityID::crittersSprint, UpgradeID::sprintPoisonFootprint, typeid(SprintPoisonFootprintAbility)},
        {AbilityID::stalk, UpgradeID::none, typeid(StalkAbility)},
        {AbilityID::crittersStalk, UpgradeID::none, typeid(StalkAbility)},
        {AbilityID::stalk, UpgradeID::stalkGhost, typeid(StalkGhostAbility)},
        {AbilityID::crittersStalk, UpgradeID::stalkGhost, typeid(StalkGhostAbility)},
        {AbilityID::stalk, UpgradeID::stalkFast, typeid(StalkFastAbility)},
        {AbilityID::crittersStalk, UpgradeID::stalkFast, typeid(StalkFastAbility)},
        {AbilityID::stalk, UpgradeID::stalkDouble, typeid(StalkDoubleAbility)},
        {AbilityID::crittersStalk, UpgradeID::stalkDouble, typeid(StalkDoubleAbility)},
        {AbilityID::fly, UpgradeID::none, typeid(FlyAbility)},
        {AbilityID::crittersFly, UpgradeID::none, typeid(FlyAbility)},
        {AbilityID::fly, UpgradeID::flyDive, typeid(FlyDiveAbility)},
        {AbilityID::crittersFly, UpgradeID::flyDive, typeid(FlyDiveAbility)},
        {AbilityID::fly, UpgradeID::flyBomb, typeid(FlyBombAbility)},
        {AbilityID::crittersFly, UpgradeID::flyBomb, typeid(FlyBombAbility)},
        {AbilityID::fly, UpgradeID::flyFrequent, typeid(FlyFrequentAbility)},
        {AbilityID::crittersFly, UpgradeID::flyFrequent, typeid(FlyFrequentAbility)},
        {AbilityID::roar, UpgradeID::none, typeid(RoarAbility)},
        {AbilityID::charge, UpgradeID::none, typeid(ChargeAbility)},
        {AbilityID::burrow, UpgradeID::none, typeid(BurrowAbility)},
        {AbilityID::crittersBurrow, UpgradeID::none, typeid(BurrowAbility)},
        {AbilityID::burrow, UpgradeID::burrowFast, typeid(BurrowFastAbility)},
        {AbilityID::crittersBurrow, UpgradeID::burrowFast, typeid(BurrowFastAbility)},
        {AbilityID::burrow, UpgradeID::burrowDamage, typeid(BurrowDamageAbility)},
        {AbilityID::crittersBurrow, UpgradeID::burrowDamage, typeid(BurrowDamageAbility)},
        {AbilityID::burrow, UpgradeID::burrowStun, typeid(BurrowStunAbility)},
        {AbilityID::crittersBurrow, UpgradeID::burrowStun, typeid(BurrowStunAbility)},
        {AbilityID::agility, UpgradeID::none, typeid(AgilityAbility)},
        {AbilityID::agility, UpgradeID::agilityDouble, typeid(AgilityDoubleAbility)},
        {AbilityID::agility, UpgradeID::agilityFast, typeid(AgilityFastAbility)},
        {AbilityID::agility, UpgradeID::agilityAcceleration, typeid(AgilityAccelerationAbility)},
        {AbilityID::stomp, UpgradeID::none, typeid(TrampAbility)},
        {AbilityID::spit, UpgradeID::none, typeid(SpitAbility)},
        {AbilityID::crittersSpit, UpgradeID::none, typeid(SpitAbility)},
        {AbilityID::spit, UpgradeID::spitDamage, typeid(SpitDamageAbility)},
        {AbilityID::crittersSpit, UpgradeID::spitDamage, typeid(SpitDamageAbility)},
        {AbilityID::spit, UpgradeID::spitPoison, typeid(SpitPoisonAbility)},
        {AbilityID::crittersSpit, UpgradeID::spitPoison, typeid(SpitPoisonAbility)},
        {AbilityID::spit, UpgradeID::spitDouble, typeid(SpitDoubleAbility)},
        {AbilityID::crittersSpit, UpgradeID::spitDouble, typeid(SpitDoubleAbility)},
        {AbilityID::poison, UpgradeID::none, typeid(PoisonAbility)},
        {AbilityID::saberToothed, UpgradeID::none, typeid(SaberToothedAbility)},
        {AbilityID::suddenStrike, UpgradeID::none, typeid(SuddenStrikeAbility)},
        {AbilityID::herbivore, UpgradeID::none, typeid(HerbivoreAbility)},
        {AbilityID::frenzy, UpgradeID::none, typeid(FrenzyAbility)},
        {AbilityID::leap, UpgradeID::none, typeid(LeapAbility)},
        {AbilityID::crittersLeap, UpgradeID::none, typeid(LeapAbility)},
        {AbilityID::leap, UpgradeID::leapStomp, typeid(LeapStompAbility)},
        {AbilityID::crittersLeap, UpgradeID::leapStomp, typeid(LeapStompAbility)},
        {AbilityID::leap, UpgradeID::leapDamage, typeid(LeapDamageAbility)},
        {AbilityID::crittersLeap, UpgradeID::leapDamage, typeid(LeapDamageAbility)},
        {AbilityID::leap, UpgradeID::leapFrequent, typeid(LeapFrequentAbility)},
        {AbilityID::crittersLeap, UpgradeID::leapFrequent, typeid(LeapFrequentAbility)},
        {AbilityID::pacify, UpgradeID::none, typeid(PacificationAbility)},
        {AbilityID::biteShield, UpgradeID::none, typeid(BiteShieldAbility)},
    };
    return pairs;
}

// Makes a label such as "lunge/lungeLong" for failure messages. Both lookups are dereferenced
// unchecked, so the two values need an entry in their enum name tables.
std::string Name(AbilityID id, UpgradeID upgrade) {
    return std::string(*base::EnumNamesOf<AbilityID>.NameOf(id)) + "/" +
           std::string(*base::EnumNamesOf<UpgradeID>.NameOf(upgrade));
}

// Puts a default row for one pair into the table, creating the levels above it on demand. Adding
// lunge/none and then lunge/lungeLong leaves one lunge entry with two upgrade rows. The tests that
// use it need the row to exist; they don't look at its numbers.
void AddRow(Info::CommonAbilitiesData& table, AbilityID id, UpgradeID upgrade) {
    // Several pairs share an identifier, so the entry is created for the first of them and reused
    // for the rest.
    if (!table.data.ContainsKey(id)) table.data.Add(id, {});
    auto& upgrades = table.data.At(id).upgrades;
    // A new entry starts without an upgrades container. It has to be emplaced before the Set below
    // can reach through it, and an existing one must be kept or the earlier rows would be lost.
    if (!upgrades) upgrades.emplace();
    upgrades->Set(upgrade, {});
}

// The object's dynamic type, through a reference so that no operand of typeid has side effects.
std::type_index DynamicType(const CreatureAbility& ability) { return std::type_index(typeid(ability)); }

// Members are constructed in declaration order, and that order matters: the engine first, then the
// creature that lives in it, then the manager that is given the creature. Destruction runs the
// other way round, so the manager goes before the engine. Reordering the declarations would break
// both.
class AbilitiesMapperTest : public ::testing::Test {
protected:
    // Has three outcomes, all used below: an object when the pair has a class and a table row,
    // null when it has no class, and base::KeyNotFoundException when it has a class but no row.
    std::unique_ptr<CreatureAbility> Build(AbilityID id, UpgradeID upgrade) {
        return AbilitiesMapper::GetNewPlayerAbility(id, upgrade, creature, manager);
    }

    engine::testing::HeadlessEngine h;
    // A reference member must be bound during construction, before any SetUp could run. The lambda
    // therefore launches the engine as part of the initializer, so that the game object is created
    // in a running engine.
    CreatureController& creature = [this]() -> CreatureController& {
        h.Launch();
        return engine::GameObject::Create("creature").AddComponent<CreatureController>();
    }();
    // The final argument is a callback that answers true each time it is asked.
    CreatureAbilitiesManager manager{creature, 3, {}, 3, [] { return true; }};
};

// Confirms the class, both identifiers and the applicant for each listed pair, and that the
// manager accepts the result into a slot under the same pair.
TEST_F(AbilitiesMapperTest, EveryPairBuildsItsClassUnderTheAskedIdentifiers) {
    Info::CommonAbilitiesData table;
    // Each listed pair gets a row before anything is built; a pair left out would throw in Build
    // instead of reaching the checks.
    for (const Pair& pair : Expected()) AddRow(table, pair.id, pair.upgrade);
    Info::SetAbilitiesData(std::move(table));
    for (const Pair& pair : Expected()) {
        // Build returns a unique_ptr, converted here to a shared_ptr because the object is also
        // handed to AssignSlot below while the test still holds it.
        const std::shared_ptr<CreatureAbility> ability = Build(pair.id, pair.upgrade);
        // A fatal assertion, since the lines below dereference the pointer.
        ASSERT_NE(ability, nullptr) << Name(pair.id, pair.upgrade);
        EXPECT_EQ(DynamicType(*ability), pair.type) << Name(pair.id, pair.upgrade);
        // The class alone can't tell these apart: lunge and crittersLunge both build LungeAbility,
        // so the object must report the identifier it was asked for.
        EXPECT_EQ(ability->AbilityID(), pair.id);
        EXPECT_EQ(ability->UpgradeID(), pair.upgrade);
        EXPECT_EQ(&ability->Applicant(), &creature);
        EXPECT_TRUE(manager.AssignSlot(0, pair.id, pair.upgrade, ability));
        // Slot 0 serves each pair in turn, so it is emptied before the next one is assigned.
        manager.UnassignSlot(0);
    }
}

// Covers the null result from two sides: identifiers that have no class under any tried upgrade,
// and identifiers with classes when combined with an upgrade that isn't theirs.
TEST_F(AbilitiesMapperTest, PairsWithoutAClassGiveNone) {
    Info::CommonAbilitiesData table;
    for (const Pair& pair : Expected()) AddRow(table, pair.id, pair.upgrade);
    Info::SetAbilitiesData(std::move(table));
    std::vector<UpgradeID> upgrades;
    for (const auto& entry : base::EnumNamesOf<UpgradeID>.names) upgrades.push_back(entry.value);
    // A raw number joins the named upgrades, so the mapper is also tried with a value cast
    // straight into the enum.
    upgrades.push_back(static_cast<UpgradeID>(99));
    for (const AbilityID id : {AbilityID::empty, AbilityID::harden, AbilityID::dropTail, static_cast<AbilityID>(7),
                               static_cast<AbilityID>(38), static_cast<AbilityID>(255)}) {
        // These identifiers have no rows in the table, yet the answer is null and not an
        // exception. The mapper must therefore reject the pair before it reads the table.
        for (const UpgradeID upgrade : upgrades) EXPECT_EQ(Build(id, upgrade), nullptr) << static_cast<int>(id);
    }
    // A listed identifier builds only its own rows' upgrades.
    for (const auto& entry : base::EnumNamesOf<AbilityID>.names) {
        // reversedAgility doesn't follow the listed pairs: it accepts whatever upgrade the table
        // holds and throws when the row is missing, as it would be here. It has its own test
        // below.
        if (entry.value == AbilityID::reversedAgility) continue;
        for (const UpgradeID upgrade : upgrades) {
            // A linear search of the reference list. For sprint with sprintFast it ends true and
            // an object is required; for sprint with spitDouble it ends false and null is
            // required.
            bool listed = false;
            for (const Pair& pair : Expected()) listed = listed || (pair.id == entry.value && pair.upgrade == upgrade);
            EXPECT_EQ(Build(entry.value, upgrade) != nullptr, listed) << Name(entry.value, upgrade);
        }
    }
}

TEST_F(AbilitiesMapperTest, ReversedAgilityTakesAnyUpgradeTheTableHolds) {
    Info::CommonAbilitiesData table;
    // The only row in the table pairs reversedAgility with an upgrade that belongs to the lunge,
    // which makes clear that the upgrade plays no part in choosing the class.
    AddRow(table, AbilityID::reversedAgility, UpgradeID::lungeFrequent);
    Info::SetAbilitiesData(std::move(table));
    const auto ability = Build(AbilityID::reversedAgility, UpgradeID::lungeFrequent);
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(DynamicType(*ability), std::type_index(typeid(ReversedAgilityAbility)));
    EXPECT_EQ(ability->UpgradeID(), UpgradeID::lungeFrequent);
    // The class is chosen whatever the upgrade is, so the failure comes from the table lookup:
    // spitDouble has no row.
    EXPECT_THROW(Build(AbilityID::reversedAgility, UpgradeID::spitDouble), base::KeyNotFoundException);
    // The same missing table data gives two different results for agility. With lungeFrequent
    // there is no class, so null comes back before any lookup; with none there is a class, so the
    // lookup runs and throws.
    EXPECT_EQ(Build(AbilityID::agility, UpgradeID::lungeFrequent), nullptr);
    EXPECT_THROW(Build(AbilityID::agility, UpgradeID::none), base::KeyNotFoundException);
}

TEST_F(AbilitiesMapperTest, EveryPairOfTheShippedAbilitiesTextBuilds) {
    // Binary mode keeps the bytes as stored, with no line-ending translation on platforms that do
    // it.
    std::ifstream in(engine::testing::SourceDir() / "assets" / "Common Configs" / "abilities.json", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Info::SetAbilitiesData(engine::json::JsonConvert::DeserializeObject<Info::CommonAbilitiesData>(text));
    int built = 0;
    for (const auto& [id, ability] : Info::AbilitiesData().data) {
        // The container is optional and is dereferenced in the loop below, so an entry without it
        // stops the test here.
        ASSERT_TRUE(ability.upgrades) << static_cast<int>(id);
        for (const auto& [upgrade, row] : *ability.upgrades) {
            const auto made = Build(id, upgrade);
            ASSERT_NE(made, nullptr) << Name(id, upgrade);
            EXPECT_EQ(made->AbilityID(), id);
            EXPECT_EQ(made->UpgradeID(), upgrade);
            // Ties the object to its own row: the active time and the charge count must come from
            // the table and not from class defaults.
            EXPECT_EQ(made->ActiveTimeMs(), row.activeTimeMs);
            EXPECT_EQ(made->FullChargesAmount(), row.charges);
            // The reference list has 70 pairs while 74 rows are built, so at least four rows match
            // nothing here and are covered by the checks above alone.
            for (const Pair& pair : Expected()) {
                if (pair.id == id && pair.upgrade == upgrade) {
                    EXPECT_EQ(DynamicType(*made), pair.type) << Name(id, upgrade);
                }
            }
            ++built;
        }
    }
    // The fixed total guards against an empty or shortened table, with which the loops would pass
    // without checking much. Adding or removing a row in the asset means changing this number.
    EXPECT_EQ(built, 74);
}

}  // namespace
