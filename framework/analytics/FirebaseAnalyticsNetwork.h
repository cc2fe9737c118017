#pragma once
// The mobile analytics network, with the same service's crash reporter and
// push messaging. Until the SDK reports ready, events and dimensions wait
// in caches; the first event after readiness goes out first, then the
// cached ones in order; readiness itself replays the dimensions. After a
// failed readiness check nothing is sent for the run, and nothing is kept.
// Push messaging starts at the later of readiness and the first request to
// start it, once. Main thread (the SDK's worker-thread answers reach it
// through GlobalDispatcher).

#include "base/Dictionary.h"
#include "base/FieldTable.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "framework/analytics/AnalyticsNetwork.h"
#include "framework/analytics/CrashlyticsInternal.h"
#include "framework/analytics/FirebaseCloudMessagingInternal.h"
#include "framework/analytics/FirebaseInternal.h"
#include "framework/analytics/FirebaseNotificationHandler.h"
#include "framework/device/UserConsentManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quellix::Analytics {

class FirebaseAnalyticsNetwork : public AnalyticsNetwork, public UserConsent::IUserConsent {
public:
    engine::Ref<FirebaseNotificationHandler> _FirebaseNotificationHandler;

    void BindSdks(const AnalyticsSdks& sdks) override { sdk_ = sdks.mobileAnalytics; }
    void Init() override;
    void LogEventImpl(AnalyticsEvent& event, double customerValueIncrease) override;
    void SetCustomDimension(const std::string& dimensionName, std::int32_t dimensionID,
                            const std::string& value) override;
    void UpdateUserDidProvideConsent(bool didProvideConsent);

    static void InitializeCloudMessaging();
    // The event's text form to the crash reporter's log (nothing calls it).
    static void LogEvent(const AnalyticsEvent& event);
    static bool IsInitialized() { return _IsInitialized; }

    // What waits for readiness (none once flushed, or after a failed readiness check).
    const std::optional<std::vector<FirebaseEventMap>>& CachedEvents() const { return _CachedEvents; }
    const std::optional<base::Dictionary<std::string, std::string>>& CachedDimensions() const {
        return _CachedDimensions;
    }

protected:
    // The shared access objects go with the network that made them (before the SDK they use).
    void OnDestroy() override;

private:
    void OnAnalyticsInitialized();
    void OnAnalyticsInitializationFailed();

    platform::MobileAnalyticsSdk* sdk_ = nullptr;
    std::unique_ptr<FirebaseInternal> _Internal;
    std::optional<std::vector<FirebaseEventMap>> _CachedEvents = std::vector<FirebaseEventMap>();
    std::optional<base::Dictionary<std::string, std::string>> _CachedDimensions =
        base::Dictionary<std::string, std::string>();

    static inline std::unique_ptr<CrashlyticsInternal> _Crashlytics;
    static inline std::unique_ptr<FirebaseCloudMessagingInternal> _CloudMessaging;
    static inline bool _IsInitialized = false;
    static inline bool _ShouldInitializeFCMAfterAnalytics = false;
};
VORNAK_FIELDS_DERIVED(FirebaseAnalyticsNetwork, AnalyticsNetwork, _FirebaseNotificationHandler)

}  // namespace Quellix::Analytics
