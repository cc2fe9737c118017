/*
 * Carries the application's version as text and as a number, which stay "0" and 0 until other
 * values are written.
 */
#pragma once
// The player-settings asset (resource "PlayerSettings").

#include "base/FieldTable.h"
#include "engine/resources/ScriptableObject.h"

#include <cstdint>
#include <string>

namespace Quellix {

class PlayerSettingsData : public engine::ScriptableObject {
public:
    std::string Version = "0";
    std::int32_t VersionCode = 0;
};
VORNAK_FIELDS(PlayerSettingsData, Version, VersionCode)

}  // namespace Quellix
