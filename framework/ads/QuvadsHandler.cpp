/*
 * Keeps a format's providers in two lists: registration order for pause, resume and frame updates,
 * and a sorted copy for picking one to show. SortAdProviders alone rebuilds the copy, so a
 * provider registered since the last sort takes no part in availability checks or shows. Entries
 * are tested for null before use, since a provider can be gone while its entry remains.
 */
#include "framework/ads/QuvadsHandler.h"

#include "engine/log/Debug.h"

#include <algorithm>
#include <string>

namespace Quellix::Quvads {

void QuvadsHandler::RegisterAdProvider(AdProvider* adProvider) {
    if (adProvider == nullptr) {
        engine::Debug::Log("REGISTER AD PROVIDER: AD PROVIDER NULL!");
        return;
    }
    for (const engine::Ref<AdProvider>& registered : adProviders_) {
        if (registered && registered->Identifier == adProvider->Identifier) {
            // The registered object is kept, with its place in the list; the new one is neither
            // set up nor stored.
            registered->UpdateValues(adProvider);
            return;
        }
    }
    adProvider->Setup();
    adProviders_.emplace_back(adProvider);
    engine::Debug::Log("REGISTER AD PROVIDER: AD PROVIDER REGISTERED!");
    engine::Debug::Log("AD PROVIDERS COUNT: " + std::to_string(adProviders_.size()));
}

void QuvadsHandler::SortAdProviders() {
    sortedAdProviders_ = adProviders_;
    std::stable_sort(sortedAdProviders_.begin(), sortedAdProviders_.end(),
                     [](const engine::Ref<AdProvider>& a, const engine::Ref<AdProvider>& b) {
                         // Providers gone from the run sort last.
                         if (!a || !b) return static_cast<bool>(a) && !b;
                         // Priorities 2, 0, 2 give 0 first, then the two 2s in the order they were
                         // registered.
                         return a->Priority < b->Priority;
                     });
}

void QuvadsHandler::OnAdImpressionReceivedEventHandler(const ImpressionDataObject* impressionData,
                                                       AdProvider* provider) {
    if (impressionData == nullptr || provider == nullptr) return;
    if (!OnAdImpressionReceivedHandler.Empty()) OnAdImpressionReceivedHandler(*impressionData, *provider);
}

void QuvadsHandler::PauseProviders() {
    for (const engine::Ref<AdProvider>& provider : adProviders_) {
        if (provider) provider->Pause();
    }
}

void QuvadsHandler::ResumeProviders() {
    for (const engine::Ref<AdProvider>& provider : adProviders_) {
        if (provider) provider->Resume();
    }
}

void FullScreenAdHandler::UpdateProviders(float dt) {
    if (!_IsLoading) return;
    for (const engine::Ref<AdProvider>& provider : adProviders_) {
        if (provider) provider->UpdateWithDeltaTime(dt);
    }
}

AdProvider* FullScreenAdHandler::GetAvailableAd() const {
    for (const engine::Ref<AdProvider>& provider : sortedAdProviders_) {
        // Readiness is asked at the time of the call, so a show can pick another provider than an
        // earlier IsAdAvailable found, or none.
        if (provider && provider->IsReady()) return provider.get();
    }
    return nullptr;
}

bool FullScreenAdHandler::IsAdForPlacementReady(std::int32_t priority, bool includeLowerPriority) const {
    for (const engine::Ref<AdProvider>& provider : sortedAdProviders_) {
        if (!provider) continue;
        // With includeLowerPriority, asking for 2 matches Priority 2, 1 and 0 but not 3; without
        // it, just 2.
        const bool matches = provider->Priority == priority || (includeLowerPriority && provider->Priority < priority);
        if (matches && provider->IsReady()) return true;
    }
    return false;
}

}  // namespace Quellix::Quvads
