#pragma once
// The shared skin table ("/skins"). Filled once at start-up from the
// configuration registry and only read afterwards, so it takes no lock.

#include <cstdint>
#include <vector>

#include "base/Dictionary.h"
#include "base/FieldTable.h"
#include "protocol/config/SkinID.h"

namespace Vornak::Common::Config {

class IConfigsManager;

class SkinsInfo {
public:
    struct SkinData {
        // Body colours the skin may take.
        std::vector<SkinColorID> backColors;
        // The skin keeps its own colours; a chosen body colour is not applied.
        bool hasFixedColor = false;
        bool canBeSelectedByPlayer = false;
        int32_t fudsToUnlock = 0;

        friend bool operator==(const SkinData&, const SkinData&) = default;
    };

    struct CommonSkinsData {
        base::Dictionary<SkinID, SkinData> skinsData;
    };

    SkinsInfo() = delete;

    // Before Initialize or SetSkinsData: base::NullReferenceException.
    static const base::Dictionary<SkinID, SkinData>& SkinsData();
    static void SetSkinsData(base::Dictionary<SkinID, SkinData> skinsData);

    static void Initialize(const IConfigsManager& configsManager);
};

VORNAK_FIELDS(SkinsInfo::SkinData, backColors, hasFixedColor, canBeSelectedByPlayer, fudsToUnlock)
VORNAK_FIELDS(SkinsInfo::CommonSkinsData, skinsData)

}  // namespace Vornak::Common::Config
