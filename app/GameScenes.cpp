/*
 * Registers the game's scenes by name and holds the functions that fill them with objects.
 * RegisterScenes registers the templates first, then gives the scene system a builder for each
 * name. A builder creates game objects, adds components and fills their fields, often from assets
 * loaded by path. The start-up builder does the most: it wires the outside SDKs, assembles the
 * steps under a GameContext root that is switched off, and switches that root on last. The order
 * in which it creates the steps matters.
 */
#include "app/GameScenes.h"

#include "app/SdkStandIns.h"

#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ads/QuvadsFeature.h"
#include "framework/analytics/AnalyticsFeature.h"
#include "framework/analytics/FirebaseAnalyticsNetwork.h"
#include "framework/app/FeatureList.h"
#include "framework/logs/ErrorLog.h"
#include "framework/observing/GameEvent.h"
#include "framework/startup/GameManagerComponent.h"
#include "game/frame/ads/AdsManagerComponent.h"
#include "game/frame/analytics/AnalyticsGamePlayedToday.h"
#include "game/frame/analytics/AnalyticsInitialization.h"
#include "game/frame/analytics/AnalyticsManagerComponent.h"
#include "game/frame/analytics/AnalyticsPersistence.h"
#include "game/frame/analytics/LogManager.h"
#include "game/frame/analytics/VRKFirebaseNotificationHandler.h"
#include "game/frame/config/GameConfig.h"
#include "game/frame/config/SharedAppConfig.h"
#include "game/frame/daily/DailyFeatureResetComponent.h"
#include "game/frame/daily/DailyLoginManager.h"
#include "game/frame/daily/SharedDailyLoginTime.h"
#include "game/frame/events/EventAggregator.h"
#include "game/frame/flights/ConfigManagerComponent.h"
#include "game/frame/flights/FlightsManager.h"
#include "game/frame/fuds/FudsManager.h"
#include "game/frame/global/ErrorLogReport.h"
#include "game/frame/global/SavesController.h"
#include "game/frame/loader/SceneLoader.h"
#include "game/frame/loader/Starter.h"
#include "game/frame/logging/MobileLogLoader.h"
#include "game/frame/nicknames/NicknamesManager.h"
#include "game/frame/persistence/PersistenceManager.h"
#include "game/frame/skins/SkinObjectsManager.h"
#include "game/frame/startup/GameContext.h"
#include "game/frame/threading/AmbitThreadDispatcher.h"
#include "game/frame/tuning/VornakConfigManager.h"

#include <memory>
#include <string>

namespace vornak::app {
namespace {

using Vornak::Global::VornakConfigManagerComponent;

// Shared by the registration in RegisterTemplates and the load in BuildLogReader, so the two
// cannot drift apart.
constexpr const char* kLogTextTemplateName = "LogReaderText";

// The folder is added here, so callers pass the bare asset name: "VornakServerConfig" loads
// "Tuning/VornakServerConfig". The result can be empty, and a caller that reads through it has to
// test it first.
template <class T>
engine::Ref<T> Tuning(const char* name) {
    return engine::Resources::Load<T>(std::string("Tuning/") + name);
}

// Wires a framework event asset to a component's response.
template <class T>
void Respond(Quellix::GameEventListener& listener, const char* event, T& target, void (T::*response)(engine::Object*)) {
    // The event's path serves twice, as the entry's name and as the resource to load. The entry is
    // built on the heap and moved into the listener's list at the end, so `info` must not be used
    // after that.
    auto info = std::make_unique<Quellix::GameEventInfo>();
    info->Name = event;
    info->Event = engine::Resources::Load<Quellix::GameEvent>(event);
    // The response holds a Ref to the component and tests it on each call, so an event raised when
    // the target no longer resolves does nothing. The event's argument is passed on unchanged.
    info->Response.emplace_back([target = engine::Ref<T>(&target), response](engine::Object* arg) {
        if (target) (target.get()->*response)(arg);
    });
    listener.GameEvents.push_back(std::move(info));
}

// The remote configuration's outcomes applied to the shared configuration.
void AddConfigManager(engine::GameObject& root) {
    // The component and its listener share one object below the root, so they are switched on
    // together with it.
    engine::GameObject& object = engine::GameObject::Create("ConfigManagerComponent", &root.transform());
    auto& manager = object.AddComponent<Vornak::Config::ConfigManagerComponent>();
    auto& listener = object.AddComponent<Quellix::GameEventListener>();
    // Success and failure are separate events with separate responses. Both are bound to the same
    // manager, so either outcome of a request reaches it.
    Respond(listener, "Framework/Events/FlightsRequestComplete", manager,
            &Vornak::Config::ConfigManagerComponent::OnFlightsSuccess);
    Respond(listener, "Framework/Events/FlightsRequestFailed", manager,
            &Vornak::Config::ConfigManagerComponent::OnFlightsFail);
}

// The analytics steps and the hub, the ads step, and the game-manager
// children that count the days of play and switch the hub on (before its
// step, 110, runs: the children start in the first frame, the steps after
// the framework's start).
void AddAnalyticsAndAds(engine::GameObject& root, SdkStandIns* sdks) {
    const auto child = [&root](const char* name) -> engine::GameObject& {
        return engine::GameObject::Create(name, &root.transform());
    };
    auto& gameAnalytics = child("AnalyticsInitialization").AddComponent<Vornak::AnalyticsInitialization>();
    // Without SDKs the step is still created, only unbound, so the set and order of steps stay the
    // same in both cases.
    if (sdks != nullptr) gameAnalytics.BindSdk(&sdks->gameAnalytics);
    child("AnalyticsPersistenceManagerAdapterComponent")
        .AddComponent<Vornak::AnalyticsPersistenceManagerAdapterComponent>();
    engine::GameObject& hubObject = child("LogManager");
    // Switched off before LogManager is added, so activating the root later does not wake the hub
    // along with its siblings. It has to be switched on by itself.
    hubObject.SetActive(false);
    hubObject.AddComponent<Vornak::LogManager>().Feature =
        engine::Resources::Load<Quellix::Analytics::AnalyticsFeature>("Framework/Features/Analytics");
    child("AdsManagerComponent").AddComponent<Vornak::Ads::AdsManagerComponent>()._adsFeature =
        engine::Resources::Load<Quellix::Quvads::QuvadsFeature>("Framework/Features/Quvads");

    // Takes the hub's object and not its LogManager component, because the object is what gets
    // switched on.
    child("AnalyticsManagerComponent").AddComponent<Vornak::AnalyticsManagerComponent>()._LogManager = &hubObject;
    auto& gate = child("DaysOfPlayingGate").AddComponent<Vornak::DailyFeatureResetComponent>();
    gate._Name = "DaysOfPlaying";
    // Counted in the first frame, long before the server's time can arrive.
    gate._UseLocalTime = true;
    // The key comes from SavesController's constant and not from a literal, so both sides name the
    // same saved value.
    gate._DailyFeatureDataKey = std::string(Vornak::Global::SavesController::kDaysOfPlayingKey);
    // Points at the gate made just above, so the gate has to be created first. Both hang below the
    // same root.
    child("AnalyticsGamePlayedToday").AddComponent<Vornak::AnalyticsGamePlayedToday>()._DailyResetComponent = &gate;
    // Sits on the root itself, unlike the steps, which each have a child object.
    root.AddComponent<Quellix::Ambit::GameManagerComponent>();
}

// What the framework hands on: the SDKs, the game's push handler, the error log.
void WireFramework(SdkStandIns* sdks) {
    // A null `sdks` skips only this call; the push handler and the error log are wired either way.
    if (sdks != nullptr) sdks->Wire();
    if (const auto firebase =
            engine::Resources::Load<Quellix::Analytics::FirebaseAnalyticsNetwork>("Framework/Analytics/Firebase")) {
        // Each call makes a new handler and puts it on the loaded asset in place of the one it
        // held. If the asset does not load, no handler is made.
        firebase->_FirebaseNotificationHandler =
            engine::ScriptableObject::CreateInstance<Vornak::VRKFirebaseNotificationHandler>();
    }
    // The lambda captures nothing, so the handler stays valid however long it is kept.
    Vornak::Global::ErrorLogReport::SetHandler(
        [](const std::string& description) { Quellix::ErrorLog::LogError(description); });
}

void BuildStartup(SdkStandIns* sdks) {
    // Comes before any object exists, so the SDKs and the error log are in place by the time the
    // first step wakes.
    WireFramework(sdks);
    engine::GameObject& root = engine::GameObject::Create("GameContext");
    // The root stays off while it is assembled. Components here get their fields after
    // AddComponent returns; under an active root they would wake with those fields still empty.
    root.SetActive(false);
    // Priority 0 steps, in this order: the tuning first, since later ones (the nickname pool) read it.
    auto& tuning = engine::GameObject::Create("VornakConfigManagerComponent", &root.transform())
                       .AddComponent<VornakConfigManagerComponent>();
    tuning._serverConfig = Tuning<Vornak::Global::VornakServerConfig>("VornakServerConfig");
    tuning._generatorsConfig = Tuning<Vornak::Global::VornakGeneratorsConfig>("VornakGeneratorsConfig");
    tuning._projectilesConfig = Tuning<Vornak::Global::VornakProjectilesConfig>("VornakProjectilesConfig");
    tuning._gameStatusConfig = Tuning<Vornak::Global::VornakGameStatusConfig>("VornakGameStatusConfig");
    tuning._mapObjectControllersConfig =
        Tuning<Vornak::Global::VornakMapObjectControllersConfig>("VornakMapObjectControllersConfig");
    tuning._botControllerConfig = Tuning<Vornak::Global::VornakBotControllerConfig>("VornakBotControllerConfig");
    tuning._playerConfig = Tuning<Vornak::Global::VornakPlayerConfigObject>("VornakPlayerConfigObject");
    tuning._abilitiesJsonConfig = Tuning<Vornak::Global::VornakAbilitiesJSONConfig>("VornakAbilitiesJSONConfig");
    tuning._commonJsonConfig = Tuning<Vornak::Global::VornakCommonJSONConfig>("VornakCommonJSONConfig");
    tuning._dataJsonConfig = Tuning<Vornak::Global::VornakDataJSONConfig>("VornakDataJSONConfig");
    // Steps of equal priority run in the order they are created here, so moving one of the calls
    // below changes when it runs.
    const auto step = [&root](const char* name) -> engine::GameObject& {
        return engine::GameObject::Create(name, &root.transform());
    };
    auto& nicknames = step("NicknamesManagerComponent").AddComponent<Vornak::NicknamesManagerComponent>();
    // The file's path is itself a tuning value, so the generators' configuration must be assigned
    // before this line. If that did not load, an empty path is passed instead of reading through
    // an empty reference.
    nicknames._nicknamesTextFile = engine::Resources::Load<engine::TextAsset>(
        tuning._generatorsConfig ? tuning._generatorsConfig->gm_botGen_botsNicknamesFile_s() : std::string());
    // The daily login's time of day is the shared configuration's.
    Vornak::SharedDailyLoginTime::SetReaders(&Vornak::Config::SharedAppConfig::LocalDailyLoginTime,
                                             &Vornak::Config::SharedAppConfig::DailyLoginTimeOf);
    // Created after the readers are set, so the component cannot ask for the login time before
    // there is a source for it.
    step("DailyLoginManagerComponent").AddComponent<Vornak::DailyLoginManagerComponent>();
    step("SkinObjectsManagerComponent").AddComponent<Vornak::SkinObjectsManagerComponent>()._SkinObjectList =
        engine::Resources::Load<Vornak::SkinObjectList>("Skins/SkinObjectList");
    step("PersistenceManagerComponent").AddComponent<Vornak::PersistenceManagerComponent>();
    step("FudsManagerComponent").AddComponent<Vornak::FudsManagerComponent>();
    AddConfigManager(root);
    AddAnalyticsAndAds(root, sdks);
    // The throttled way to ask for fresh flights; its requests are bound by later units' scenes.
    step("FlightsManagerComponent").AddComponent<Vornak::Flights::FlightsManagerComponent>()._FlightsFeature =
        engine::Resources::Load<Quellix::Flights::FlightsFeature>("Framework/Features/Flights");
    // The pump keeps a plain pointer into `sdks`, which therefore has to outlive this component.
    // Without SDKs there is nothing to step and no pump is added.
    if (sdks != nullptr) root.AddComponent<AdsSdkPump>().sdk = &sdks->ads;
    // The context wakes with its steps in place, so it finds them all.
    auto& context = root.AddComponent<Vornak::GameContext>();
    // The feature list has to be set before the root is switched on, since the context wakes at
    // that point.
    context.SetFeatures(engine::Resources::Load<Quellix::FeatureList>("Framework/FeatureList"));
    // Must stay the last statement: whatever is added after it wakes at once, before its fields
    // are filled.
    root.SetActive(true);
}

void BuildLoader(engine::Scene) {
    engine::GameObject::Create("SceneLoader").AddComponent<DravEngine::Loader::SceneLoader>();
}

// The GUI scene holds the bus's aggregator.
void BuildGui(engine::Scene) {
    engine::GameObject& root = engine::GameObject::Create("GUI");
    root.AddComponent<Vornak::Events::Aggregators::EventAggregator>();
    root.AddComponent<DravEngine::Loader::MobileStarter>();
}

// Serves both "Game" and "GameSP", so a change here affects both scenes.
void BuildLevel(engine::Scene) {
    engine::GameObject& root = engine::GameObject::Create("Level");
    root.AddComponent<DravEngine::Threading::AmbitThreadDispatcher>();
    root.AddComponent<DravEngine::Loader::Starter>();
}

void BuildLogReader(engine::Scene) {
    // Created with a RectTransform in place of the plain transform, while the viewer below refers
    // to it through the base Transform type.
    engine::GameObject& content = engine::GameObject::Create<engine::RectTransform>("LogViewContent");
    auto& viewer = engine::GameObject::Create("LogReader").AddComponent<DravEngine::Helpers::MobileLogLoader>();
    viewer.logViewContentObject = engine::Ref<engine::Transform>(&content.transform());
    // Finds the template only if RegisterTemplates ran before this scene is built, which
    // RegisterScenes ensures by calling it first.
    viewer.logTextComponentTemplate = engine::Resources::Load<engine::Template>(kLogTextTemplateName);
}

void RegisterTemplates(engine::Engine& engine) {
    Vornak::Config::GameConfig::RegisterTemplate(engine.resources());
    engine.resources().RegisterTemplate(
        kLogTextTemplateName,
        [](engine::GameObject& root) {
            root.AddComponent<engine::Text>();
            // An object built from this template starts switched off with its text already in
            // place, so whoever creates one must switch it on to show it.
            root.SetActive(false);
        },
        &engine::MakeTransform<engine::RectTransform>);
}

}  // namespace

void RegisterScenes(engine::Engine& engine, SdkStandIns* sdks) {
    RegisterTemplates(engine);
    engine::SceneSystem& scenes = engine.scenes();
    // Captures the pointer by value, because the builder runs after this function has returned.
    // The SDKs must still exist when the start-up scene is built; null means running without them.
    scenes.Register(kStartupSceneName, [sdks](engine::Scene) { BuildStartup(sdks); });
    scenes.Register("Loader", &BuildLoader);
    // Both interface names share one builder, so a lookup by either name yields the same objects.
    scenes.Register("Mobile-UI", &BuildGui);
    scenes.Register("WebGL-UI", &BuildGui);
    scenes.Register("Game", &BuildLevel);
    scenes.Register("GameSP", &BuildLevel);
    scenes.Register("_LogReader", &BuildLogReader);
}

}  // namespace vornak::app
