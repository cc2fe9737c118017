/*
 * Drives ad reloading and copies provider settings. Each update advances the reload handler and,
 * when it says a reload is due, calls Load with callbacks that report the outcome back to it.
 * Settings come either from a configuration or from another provider with the same identifier,
 * which also passes on its handler.
 */
#include "framework/ads/AdProvider.h"

#include "framework/ads/QuvadsProviderConfig.h"

namespace Quellix::Quvads {

void AdProvider::UpdateWithDeltaTime(float dt) {
    AdReloadHandler->UpdateWithDeltaTime(dt);
    if (!AdReloadHandler->ShouldReloadAds()) return;
    // The callbacks step the handler that asked, even if a re-registration
    // hands this provider another one meanwhile.
    const std::shared_ptr<Quvads::AdReloadHandler> handler = AdReloadHandler;
    Load([handler](const AdEventResult&) { handler->OnAdRequestSuccess(); },
         [handler](const AdEventResult&) { handler->OnAdRequestFailed(); });
    // Runs after Load, so the new wait counts from this attempt even if a callback has already
    // stepped the handler.
    handler->ResetTimeElapsed();
}

void AdProvider::SetConfigValues(const QuvadsProviderConfig& config) {
    Identifier = config.Identifier;
    Name = config.Name;
    Priority = config.Priority;
    DailyViewLimit = config.DailyViewLimit;
    EventValue = config.EventValue;
    ConfigurationValue1 = config.ConfigurationValue1;
    ConfigurationValue2 = config.ConfigurationValue2;
    AvailabilityDelaySecondsInitial = config.AvailabilityDelaySecondsInitial;
    NoFillRetryDelaySeconds = config.NoFillRetryDelaySeconds;
    ShouldConsumeBeforeRequestingAgain = config.ShouldConsumeBeforeRequestingAgain;
    ShowAdRefillDelaySeconds = config.ShowAdRefillDelaySeconds;
}

void AdProvider::UpdateValues(const AdProvider* newAdProvider) {
    // Null, the provider itself or a different Identifier changes nothing.
    if (newAdProvider == nullptr || newAdProvider == this || newAdProvider->Identifier != Identifier) return;
    Name = newAdProvider->Name;
    Priority = newAdProvider->Priority;
    DailyViewLimit = newAdProvider->DailyViewLimit;
    EventValue = newAdProvider->EventValue;
    ConfigurationValue1 = newAdProvider->ConfigurationValue1;
    ConfigurationValue2 = newAdProvider->ConfigurationValue2;
    AvailabilityDelaySecondsInitial = newAdProvider->AvailabilityDelaySecondsInitial;
    NoFillRetryDelaySeconds = newAdProvider->NoFillRetryDelaySeconds;
    ShouldConsumeBeforeRequestingAgain = newAdProvider->ShouldConsumeBeforeRequestingAgain;
    ShowAdRefillDelaySeconds = newAdProvider->ShowAdRefillDelaySeconds;
    // The handler is shared, not copied: both providers then step the same back-off. State and the
    // stored callbacks stay this provider's own.
    AdReloadHandler = newAdProvider->AdReloadHandler;
}

}  // namespace Quellix::Quvads
