#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/Exceptions.h"
#include "game/frame/tuning/TuningRecord.h"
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
#include "game/sim/SimulationRecords.h"
#include "tests/support/SourceTree.h"

namespace {

using namespace Vornak::Game::Abilities::Config;
using Vornak::Game::Config::ProjectilesData;
using Vornak::Game::Config::SimulationRecords;
using Vornak::Global::TuningRecord;

std::string Text(const std::string& relativePath) {
    std::ifstream in(engine::testing::SourceDir() / "assets" / (relativePath + ".json"),
                     std::ios::binary);
    EXPECT_TRUE(in.good()) << relativePath;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each record is readable by the tuning, and its shipped text reads.
template <class R>
void ExpectReadable(const std::string& text) {
    ASSERT_TRUE(TuningRecord<R>::IsRegistered());
    TuningRecord<R> record;
    EXPECT_NO_THROW(record.Parse(Text(text))) << text;
}

TEST(SimulationRecords, EveryRecordOfTheTuningIsReadableAndItsTextReads) {
    SimulationRecords::Register();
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

TEST(SimulationRecords, TheTuningReadsTheRecordAndItsErrors) {
    SimulationRecords::Register();
    TuningRecord<RoarAbilityData> roar;
    roar.Parse(R"({"victimsFearModifier": {"maxSpeed": {"mulDebuff": -0.5}}, "radius": 6})");
    const RoarAbilityData data = roar.Value();
    EXPECT_EQ(data.radius, 6.0f);
    EXPECT_EQ(
        data.victimsFearModifier.At(Vornak::Game::SinglePlayer::CreatureStats::maxSpeed).mulDebuff,
        -0.5f);
    try {
        roar.Parse(R"({"victimsFearModifier": {"fear": {}}})");
        FAIL() << "no error";
    } catch (const base::JsonException& e) {
        EXPECT_EQ(e.Message(), "RoarAbilityData: Unknown stat 'fear' in a modifier set.");
    }
    EXPECT_EQ(roar.Value().radius, 6.0f);  // the old record stays
}

}  // namespace
