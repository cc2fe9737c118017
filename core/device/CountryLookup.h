#pragma once
// Asks the platform server for the country of the device's public address,
// keeps the answer with its time in the preferences and makes it the
// device's country (DeviceSpy::LittleBirdie announces a change). One lookup
// runs at a time; every caller of it shares one promise, which must be
// stepped (AwaitRoutine) before the next lookup can start.
//
// The promise of a lookup holds the reply body; callers read the country
// from DeviceSpy::CountryISOString. A reply without a usable code of 2 to 5
// characters fails the promise unreported; so do network and HTTP errors
// and a body that holds "\"error\"". A request that cannot be sent fails at
// once and is reported when the promise is stepped. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/DateTime.h"
#include "core/promises/WebRequests.h"
#include "core/time/TimeInterval.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebService.h"

namespace Quellix::Ostrel {

struct CountryLookupSettings {
    // Scheme and host of the platform server; the configuration names the real one.
    std::string platformServer = "https://platform.quellix.invalid";
    // 32 lower-case hexadecimal digits the server checks. Not a secret: it
    // tells the game's requests from stray ones, and every copy of the
    // game sends the same value.
    std::string hash = "00000000000000000000000000000000";
};

class CountryLookup {
public:
    using TextPromise = std::shared_ptr<Promise<std::string>>;

    static constexpr std::string_view CACHED_PREF = "DeviceSpy.GeoIP.Cached";
    static constexpr std::string_view FETCHED_AT_PREF = "DeviceSpy.GeoIP.FetchedAt";
    static constexpr std::string_view PATH = "/quellixPlatform2/getCountryWithIP.php";

    using Settings = CountryLookupSettings;

    explicit CountryLookup(engine::WebService& web, Settings settings = {});

    // The cached code while younger than staleAfter (a time in the future,
    // from a clock set back, counts as stale); else Fetch.
    TextPromise FetchIfStale(const TimeInterval& staleAfter, int32_t timeoutSeconds);
    // Starts a lookup, or gives the one in flight (until its promise is stepped).
    TextPromise Fetch(int32_t timeoutSeconds);
    // Sent and not finished.
    bool IsFetching() const { return s_WWW != nullptr && !s_WWW->isDone(); }

    static std::optional<std::string> CachedValue();
    // The UTC time of the last successful lookup; the unset date-time when none.
    base::DateTime LastFetchedAt();
    // Its age, in whole seconds.
    TimeInterval TimeSinceLastFetched();

    const Settings& settings() const { return m_Settings; }

private:
    void OnReply(const std::string& body);

    engine::WebService& m_Web;
    const Settings m_Settings;
    std::shared_ptr<engine::WebRequest> s_WWW;
    const TextPromise s_Promise = Promise<std::string>::Make();
    std::optional<base::DateTime> s_LastFetchedAt;
};

}  // namespace Quellix::Ostrel
