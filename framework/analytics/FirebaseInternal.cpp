/*
 * Carries events, user id and dimensions to the analytics SDK, or to the verbose log in the base
 * class. Init starts the readiness check, and its outcome comes back through OnInitialized or
 * OnInitializationFailed, which the owner must set beforehand. In the device class one enabled
 * flag gates what is sent, and OptOut clears it.
 */
#include "framework/analytics/FirebaseInternal.h"

#include "framework/ambit/Log.h"
#include "framework/threading/GlobalDispatcher.h"
#include "platform/analytics/MobileAnalyticsSdk.h"

#include <utility>
#include <vector>

namespace Quellix::Analytics {
namespace {

constexpr std::string_view kTag = "Firebase";

}  // namespace

void FirebaseInternal::Init() {
    Log::Verbose(kTag, "FirebaseInternal.Init");
    // Reports ready at once, inside the caller's Init call; the failure callback is not used here.
    OnInitialized();
}
void FirebaseInternal::LogEvent(const FirebaseEventMap& eventMap) {
    Log::Verbose(kTag, "FirebaseInternal.LogEvent " + eventMap.Name);
}
void FirebaseInternal::OptOut() { Log::Verbose(kTag, "FirebaseInternal.OptOut"); }
void FirebaseInternal::setUserId(const std::string& userId) {
    Log::Verbose(kTag, "FirebaseInternal.setUserId " + userId);
}
void FirebaseInternal::SetCustomDimension(const std::string& dimension, const std::string& value) {
    Log::Verbose(kTag, "FirebaseInternal.SetCustomDimension " + dimension + "=" + value);
}

void MobileFirebaseInternal::Init() {
    // The answer may come after this object is gone, so the callbacks carry a weak pointer and the
    // status by value, never this.
    const std::weak_ptr<MobileFirebaseInternal*> alive = alive_;
    sdk_.CheckAndFixDependencies([alive](const std::string& status) {
        // The SDK's worker thread: nothing of the network's is touched here.
        GlobalDispatcher::InvokeAsync([alive, status] {
            // Locked on the dispatcher's side, right before use, so an object destroyed while the
            // answer was queued is noticed.
            const auto self = alive.lock();
            if (!self) return;
            MobileFirebaseInternal& internal = **self;
            if (status == AvailableStatus) {
                // Passes on the current flag instead of plain true, so an OptOut made during the
                // check still holds. It comes before OnInitialized, whose handler sends the user
                // id and the waiting dimensions.
                internal.sdk_.SetAnalyticsCollectionEnabled(internal._IsEnabled);
                internal.OnInitialized();
            } else {
                Log::Error(kTag, "Could not resolve all Firebase dependencies: " + status);
                internal.OnInitializationFailed(status);
            }
        });
    });
}

void MobileFirebaseInternal::LogEvent(const FirebaseEventMap& eventMap) {
    if (!_IsEnabled) return;
    std::vector<std::pair<std::string, std::string>> parameters;
    for (const auto& [name, value] : eventMap.Attributes) {
        // An attribute without a name is skipped and the event is sent with the rest.
        if (!name.empty()) parameters.emplace_back(name, value);
    }
    sdk_.LogEvent(eventMap.Name, parameters);
}

// Stops collection in the SDK and also blocks later calls from here. Events, user ids and
// dimensions that follow are dropped, not cached.
void MobileFirebaseInternal::OptOut() {
    sdk_.SetAnalyticsCollectionEnabled(false);
    _IsEnabled = false;
}

void MobileFirebaseInternal::setUserId(const std::string& userId) {
    if (_IsEnabled) sdk_.SetUserId(userId);
}

void MobileFirebaseInternal::SetCustomDimension(const std::string& dimension, const std::string& value) {
    if (_IsEnabled) sdk_.SetUserProperty(dimension, value);
}

}  // namespace Quellix::Analytics
