#include "app/SdkStandIns.h"

#include "engine/application/ApplicationState.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/threads/ThreadService.h"
#include "engine/time/Time.h"
#include "framework/ads/QuvAdsMaxAdapter.h"
#include "framework/analytics/AnalyticsFeature.h"
#include "platform/ads/UiAdOverlay.h"

#include <memory>

namespace vornak::app {
namespace {

// The same path is loaded for LogManager's feature in GameScenes.cpp, so change both together.
constexpr const char* kAnalyticsFeature = "Framework/Features/Analytics";
constexpr const char* kAdsAdapter = "Framework/Ads/MaxAdapter";

std::unique_ptr<platform::AdOverlay> Overlay(bool windowed) {
    if (windowed) return std::make_unique<platform::UiAdOverlay>();
    return std::make_unique<platform::NullAdOverlay>();
}

platform::MobileAnalyticsSettings MobileSettings(engine::Engine& engine) {
    platform::MobileAnalyticsSettings settings;
    settings.persistentDataPath = engine.application().persistentDataPath();
    return settings;
}

}  // namespace

// Members are built in the order the class declares them. `ads` takes `mainThread`, so
// `mainThread` must stay declared before it.
SdkStandIns::SdkStandIns(engine::Engine& engine, bool windowed)
    : mainThread(engine.threads().mainQueue()),
      mobileAnalytics(engine.files(), MobileSettings(engine)),
      installAttribution(engine.files(), engine.application().persistentDataPath()),
      gameAnalytics(engine.files(), engine.application().persistentDataPath()),
      ads(mainThread, platform::AdsMediationSettings{}, Overlay(windowed)) {
    installAttribution.AttachAds(ads);
}

SdkStandIns::~SdkStandIns() {
    // The adapter would otherwise keep a pointer to `ads`. Both links are cut here, while the
    // members still exist.
    if (adapter_) adapter_->BindSdk(nullptr);
    installAttribution.DetachAds();
}

void SdkStandIns::Wire() {
    if (const auto feature = engine::Resources::Load<Quellix::Analytics::AnalyticsFeature>(kAnalyticsFeature)) {
        feature->SetSdks({&mobileAnalytics, &installAttribution});
    }
    adapter_ = engine::Resources::Load<Quellix::Quvads::QuvAdsMaxAdapter>(kAdsAdapter);
    if (adapter_) adapter_->BindSdk(&ads);
}

void AdsSdkPump::Update() {
    if (sdk != nullptr) sdk->Update(engine::Time::unscaledDeltaTime());
}

}  // namespace vornak::app
