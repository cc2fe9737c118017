/*
 * Decides whether an ad provider may be used on this device. ShouldInclude runs the cheap checks
 * first, so the location is asked for only once the enabled flag and the system version have
 * passed. The static overloads hold the actual rules and take their inputs as arguments, while the
 * shorter forms fetch the device's values and delegate.
 */
#include "framework/ads/QuvadsProviderConfig.h"

#include "base/NumberParse.h"
#include "engine/log/Debug.h"
#include "framework/ambit/TextSplit.h"
#include "framework/device/SystemInfoUtility.h"
#include "framework/location/LocationFeature.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace Quellix::Quvads {

bool QuvadsProviderConfig::ShouldInclude() const {
    if (!IsEnabled) return false;
    if (!IsSystemVersionCompatible(std::to_string(LowestSupportedSystemVersion))) return false;
    std::optional<std::vector<std::string>> countries;
    // No text leaves the optional unset, which admits every location; a present text always yields
    // a list, and that list must then admit the location itself.
    if (Countries) {
        countries.emplace();
        for (const std::string_view entry : Ambit::SplitText(*Countries, ",")) countries->emplace_back(entry);
    }
    return isAvailableInCountries(countries);
}

bool QuvadsProviderConfig::IsSystemVersionCompatible(std::string_view requiredVersionString) {
    std::string systemVersion;
    try {
        systemVersion = SystemInfoUtility::SystemVersion();
    } catch (const std::exception& error) {
        // An unreadable version is no integer: incompatible, and the reason logged.
        engine::Debug::LogWarning(std::string("System version unavailable: ") + error.what());
    }
    return IsSystemVersionCompatible(systemVersion, requiredVersionString);
}

bool QuvadsProviderConfig::IsSystemVersionCompatible(std::string_view systemVersion,
                                                     std::string_view requiredVersionString) {
    std::int32_t system = 0;
    std::int32_t required = 0;
    return base::TryParseNumber(systemVersion, system) && base::TryParseNumber(requiredVersionString, required) &&
           system >= required;
}

bool QuvadsProviderConfig::isAvailableInCountries(const std::optional<std::vector<std::string>>& countries) const {
    return IsAvailableInCountries(countries, Location::LocationFeature::CurrentLocation());
}

bool QuvadsProviderConfig::IsAvailableInCountries(const std::optional<std::vector<std::string>>& countries,
                                                  std::string location) {
    if (!countries) return true;
    std::vector<std::string> entries = *countries;
    // Only an entry that is exactly "all" counts, and it sets the answer for locations no other
    // entry mentions.
    const auto all = std::find(entries.begin(), entries.end(), "all");
    const bool result = all != entries.end();
    // Removed before the scan because entries match by substring: with "all,-al" and location
    // "AL", a remaining "all" would contain "al" and admit it before "-al" is reached.
    if (result) entries.erase(all);
    for (char& c : location) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The first entry containing the location decides, and a '-' in it means refusal: "all,-cn"
    // refuses "CN" but admits "US", which matches nothing and falls back to the "all" result.
    for (const std::string& entry : entries) {
        // Compared as written: entries are expected in lower case.
        if (entry.find(location) != std::string::npos) return entry.find('-') == std::string::npos;
    }
    return result;
}

}  // namespace Quellix::Quvads
