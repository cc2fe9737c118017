#pragma once
// The player's skins and soft-currency balance.

#include <cstdint>
#include <string>

#include "base/Dictionary.h"
#include "protocol/config/SkinID.h"
#include "protocol/records/SkinSelectData.h"

namespace Vornak::Common::Input {

struct SkinsSelectData {
    int32_t fuds = 0;
    base::Dictionary<Config::SkinID, SkinSelectData> skinsData;

    // 4 + 1 + 2 per entry.
    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    // Same balance and the same entries in the same order.
    friend bool operator==(const SkinsSelectData& a, const SkinsSelectData& b);
};

}  // namespace Vornak::Common::Input
