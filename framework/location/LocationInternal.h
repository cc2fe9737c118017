#pragma once
// The country lookup's client. The country is cached in the preferences for
// 30 days after the refresh date the server gives; while that holds the
// lookup completes at once from the cache, else it asks the service (the
// request carries the application's name). Failures (transport, HTTP, the
// error line, the JSON reply convention, no "countryCode", a refresh date
// that is not a date, a busy single-run service) reach Failed with a text.
// Main thread.

#include "engine/object/Ref.h"
#include "framework/networking/RequestEventHandler.h"
#include "framework/networking/Service.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Quellix::Location {

class LocationInternal : public std::enable_shared_from_this<LocationInternal> {
public:
    static constexpr std::string_view ExpirationTimestampKey = "expirationTimestamp_qxLocation";
    static constexpr std::string_view CachedLocationKey = "cached_qxlocation";
    static constexpr std::int64_t CachedSeconds = 2'592'000;
    static constexpr std::string_view NoCountryCode = "No Country Code Found";
    static constexpr std::string_view NoServiceError = "The country lookup has no service.";

    explicit LocationInternal(engine::Ref<Quellix::Service> service) : Service(std::move(service)) {}

    engine::Ref<Quellix::Service> Service;
    std::function<void(const std::string& country)> Complete = [](const std::string&) {};
    RequestEventHandler::FailedEventHandler Failed = [](const std::string&) {};

    void RequestForLocation();
    // Seconds since 1970 (UTC); 0 when never set. The write saves the preference store.
    std::int32_t ExpirationTimestamp() const;
    void SetExpirationTimestamp(std::int32_t timestamp);
    // Not saved at once.
    std::string CachedLocation() const;
    void SetCachedLocation(std::string_view country);
    bool ShouldRenewLocation() const;
    bool IsRequesting() const { return _IsRequesting; }

private:
    void OnReply(const ServiceRequestInfo& info);

    bool _IsRequesting = false;
};

}  // namespace Quellix::Location
