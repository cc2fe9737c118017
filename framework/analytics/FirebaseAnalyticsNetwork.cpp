/*
 * Converts events to text attributes and sends them through the access objects that Init creates,
 * real ones with an SDK and logging ones without. The crash reporter, the messaging object and the
 * readiness flag are static, shared by all instances, while the main access object and the caches
 * belong to one network. Readiness arrives by callback and decides whether calls are sent or
 * cached.
 */
#include "framework/analytics/FirebaseAnalyticsNetwork.h"

#include "engine/log/Debug.h"
#include "engine/system/SystemService.h"
#include "framework/ambit/Log.h"
#include "framework/app/ApplicationInfo.h"

namespace Quellix::Analytics {
namespace {

constexpr std::string_view kTag = "Firebase";

}  // namespace

void FirebaseAnalyticsNetwork::Init() {
    Log::Verbose(kTag, "Init");
    AnalyticsNetwork::Init();
    // The state is reset before the access objects start, because the logging one reports ready
    // inside its Init; a later reset would undo that. The emplace calls also bring back caches
    // that a flush or a failure had removed.
    _IsInitialized = false;
    _ShouldInitializeFCMAfterAnalytics = false;
    _CachedEvents.emplace();
    _CachedDimensions.emplace();
    if (sdk_ != nullptr) {
        _Internal = std::make_unique<MobileFirebaseInternal>(*sdk_);
        _Crashlytics = std::make_unique<MobileCrashlyticsInternal>(*sdk_);
        _CloudMessaging = std::make_unique<MobileFirebaseCloudMessagingInternal>(*sdk_);
    } else {
        _Internal = std::make_unique<FirebaseInternal>();
        _Crashlytics = std::make_unique<CrashlyticsInternal>();
        _CloudMessaging = std::make_unique<FirebaseCloudMessagingInternal>();
    }
    // The handler goes in before messaging can start. Its answer here decides whether readiness
    // starts messaging without a call to InitializeCloudMessaging.
    _CloudMessaging->NotificationHandler = _FirebaseNotificationHandler;
    if (_CloudMessaging->NotificationHandler) {
        _ShouldInitializeFCMAfterAnalytics = _CloudMessaging->NotificationHandler->CanHandleCloudMessaging();
    }
    // Both callbacks must be set before _Internal->Init, since FirebaseInternal::Init calls
    // OnInitialized before it returns.
    _Internal->OnInitialized = [this] { OnAnalyticsInitialized(); };
    _Internal->OnInitializationFailed = [this](const std::string&) { OnAnalyticsInitializationFailed(); };
    _Internal->Init();
    UserConsent::UserConsentManager::AddGDPRCompliatProvider(*this);
}

void FirebaseAnalyticsNetwork::OnDestroy() {
    // A network that was never initialised has no _Internal and must not clear the static objects,
    // which may belong to another instance.
    if (!_Internal) return;
    _Internal.reset();
    _Crashlytics.reset();
    _CloudMessaging.reset();
    _IsInitialized = false;
    _ShouldInitializeFCMAfterAnalytics = false;
}

void FirebaseAnalyticsNetwork::OnAnalyticsInitialized() {
    _IsInitialized = true;
    if (_Crashlytics) _Crashlytics->IsInitialized = true;
    if (_ShouldInitializeFCMAfterAnalytics && _CloudMessaging) {
        // Clearing the flag uses up the request, so one request leads to one start.
        _ShouldInitializeFCMAfterAnalytics = false;
        _CloudMessaging->OnFirebaseInitialized();
    }
    _Internal->setUserId(ApplicationInfo::Udid());
    if (_Crashlytics) {
        _Crashlytics->SetUserId(ApplicationInfo::Udid());
        _Crashlytics->SetCustomKey("UDID", engine::SystemInfo::deviceUniqueIdentifier());
        _Crashlytics->SetCustomKey("Debug", engine::Debug::isDebugBuild() ? "YES" : "NO");
    }
    // Dimensions are replayed now, but cached events stay where they are until LogEventImpl sends
    // the next event.
    if (_CachedDimensions) {
        for (const auto& [dimension, value] : *_CachedDimensions) _Internal->SetCustomDimension(dimension, value);
        _CachedDimensions.reset();
    }
}

void FirebaseAnalyticsNetwork::OnAnalyticsInitializationFailed() {
    // Nothing will be sent for the run: keeping more would only grow.
    _CachedEvents.reset();
    _CachedDimensions.reset();
}

void FirebaseAnalyticsNetwork::LogEventImpl(AnalyticsEvent& event, double) {
    FirebaseEventMap eventMap{event.Name, {}};
    if (event.EventData) {
        for (const auto& [key, value] : *event.EventData) {
            // Only this attribute is left out; the event still goes out with the others. Level 3
            // and a null Boss give the single attribute Level="3".
            if (key.empty() || value.IsNull()) {
                engine::Debug::Log("Failed log event. name=" + event.Name + "; category=" + event.Category);
                continue;
            }
            eventMap.Attributes.Set(key, value.ToText());
        }
    }
    if (!_IsInitialized) {
        // After a failed readiness check there is no cache, so the event is dropped.
        if (_CachedEvents) _CachedEvents->push_back(std::move(eventMap));
        return;
    }
    _Internal->LogEvent(eventMap);
    // With A and B cached, the first event C after readiness gives C, A, B. The reset makes this
    // happen once.
    if (_CachedEvents) {
        for (const FirebaseEventMap& cached : *_CachedEvents) _Internal->LogEvent(cached);
        _CachedEvents.reset();
    }
}

void FirebaseAnalyticsNetwork::SetCustomDimension(const std::string& dimensionName, std::int32_t,
                                                  const std::string& value) {
    if (_IsInitialized) {
        _Internal->SetCustomDimension(dimensionName, value);
    } else if (_CachedDimensions) {
        _CachedDimensions->Set(dimensionName, value);
    }
}

void FirebaseAnalyticsNetwork::UpdateUserDidProvideConsent(bool didProvideConsent) {
    // Only a refusal acts; given consent changes nothing here.
    if (didProvideConsent) return;
    Log::Verbose(kTag, "Opted Out");
    if (_Internal) _Internal->OptOut();
    if (_Crashlytics) _Crashlytics->OptOut();
}

// Works without an instance, through the static state. Before readiness it only leaves a request
// for OnAnalyticsInitialized; before Init there is no messaging object and the call does nothing.
void FirebaseAnalyticsNetwork::InitializeCloudMessaging() {
    if (!_CloudMessaging) return;
    if (_IsInitialized) {
        _CloudMessaging->OnFirebaseInitialized();
    } else {
        _ShouldInitializeFCMAfterAnalytics = true;
    }
}

void FirebaseAnalyticsNetwork::LogEvent(const AnalyticsEvent& event) {
    // Needs no readiness test, because the device crash reporter caches early messages itself.
    if (_Crashlytics) _Crashlytics->LogEvent(event.ToString());
}

}  // namespace Quellix::Analytics
