/*
 * Answers from the preference store while the cached country is fresh, else sends a request and
 * stores what the reply brings. The outcome reaches Complete or Failed either inside
 * RequestForLocation (cache, no service, busy) or later through OnReply, so both callbacks must be
 * set before the request.
 */
#include "framework/location/LocationInternal.h"

#include "base/DateTime.h"
#include "framework/ambit/DateTimeUtil.h"
#include "framework/ambit/Log.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/files/UserDefaults.h"
#include "framework/networking/JsonServiceReply.h"

#include <optional>

namespace Quellix::Location {
namespace {

// The refresh date as seconds since 1970 (a text with a zone is taken in
// that zone); none when it is no date or past the 32-bit stamp.
std::optional<std::int32_t> RefreshStamp(const engine::json::Node& value) {
    if (!value.is_string()) return std::nullopt;
    base::DateTime date;
    // A text with a zone is moved to UTC: 02:00 at +02:00 is read as 00:00.
    if (!base::DateTime::TryParse(value.get_ref<const std::string&>(), date, base::DateTimeStyles::AdjustToUniversal)) {
        return std::nullopt;
    }
    try {
        return Ambit::DateTimeUtil::ParseToTimestamp(date);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::int32_t LocationInternal::ExpirationTimestamp() const {
    return Ambit::UserDefaults::GetInt(ExpirationTimestampKey, 0);
}

void LocationInternal::SetExpirationTimestamp(std::int32_t timestamp) {
    Ambit::UserDefaults::SetInt(ExpirationTimestampKey, timestamp);
    Ambit::UserDefaults::Save();
}

std::string LocationInternal::CachedLocation() const { return Ambit::UserDefaults::GetString(CachedLocationKey, ""); }

void LocationInternal::SetCachedLocation(std::string_view country) {
    Ambit::UserDefaults::SetString(CachedLocationKey, country);
}

bool LocationInternal::ShouldRenewLocation() const {
    // The sum is made in 64 bits because a stamp near 2'147'483'647 plus 2'592'000 would overflow
    // 32. A stamp of 1'000'000 serves until just before 3'592'000; an unset one counts as 0 and is
    // long past, so the first lookup asks the service.
    return Ambit::DateTimeUtil::GetCurrentTimestamp64() >= std::int64_t{ExpirationTimestamp()} + CachedSeconds;
}

void LocationInternal::RequestForLocation() {
    if (!ShouldRenewLocation()) {
        Complete(CachedLocation());
        return;
    }
    if (!Service) {
        Failed(std::string(NoServiceError));
        return;
    }
    Ambit::Log::Verbose("Renewing QxLocation...");
    // Set before Execute, so that a reply arriving inside the call would clear it and not be
    // overwritten.
    _IsRequesting = true;
    Service->SetQueryItem("appName", ApplicationInfo::AppName());
    // A pending request does not keep the client alive; a reply that comes after its end is
    // dropped. The client must be owned by a shared_ptr, else this pointer is empty and the reply
    // is lost.
    const std::weak_ptr<LocationInternal> weak = weak_from_this();
    const std::int32_t id = Service->Execute([weak](const ServiceRequestInfo& info) {
        if (const auto self = weak.lock()) self->OnReply(info);
    });
    // The request was not started, so the flag is cleared and the failure reported here.
    if (id == -1) {
        _IsRequesting = false;
        Failed(std::string(Quellix::Service::BusyError));
    }
}

void LocationInternal::OnReply(const ServiceRequestInfo& info) {
    _IsRequesting = false;
    const JsonServiceReply reply = JsonServiceReply::Read(info);
    if (reply.Failure) return Failed(*reply.Failure);
    // The date is optional: without it the stored stamp stays. A bad date ends the lookup before
    // anything is stored.
    if (const auto refresh = reply.Result.find("refreshDate"); refresh != reply.Result.end()) {
        const std::optional<std::int32_t> stamp = RefreshStamp(*refresh);
        if (!stamp) return Failed(std::string(JsonServiceReply::InvalidResponse));
        SetExpirationTimestamp(*stamp);
    }
    const auto code = reply.Result.find("countryCode");
    if (code == reply.Result.end()) return Failed(std::string(NoCountryCode));
    if (!code->is_string()) return Failed(std::string(JsonServiceReply::InvalidResponse));
    // Refers into the local reply, which lives until Complete has returned.
    const std::string& country = code->get_ref<const std::string&>();
    Ambit::Log::Verbose("Country Code: {0}", country);
    SetCachedLocation(country);
    Complete(country);
}

}  // namespace Quellix::Location
