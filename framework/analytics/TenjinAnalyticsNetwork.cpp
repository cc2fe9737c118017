/*
 * Sends event names to the install-attribution SDK and passes on a refusal of consent. BindSdks
 * has to come before Init for the automatic connection to reach the SDK; without an SDK, the SDK
 * calls are skipped.
 */
#include "framework/analytics/TenjinAnalyticsNetwork.h"

#include "engine/object/GameObject.h"
#include "framework/ambit/Log.h"

namespace Quellix::Analytics {

// The callback reads ApiKey when it is called, so a key set after construction is still the one
// reported. It holds this, so the object must stay at its address while registered.
TenjinAnalyticsNetwork::TenjinAnalyticsNetwork()
    : secret_(SecretTexts::Add([this](std::vector<std::string>& out) { out.push_back(ApiKey); })) {}

void TenjinAnalyticsNetwork::Init() {
    AnalyticsNetwork::Init();
    // A repeated Init keeps the helper it already has. The helper's object is kept across scene
    // loads, as the network goes on asking it.
    if (eventHelperTemplate && !eventHelper) {
        engine::GameObject& instance = engine::Object::Instantiate(*eventHelperTemplate);
        engine::Object::DontDestroyOnLoad(&instance);
        eventHelper = engine::Ref<TenjinEventHelper>(instance.GetComponent<TenjinEventHelper>());
    }
    if (AutoInitialize) InitializeTenjin({});
}

platform::InstallAttributionSdk::Instance* TenjinAnalyticsNetwork::TenjinInstance() const {
    return sdk_ != nullptr ? &sdk_->GetInstance(ApiKey) : nullptr;
}

// Reached from Init with an empty link and from OnDeferredAppLinkFetched with the fetched one, the
// latter even when AutoInitialize is off.
void TenjinAnalyticsNetwork::InitializeTenjin(const std::string& deferredAppLink) {
    if (platform::InstallAttributionSdk::Instance* const instance = TenjinInstance()) {
        instance->Connect(deferredAppLink);
        instance->SubscribeAdImpressions();
    }
    UserConsent::UserConsentManager::AddGDPRCompliatProvider(*this);
    Log::Verbose("Tenjin", "Tenjin Initialized.");
}

bool TenjinAnalyticsNetwork::CanLog(const AnalyticsEvent& event) const {
    if (!AnalyticsNetwork::CanLog(event)) return false;
    return !eventHelper || eventHelper->CanLogEvent(event.Name);
}

void TenjinAnalyticsNetwork::LogEventImpl(AnalyticsEvent& event, double) {
    if (platform::InstallAttributionSdk::Instance* const instance = TenjinInstance()) instance->SendEvent(event.Name);
}

void TenjinAnalyticsNetwork::UpdateUserDidProvideConsent(bool didProvideConsent) {
    // Only a refusal needs a call to the SDK.
    if (didProvideConsent) return;
    Log::Verbose("Tenjin", "Opted Out");
    if (platform::InstallAttributionSdk::Instance* const instance = TenjinInstance()) instance->OptOut();
}

}  // namespace Quellix::Analytics
