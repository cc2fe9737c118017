#pragma once
// Opens the app's page in the store (the main menu's rating and review
// buttons) and tells when the player came back from it.

#include <functional>
#include <string>

namespace DravEngine::Helpers {

class MobileStoreManager {
public:
    // The other store's app id; kept, read by nothing.
    void Initialize(std::string iosAppStoreAppId) { _iosAppStoreAppId = std::move(iosAppStoreAppId); }

    // Opens "market://details?id=<application identifier>", calls
    // `onGameStoreOpeningStartedCallback` at once and
    // `onGameStoreClosedCallback` at the first return to the app (either may
    // be empty).
    void OpenGameStorePage(const std::function<void()>& onGameStoreOpeningStartedCallback,
                           std::function<void()> onGameStoreClosedCallback);

private:
    std::string _iosAppStoreAppId;
};

}  // namespace DravEngine::Helpers
