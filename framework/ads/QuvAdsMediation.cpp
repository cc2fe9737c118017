/*
 * Finds a provider by ad format, skipping empty slots and stopping at the first match; null stands
 * both for "not initialised yet" and for "no such format".
 */
#include "framework/ads/QuvAdsMediation.h"

namespace Quellix::Quvads {

void QuvAdsMediation::OnMediationInitialized() {
    if (!OnQuvAdsMediationInitialized.Empty()) OnQuvAdsMediationInitialized();
}

engine::Ref<AdProvider> QuvAdsMediation::GetProviderWithAdType(AdType adType) const {
    const auto providers = AdProviders();
    if (!providers) return nullptr;
    for (const engine::Ref<AdProvider>& provider : *providers) {
        if (provider && provider->AdType() == adType) return provider;
    }
    return nullptr;
}

}  // namespace Quellix::Quvads
