/*
 * Parses the JSON texts of the shipped tuning through TuningRecord and checks that the
 * simulation's record types accept them. The types have to be registered first, so each test
 * starts with SimulationRecords::Register. Text then reads a file from the assets directory, and
 * ExpectReadable or Shipped hands it to a record's Parse, whose result Value returns. The first
 * test asks just that the texts parse, the second looks at the shape of the arrays and stats
 * inside them, and the third feeds in texts of its own to check values and the error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "game/frame/tuning/TuningRecord.h"
#include "game/sim/SimulationRecords.h"
#include "game/sim/abilities/config/AgilityAbilityData.h"
#include "game/sim/abilities/config/BiteShieldAbilityData.h"
#include "game/sim/abilities/config/BurrowAbilityData.h"
#include "game/sim/abilities/config/ChargeAbilityData.h"
#include "game/sim/abilities/config/FlyAbilityData.h"
#include "game/sim/abilities/config/FrenzyAbilityData.h"
#include "game/sim/abilities/config/HerbivoreAbilityData.h"
#include "game/sim/abilities/config/LeapAbilityData.h"
#include "game/sim/abilities/config/LungeAbilityData.h"
#include "game/sim/abilities/config/PacifyAbilityData.h"
#include "game/sim/abilities/config/PoisonAbilityData.h"
#include "game/sim/abilities/config/RoarAbilityData.h"
#include "game/sim/abilities/config/SaberToothedAbilityData.h"
#include "game/sim/abilities/config/SpitAbilityData.h"
#include "game/sim/abilities/config/SprintAbilityData.h"
#include "game/sim/abilities/config/StalkAbilityData.h"
#include "game/sim/abilities/config/StompAbilityData.h"
#include "game/sim/abilities/config/SuddenStrikeAbilityData.h"
#include "game/sim/config/ProjectilesData.h"
#include "tests/support/SourceTree.h"

namespace {

using namespace Vornak::Game::Abilities::Config;
using Vornak::Game::Config::ProjectilesData;
using Vornak::Game::Config::SimulationRecords;
using Vornak::Global::TuningRecord;

std::string Text(const std::string& relativePath) {
    // Paths are given without '.json' and relative to assets. Binary mode keeps the bytes as they
    // are on disk. A file that does not open is reported here with its path, and the function
    // still returns, with an empty text.
    std::ifstream in(engine::testing::SourceDir() / "assets" / (relativePath + ".json"), std::ios::binary);
    EXPECT_TRUE(in.good()) << relativePath;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each record is readable by the tuning, and its shipped text reads.
template <class R>
void ExpectReadable(const std::string& text) {
    // The assertion leaves just this function, so a record that is not registered does not keep
    // the caller from checking the remaining ones.
    ASSERT_TRUE(TuningRecord<R>::IsRegistered());
    TuningRecord<R> record;
    EXPECT_NO_THROW(record.Parse(Text(text))) << text;
}

TEST(SimulationRecords, EveryRecordOfTheTuningIsReadableAndItsTextReads) {
    SimulationRecords::Register();
    // The second call shows that registering again does no harm; the tests below call it too and
    // may share one process.
    SimulationRecords::Register();
    ExpectReadable<AgilityAbilityData>("Tuning/Abilities/agility");
    ExpectReadable<BiteShieldAbilityData>("Tuning/Abilities/biteShield");
    ExpectReadable<BurrowAbilityData>("Tuning/Abilities/burrow");
    ExpectReadable<ChargeAbilityData>("Tuning/Abilities/charge");
    ExpectReadable<FlyAbilityData>("Tuning/Abilities/fly");
    ExpectReadable<FrenzyAbilityData>("Tuning/Abilities/frenzy");
    ExpectReadable<HerbivoreAbilityData>("Tuning/Abilities/herbivore");
    ExpectReadable<LeapAbilityData>("Tuning/Abilities/leap");
    ExpectReadable<LungeAbilityData>("Tuning/Abilities/lunge");
    ExpectReadable<PacifyAbilityData>("Tuning/Abilities/pacify");
    ExpectReadable<PoisonAbilityData>("Tuning/Abilities/poison");
    ExpectReadable<RoarAbilityData>("Tuning/Abilities/roar");
    ExpectReadable<SaberToothedAbilityData>("Tuning/Abilities/sabertoothed");
    ExpectReadable<SpitAbilityData>("Tuning/Abilities/spit");
    ExpectReadable<SprintAbilityData>("Tuning/Abilities/sprint");
    ExpectReadable<StalkAbilityData>("Tuning/Abilities/stalk");
    ExpectReadable<StompAbilityData>("Tuning/Abilities/stomp");
    ExpectReadable<SuddenStrikeAbilityData>("Tuning/Abilities/suddenStrike");
    ExpectReadable<ProjectilesData>("Tuning/Data/projectiles");
}

template <class R>
R Shipped(const std::string& text) {
    // The record is a local, so the value is handed out as an object of its own. An error from
    // Parse is not caught here and fails the calling test.
    TuningRecord<R> record;
    record.Parse(Text(text));
    return record.Value();
}

// The abilities read both entries of each two-entry array, and interpolate
// from entry 0 to entry 1 into a copy of entry 0, which fails unless entry 1
// holds every stat of entry 0.
template <class T>
void ExpectPair(const std::vector<T>& pair, const char* field) {
    ASSERT_EQ(pair.size(), 2u) << field;
}
void ExpectInterpolable(const std::vector<Vornak::Game::SinglePlayer::CreatureModifierSet>& pair, const char* field) {
    ExpectPair(pair, field);
    // The check runs one way: entry 1 may hold more stats than entry 0, but a stat of entry 0 that
    // entry 1 lacks fails.
    for (const auto stat : pair[0].Keys()) EXPECT_TRUE(pair[1].ContainsKey(stat)) << field;
}

TEST(SimulationRecords, TheShippedAbilityTextsHoldWhatTheAbilitiesIndex) {
    SimulationRecords::Register();
    const auto lunge = Shipped<LungeAbilityData>("Tuning/Abilities/lunge");
    ExpectInterpolable(lunge.statModifiers, "lunge statModifiers");
    ExpectInterpolable(lunge.longStatModifiers, "lunge longStatModifiers");
    ExpectPair(lunge.activeTimes, "lunge activeTimes");
    const auto sprint = Shipped<SprintAbilityData>("Tuning/Abilities/sprint");
    // Just the length is required here, unlike for the fast set below, whose entries must also
    // share their stats.
    ExpectPair(sprint.statModifiers, "sprint statModifiers");
    ExpectInterpolable(sprint.fastStatModifiers, "sprint fastStatModifiers");
    const auto agility = Shipped<AgilityAbilityData>("Tuning/Abilities/agility");
    ExpectInterpolable(agility.activeStatModifiers, "agility activeStatModifiers");
    ExpectPair(agility.activeTimes, "agility activeTimes");
    ExpectPair(Shipped<LeapAbilityData>("Tuning/Abilities/leap").activeTimes, "leap activeTimes");
    ExpectPair(Shipped<BiteShieldAbilityData>("Tuning/Abilities/biteShield").fruitsToRecharge,
               "biteShield fruitsToRecharge");
    // Stalk starts once the opacity has fallen to 0.01: its fading set must take it there.
    const auto stalk = Shipped<StalkAbilityData>("Tuning/Abilities/stalk");
    using Vornak::Game::SinglePlayer::CreatureStats;
    ASSERT_TRUE(stalk.prepareStatModifier.ContainsKey(CreatureStats::targetOpacity));
    EXPECT_EQ(stalk.prepareStatModifier.At(CreatureStats::targetOpacity).mulDebuff, -1.0f);
}

TEST(SimulationRecords, TheTuningReadsTheRecordAndItsErrors) {
    SimulationRecords::Register();
    TuningRecord<RoarAbilityData> roar;
    // Written out here so that the expected values do not depend on the shipped tuning. -0.5 and 6
    // are exact as floats, so they can be compared for equality.
    roar.Parse(R"({"victimsFearModifier": {"maxSpeed": {"mulDebuff": -0.5}}, "radius": 6})");
    const RoarAbilityData data = roar.Value();
    EXPECT_EQ(data.radius, 6.0f);
    EXPECT_EQ(data.victimsFearModifier.At(Vornak::Game::SinglePlayer::CreatureStats::maxSpeed).mulDebuff, -0.5f);
    // Caught by hand because the message is checked too: it names the record type and the stat
    // that is not known. FAIL is reached just when Parse throws nothing.
    try {
        roar.Parse(R"({"victimsFearModifier": {"fear": {}}})");
        FAIL() << "no error";
    } catch (const base::JsonException& e) {
        EXPECT_EQ(e.Message(), "RoarAbilityData: Unknown stat 'fear' in a modifier set.");
    }
    EXPECT_EQ(roar.Value().radius, 6.0f);  // the old record stays
}

}  // namespace
