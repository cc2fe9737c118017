// The simulation's configuration records and modifier sets from JSON text.
// The first byte picks the record, the rest is its text. Reading may only
// fail with the JSON package's error; what it reads must write a text that
// reads back to the same text, and every number in a set must be a finite
// float.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Exceptions.h"
#include "engine/json/JsonConvert.h"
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
#include "game/sim/stats/CreatureModifierSet.h"

namespace {

using namespace Vornak::Game::Abilities::Config;
using engine::json::JsonConvert;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Aborts on NaN or an infinity in any of a modifier's three numbers; an empty set passes. A text
// number such as 1e39 is a valid double but lies beyond the float range (about 3.4e38), so
// narrowing it could give an infinity.
void CheckFinite(const Vornak::Game::SinglePlayer::CreatureModifierSet& set) {
    for (const auto& [stat, modifier] : set) {
        Check(std::isfinite(modifier.add) && std::isfinite(modifier.mulBuff) && std::isfinite(modifier.mulDebuff));
    }
}

// Compares two written texts, not the input with its copy: spacing or unknown members in the input
// may be lost on the first read, but from then on the text has to stay the same. This also spares
// the records an equality operator.
template <class T>
void RoundTrip(std::string_view text) {
    T record;
    try {
        // Only this first read may be refused. Another exception type, or any exception from the
        // second read below, leaves the function uncaught and ends the run as a failure.
        record = JsonConvert::DeserializeObject<T>(text);
    } catch (const base::JsonException&) {
        return;
    }
    if constexpr (std::is_same_v<T, Vornak::Game::SinglePlayer::CreatureModifierSet>) CheckFinite(record);
    // The branch must be if constexpr: the member exists in ProjectilesData, and a plain if would
    // have to compile for every other record too.
    if constexpr (std::is_same_v<T, Vornak::Game::Config::ProjectilesData>)
        CheckFinite(record.spitPuddleEffectModifier);
    const std::string written = JsonConvert::SerializeObject(record);
    const std::string again = JsonConvert::SerializeObject(JsonConvert::DeserializeObject<T>(written));
    Check(again == written);
}

using Reader = void (*)(std::string_view);
// The position in this table is what an input's first byte selects, so adding, removing or moving
// an entry makes stored inputs reach other records.
constexpr Reader kReaders[] = {
    &RoundTrip<Vornak::Game::SinglePlayer::CreatureModifierSet>,
    &RoundTrip<Vornak::Game::Config::ProjectilesData>,
    &RoundTrip<AgilityAbilityData>,
    &RoundTrip<BiteShieldAbilityData>,
    &RoundTrip<BurrowAbilityData>,
    &RoundTrip<ChargeAbilityData>,
    &RoundTrip<FlyAbilityData>,
    &RoundTrip<FrenzyAbilityData>,
    &RoundTrip<HerbivoreAbilityData>,
    &RoundTrip<LeapAbilityData>,
    &RoundTrip<LungeAbilityData>,
    &RoundTrip<PacifyAbilityData>,
    &RoundTrip<PoisonAbilityData>,
    &RoundTrip<RoarAbilityData>,
    &RoundTrip<SaberToothedAbilityData>,
    &RoundTrip<SpitAbilityData>,
    &RoundTrip<SprintAbilityData>,
    &RoundTrip<StalkAbilityData>,
    &RoundTrip<StompAbilityData>,
    &RoundTrip<SuddenStrikeAbilityData>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The selector byte is read next, so an empty input has to stop here. A single byte is enough
    // to go on and hands the reader an empty text.
    if (size == 0) return 0;
    // The remainder keeps any byte inside the table. With its 20 entries, a first byte of 65 gives
    // index 5, the ChargeAbilityData reader, and the text starts at the second byte.
    kReaders[data[0] % std::size(kReaders)](std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
