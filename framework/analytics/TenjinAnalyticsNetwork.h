#pragma once
// The install-attribution network: only event names go out, and only those
// its filter helper lets through (every name the base filter allows when no
// helper template is configured). It connects at Init unless told not to,
// subscribing the ads SDK's revenue impressions. The API key is a setting
// and one of the held secrets.

#include "base/FieldTable.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "engine/resources/AssetReference.h"
#include "framework/analytics/AnalyticsNetwork.h"
#include "framework/analytics/TenjinEventHelper.h"
#include "framework/device/UserConsentManager.h"
#include "framework/security/SecretTexts.h"
#include "platform/analytics/InstallAttributionSdk.h"

#include <string>

namespace Quellix::Analytics {

class TenjinAnalyticsNetwork : public AnalyticsNetwork, public UserConsent::IUserConsent {
public:
    TenjinAnalyticsNetwork();

    // 32 upper-case letters and digits: the application's key at the service.
    std::string ApiKey;
    // "Tenjin Event Helper" in the editor.
    engine::Ref<engine::Template> eventHelperTemplate;
    bool AutoInitialize = true;

    void BindSdks(const AnalyticsSdks& sdks) override { sdk_ = sdks.installAttribution; }
    void Init() override;
    void InitializeTenjin(const std::string& deferredAppLink);
    bool CanLog(const AnalyticsEvent& event) const override;
    void LogEventImpl(AnalyticsEvent& event, double customerValueIncrease) override;
    void OnDeferredAppLinkFetched(const std::string& url) override { InitializeTenjin(url); }
    void UpdateUserDidProvideConsent(bool didProvideConsent);

    // The SDK's instance for the key; none without the SDK.
    platform::InstallAttributionSdk::Instance* TenjinInstance() const;
    const engine::Ref<TenjinEventHelper>& EventHelper() const { return eventHelper; }

private:
    platform::InstallAttributionSdk* sdk_ = nullptr;
    engine::Ref<TenjinEventHelper> eventHelper;
    SecretTexts::Registration secret_;
};
VORNAK_FIELDS_DERIVED(TenjinAnalyticsNetwork, AnalyticsNetwork, ApiKey, eventHelperTemplate, AutoInitialize)

}  // namespace Quellix::Analytics
