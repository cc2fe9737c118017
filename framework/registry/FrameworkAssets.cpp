/*
 * Tells the resource store which C++ type stands behind each asset type name, and how to build the
 * install-referrer object. RegisterLoadHooks does none of this itself: it adds a hook, and
 * Register runs when the engine reaches that load stage. Assets of these types and the tracker
 * template therefore count on the hook having run first.
 */
#include "framework/registry/FrameworkAssets.h"

#include "engine/application/LoadTimeHooks.h"
#include "engine/object/GameObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/runtime/Engine.h"
#include "framework/ads/QuvAdsMaxAdapter.h"
#include "framework/ads/QuvadsFeature.h"
#include "framework/analytics/AnalyticsFeature.h"
#include "framework/analytics/FirebaseAnalyticsNetwork.h"
#include "framework/analytics/QuellixAnalyticsNetwork.h"
#include "framework/analytics/TenjinAnalyticsNetwork.h"
#include "framework/analytics/ZelkorCloudAnalyticsNetwork.h"
#include "framework/app/FeatureList.h"
#include "framework/config/AppConfig.h"
#include "framework/config/LocalConfigFeature.h"
#include "framework/flights/FlightsFeature.h"
#include "framework/flights/QxAppUpdateFlightsFeature.h"
#include "framework/location/LocationFeature.h"
#include "framework/logs/CrashLoggerFeature.h"
#include "framework/logs/ErrorLogFeature.h"
#include "framework/networking/HashCalculator.h"
#include "framework/networking/Service.h"
#include "framework/observing/GameEvent.h"
#include "framework/observing/Variables.h"
#include "framework/referrer/InstallReferrerFeature.h"
#include "framework/servertime/ServerTimeFeature.h"

namespace Quellix {

// The string is the class name without its namespace, so Flights::FlightsFeature goes in as
// "FlightsFeature". It is written out by hand: renaming or moving a class leaves the registered
// name unchanged, and a new asset type needs a line of its own here.
void FrameworkAssets::Register(engine::ResourceStore& store) {
    // A reference, so that the registrations land in the store's own table.
    engine::DataAssetTypes& types = store.types();
    types.Register<FeatureList>("FeatureList");
    types.Register<AppConfig>("AppConfig");
    types.Register<LocalConfigFeature>("LocalConfigFeature");
    types.Register<Flights::FlightsFeature>("FlightsFeature");
    types.Register<Flights::QxAppUpdateFlightsFeature>("QxAppUpdateFlightsFeature");
    types.Register<Location::LocationFeature>("LocationFeature");
    types.Register<ServerTime::ServerTimeFeature>("ServerTimeFeature");
    types.Register<Pindlewing::InstallReferrerFeature>("InstallReferrerFeature");
    types.Register<Quvads::QuvadsFeature>("QuvadsFeature");
    types.Register<Quvads::QuvAdsMaxAdapter>("QuvAdsMaxAdapter");
    types.Register<Quvads::MaxBannerProvider>("MaxBannerProvider");
    types.Register<Quvads::MaxInterstitialProvider>("MaxInterstitialProvider");
    types.Register<Quvads::MaxRewardedProvider>("MaxRewardedProvider");
    types.Register<Analytics::AnalyticsFeature>("AnalyticsFeature");
    types.Register<Analytics::SessionEventDataHandler>("SessionEventDataHandler");
    types.Register<Analytics::QuellixAnalyticsNetwork>("QuellixAnalyticsNetwork");
    types.Register<Analytics::FirebaseAnalyticsNetwork>("FirebaseAnalyticsNetwork");
    types.Register<Analytics::TenjinAnalyticsNetwork>("TenjinAnalyticsNetwork");
    types.Register<Analytics::ZelkorCloudAnalyticsNetwork>("ZelkorCloudAnalyticsNetwork");
    types.Register<ErrorLogFeature>("ErrorLogFeature");
    types.Register<CrashLogger::CrashLoggerFeature>("CrashLoggerFeature");
    // A Service refers to HashCalculator assets, and a StringReference can refer to a
    // StringVariable, so these types are registered along with it.
    types.Register<Service>("Service");
    types.Register<HashCalculator>("HashCalculator");
    types.Register<GameEvent>("GameEvent");
    types.Register<StringVariable>("StringVariable");

    // The name is the feature's own constant, so both sides use the same text. The function fills
    // the root object it is given; the component added here is the one
    // InstallReferrerFeature::Init looks up on its copy, and without it the feature's tracker
    // would be none.
    store.RegisterTemplate(Pindlewing::InstallReferrerFeature::TrackerTemplateName, [](engine::GameObject& root) {
        root.AddComponent<InstallReferrerTracker::InstallReferrerTracker>();
    });
}

void FrameworkAssets::RegisterLoadHooks(engine::LoadTimeHooks& hooks) {
    // The store is looked up inside the hook, not when the hook is added, so the types go to the
    // engine that is current when the stage runs, and none has to be current before that.
    hooks.Add(engine::RuntimeInitializeLoadType::SubsystemRegistration, "FrameworkAssets.Register",
              [] { Register(engine::Engine::Current().resources()); });
}

}  // namespace Quellix
