/*
 * Decides the stored feature flag on the first run and activates the hub object after that. The
 * presence of the key, not its value, marks the decision as made, so later runs keep what was
 * stored.
 */
#include "game/frame/analytics/AnalyticsManagerComponent.h"

#include "engine/prefs/PlayerPrefs.h"
#include "framework/device/NativeEnableFeaturePlugin.h"
#include "framework/files/UserDefaults.h"
#include "framework/location/Location.h"

namespace Vornak {

bool AnalyticsManagerComponent::LocalyticsFeatureEnabledFlag() {
    return Quellix::PrefsUtil::GetBool(LOCALYTICS_FEATURE_FLAG_KEY, false);
}

void AnalyticsManagerComponent::SetLocalyticsFeatureEnabledFlag(bool enabled) {
    Quellix::PrefsUtil::SetBool(LOCALYTICS_FEATURE_FLAG_KEY, enabled);
}

engine::Routine AnalyticsManagerComponent::InitialiseComponent() {
    if (!engine::PlayerPrefs::HasKey(LOCALYTICS_FEATURE_FLAG_KEY)) {
        if (Quellix::Location::Location::IsRequestCompleted()) {
            SetLocalyticsFeatureEnabledFlag(true);
        } else {
            SetLocalyticsFeatureEnabledFlag(false);
            // Lives in memory only, so it is true just in the run that stored the false default;
            // the next run finds the key and skips this branch.
            _ShouldOverrideLocalyticsFeatureFlag = true;
        }
    }
    if (engine::GameObject* hub = _LogManager.get()) hub->SetActive(true);
    co_return;
}

bool AnalyticsManagerComponent::TryToEnableLocalytics() {
    // Fills in a missing flag only. A false already stored stays false and is returned.
    if (!engine::PlayerPrefs::HasKey(LOCALYTICS_FEATURE_FLAG_KEY)) SetLocalyticsFeatureEnabledFlag(true);
    return LocalyticsFeatureEnabledFlag();
}

void AnalyticsManagerComponent::ToggleFeature(const std::string& key, bool value) {
    if (value) {
        Quellix::NativeEnableFeaturePlugin::EnableFeature(key);
    } else {
        Quellix::NativeEnableFeaturePlugin::DisableFeature(key);
    }
}

}  // namespace Vornak
