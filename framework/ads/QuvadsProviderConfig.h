#pragma once
// One provider's configuration record and its inclusion rule: enabled, the
// device's system version (the Android API level) at least the lowest
// supported one, and the country list admitting the current location.

#include "base/FieldTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quellix::Quvads {

struct QuvadsProviderConfig {
    std::string ClassName;
    bool IsEnabled = false;
    std::string Identifier;
    std::string Name;
    std::int32_t Priority = 0;
    std::int32_t DailyViewLimit = 0;
    double EventValue = 0;
    std::int32_t AvailabilityDelaySecondsInitial = 0;
    std::int32_t NoFillRetryDelaySeconds = 0;
    std::int32_t LowestSupportedSystemVersion = 0;
    std::string ConfigurationValue1;
    std::string ConfigurationValue2;
    bool ShouldConsumeBeforeRequestingAgain = false;
    std::int32_t ShowAdRefillDelaySeconds = 0;
    // Comma-separated entries ("all", "us", "-cn"); none is no list.
    std::optional<std::string> Countries;

    bool ShouldInclude() const;
    // A system version or requirement that is no integer is incompatible.
    static bool IsSystemVersionCompatible(std::string_view requiredVersionString);
    // Against LocationFeature::CurrentLocation; none is no list.
    bool isAvailableInCountries(const std::optional<std::vector<std::string>>& countries) const;
    // The rule itself, against a given location (lower-cased here).
    static bool IsAvailableInCountries(const std::optional<std::vector<std::string>>& countries, std::string location);
    static bool IsSystemVersionCompatible(std::string_view systemVersion, std::string_view requiredVersionString);
};
VORNAK_FIELDS(QuvadsProviderConfig, ClassName, IsEnabled, Identifier, Name, Priority, DailyViewLimit, EventValue,
              AvailabilityDelaySecondsInitial, NoFillRetryDelaySeconds, LowestSupportedSystemVersion,
              ConfigurationValue1, ConfigurationValue2, ShouldConsumeBeforeRequestingAgain, ShowAdRefillDelaySeconds,
              Countries)

}  // namespace Quellix::Quvads
