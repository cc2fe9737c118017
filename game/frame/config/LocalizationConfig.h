#pragma once
// The game's language choice and its placeholder text table.

#include "base/FieldTable.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace Vornak::Config {

class LocalizationConfig {
public:
    enum class Language : std::int16_t { english = 0, russian = 1 };
    enum class LocalizationTextIDs : std::int32_t { none = -1 };

    // One text per language, by text identifier.
    static const std::map<LocalizationTextIDs, std::array<std::string, 2>>& localizationData() {
        static const std::map<LocalizationTextIDs, std::array<std::string, 2>> data{
            {LocalizationTextIDs::none, {"Put smth here", "Put smth here"}}};
        return data;
    }
};
VORNAK_ENUM_NAMES(LocalizationConfig::Language, english, russian)
VORNAK_ENUM_NAMES(LocalizationConfig::LocalizationTextIDs, none)

}  // namespace Vornak::Config
