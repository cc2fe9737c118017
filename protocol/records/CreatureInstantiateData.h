#pragma once
// The creation extras of a creature (players and critters): nickname, the
// abilities it starts with, its full state and its body colour.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/config/SkinID.h"
#include "protocol/ids/AbilityID.h"
#include "protocol/records/NetworkTransformData.h"

namespace Vornak::Common::Input {

struct CreatureInstantiateData {
    std::string nickname;
    std::vector<AbilityID> chosenAbilities;
    // Used as sent, without merging: the sender flags every field to apply.
    NetworkTransformData transform;
    Config::SkinColorID skinBackColor = Config::SkinColorID::white;  // none (255) for no colour

    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    friend bool operator==(const CreatureInstantiateData&, const CreatureInstantiateData&) = default;
};

}  // namespace Vornak::Common::Input
