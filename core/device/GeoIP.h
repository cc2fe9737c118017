#pragma once
// The process's country lookup (see CountryLookup), for analytics:
//
//   auto promise = DeviceSpy::GeoIP::FetchIfStale(TimeInterval::OfHours(24), 30);
//   promise->AwaitRoutine(key);
//
// The program installs its lookup (with the configured server) at load;
// until then the first use makes one over the running engine's web service
// with the default settings.

#include <memory>
#include <optional>
#include <string>

#include "core/device/CountryLookup.h"
#include "core/device/DeviceSpy.h"

namespace Quellix::Ostrel {

class DeviceSpy::GeoIP {
public:
    using TextPromise = CountryLookup::TextPromise;

    // Replaces the process's lookup; gives back the previous one. Installing none drops it.
    static std::unique_ptr<CountryLookup> Install(std::unique_ptr<CountryLookup> lookup);
    static CountryLookup& Lookup();

    static TextPromise FetchIfStale(const TimeInterval& staleAfter, int32_t timeoutSeconds) {
        return Lookup().FetchIfStale(staleAfter, timeoutSeconds);
    }
    static TextPromise Fetch(int32_t timeoutSeconds) { return Lookup().Fetch(timeoutSeconds); }
    static bool IsFetching() { return Lookup().IsFetching(); }
    static std::optional<std::string> CachedValue() { return CountryLookup::CachedValue(); }
    static base::DateTime LastFetchedAt() { return Lookup().LastFetchedAt(); }
    static TimeInterval TimeSinceLastFetched() { return Lookup().TimeSinceLastFetched(); }
};

}  // namespace Quellix::Ostrel
