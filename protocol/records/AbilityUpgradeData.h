#pragma once
// One ability's upgrade state: its level and the genes gathered for it. 5 bytes.

#include <cstdint>
#include <string>

namespace Vornak::Common::Input {

struct AbilityUpgradeData {
    uint8_t level = 0;
    int32_t genes = 0;

    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    friend bool operator==(const AbilityUpgradeData&, const AbilityUpgradeData&) = default;
};

}  // namespace Vornak::Common::Input
