#pragma once
// The MAX adapter and its three providers on the ads SDK stand-in, with a
// running application root for the providers' routines. The stand-in's
// callbacks wait in a queue of their own; Frames drains it, steps the
// stand-in with the frame time and runs one engine frame, as the game's
// frame does.

#include "engine/object/GameObject.h"
#include "framework/ads/QuvAdsMaxAdapter.h"
#include "framework/app/ApplicationContext.h"
#include "framework/threading/GlobalDispatcher.h"
#include "platform/ads/AdsMediationSdk.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <memory>

namespace Quellix::Quvads::testing {

inline constexpr const char* kBannerUnit = "banner-unit";
inline constexpr const char* kInterstitialUnit = "interstitial-unit";
inline constexpr const char* kRewardedUnit = "rewarded-unit";

class AdsStandIn {
public:
    static constexpr float kFrame = 1.0f / 60;

    explicit AdsStandIn(platform::AdsMediationSettings settings = Settings())
        : h(engine::testing::HeadlessEngine::WithDebugBuild(true)) {
        h.AddScene("Start",
                   [](engine::Scene) { engine::GameObject::Create("root").AddComponent<ApplicationContext>(); });
        h.Launch();
        h.Step();
        sdk = std::make_unique<platform::AdsMediationSdk>(calls, settings);
    }
    ~AdsStandIn() {
        if (adapter) adapter->BindSdk(nullptr);
        GlobalDispatcher::Shutdown();
    }

    // Quick loads, shows that run until skipped.
    static platform::AdsMediationSettings Settings() {
        platform::AdsMediationSettings settings;
        settings.initializeDelaySeconds = 0.05;
        settings.loadDelaySeconds = 0.1;
        settings.showSeconds = 1000;
        return settings;
    }

    // The adapter with three providers (or none), bound to the stand-in.
    QuvAdsMaxAdapter& MakeAdapter(bool withProviders = true) {
        adapter = Quellix::testing::MakeAsset<QuvAdsMaxAdapter>();
        adapter->SetSdkKey("test-sdk-key");
        if (withProviders) {
            banner = Quellix::testing::MakeAsset<MaxBannerProvider>();
            banner->ConfigurationValue1 = kBannerUnit;
            banner->Name = "MAX Banner";
            interstitial = Quellix::testing::MakeAsset<MaxInterstitialProvider>();
            interstitial->ConfigurationValue1 = kInterstitialUnit;
            interstitial->Name = "MAX Interstitial";
            rewarded = Quellix::testing::MakeAsset<MaxRewardedProvider>();
            rewarded->ConfigurationValue1 = kRewardedUnit;
            rewarded->Name = "MAX Rewarded";
            adapter->SetProviders(banner, interstitial, rewarded);
        }
        adapter->BindSdk(sdk.get());
        return *adapter;
    }
    // The adapter initialised and its providers set up.
    QuvAdsMaxAdapter& InitializedAdapter() {
        MakeAdapter();
        adapter->InitializeWithAdUnits();
        Seconds(0.2);
        return *adapter;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            calls.RunPending();
            sdk->Update(kFrame);
            h.Step();
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    engine::testing::HeadlessEngine h;
    platform::MainThreadCalls calls;
    std::unique_ptr<platform::AdsMediationSdk> sdk;
    engine::Ref<QuvAdsMaxAdapter> adapter;
    engine::Ref<MaxBannerProvider> banner;
    engine::Ref<MaxInterstitialProvider> interstitial;
    engine::Ref<MaxRewardedProvider> rewarded;
};

}  // namespace Quellix::Quvads::testing
