#pragma once
// The outside SDKs of the phone build, as this build's stand-ins (platform/):
// the mobile analytics SDK, the install attribution, the game analytics and
// the ads mediation SDK, which the attribution follows for paid
// impressions. They journal their calls in the persistent data folder.
// Made once the engine exists and kept until after it is gone (the
// framework's objects stay subscribed to them until their teardown); the
// first scene wires them to the framework (Wire) and steps the ads SDK
// every frame (AdsSdkPump).

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "platform/MainThreadCalls.h"
#include "platform/ads/AdsMediationSdk.h"
#include "platform/analytics/GameAnalyticsSdk.h"
#include "platform/analytics/InstallAttributionSdk.h"
#include "platform/analytics/MobileAnalyticsSdk.h"

namespace engine {
class Engine;
}
namespace Quellix::Quvads {
class QuvAdsMaxAdapter;
}

namespace vornak::app {

class SdkStandIns {
public:
    // With a window the ads SDK shows its placeholder ads on the engine's UI.
    SdkStandIns(engine::Engine& engine, bool windowed);
    ~SdkStandIns();
    SdkStandIns(const SdkStandIns&) = delete;
    SdkStandIns& operator=(const SdkStandIns&) = delete;

    // Hands the SDKs to the authored analytics feature and ads adapter
    // (before the features start). The adapter is unbound when the SDKs go;
    // the analytics networks keep theirs, so the SDKs must outlive the engine.
    void Wire();
    // Waits for the answers the analytics SDK gives on its workers.
    void Settle() { mobileAnalytics.WaitForWorkers(); }

    platform::MainThreadCalls mainThread;
    platform::MobileAnalyticsSdk mobileAnalytics;
    platform::InstallAttributionSdk installAttribution;
    platform::GameAnalyticsSdk gameAnalytics;
    platform::AdsMediationSdk ads;

private:
    engine::Ref<Quellix::Quvads::QuvAdsMaxAdapter> adapter_;
};

// Moves the ads SDK's time on by the frame's unscaled time.
class AdsSdkPump : public engine::Component {
public:
    platform::AdsMediationSdk* sdk = nullptr;

protected:
    void Update() override;
};

}  // namespace vornak::app
