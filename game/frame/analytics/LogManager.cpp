/*
 * Turns game happenings into analytics events and custom dimensions: a handler has AnalyticsHelper
 * build the event, and Log passes it to the feature with a network mask. Initialize opens the
 * session. Only then do pause and resume take effect: a pause closes the session and raises the
 * force-quit flag, a resume clears the flag and opens a new session. The flag lies in the
 * persisted record, so the next run's Initialize can report it before starting its own session.
 * The tap and multitask flags are shared by static calls and decide the type of the launch event.
 */
#include "game/frame/analytics/LogManager.h"

#include "base/Format.h"
#include "base/NumberFormat.h"
#include "base/NumberParse.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Waits.h"
#include "framework/ambit/ObjectDescription.h"
#include "framework/referrer/InstallReferrerTracker.h"
#include "game/frame/analytics/AdsReadings.h"
#include "game/frame/analytics/AnalyticsEventDataExtension.h"
#include "game/frame/analytics/AnalyticsSession.h"
#include "game/frame/config/SharedAppConfig.h"
#include "game/frame/global/EngineScoped.h"
#include "game/frame/global/RegisteredManager.h"
#include "game/frame/global/SavesController.h"
#include "game/frame/loader/AppLaunchReport.h"

#include <algorithm>
#include <cmath>

namespace Vornak {
namespace {

using Global::SavesController;
using Quellix::Ambit::ObjectDescription;
using Quellix::Analytics::AnalyticsEvent;
using Quellix::Analytics::AnalyticsValue;
using Quellix::Observing::ConfigUpdatedEvent;
using Quellix::Observing::GlobalObserver;
using Mask = LogManager::Mask;

// The masks are sums of bits: 24 is 16 + 8, and 25 adds 1 for the event log. Bit 4 is in neither
// sum, so an event reaches attribution only when it is logged with kAttribution.
constexpr Mask kAll = Mask::NoTenjin;                  // 25
constexpr Mask kNoEventLog = Mask::NoTenjinAndQxLogs;  // 24
constexpr Mask kAnalyticsClient = Mask::ZelkorCloud;   // 16
constexpr Mask kMobileAnalytics = Mask::Firebase;      // 8
constexpr Mask kAttribution = Mask::Tenjin;            // 4
constexpr const char* kBannerSource = "InGame";
// The decimal type's largest magnitude.
constexpr double kDecimalMax = 79228162514264337593543950335.0;

using Registered = Global::RegisteredManager<LogManager>;

// Both flags wait here until GetAppLaunchType reports one of them and clears it.
struct HubFlags {
    bool didTapPushNotification = false;
    bool didMultitask = false;
};

// Made on first use and held apart from the hub object, so the static setters work even when no
// hub is registered, as when a push message arrives early.
HubFlags& Flags() {
    return Global::EngineScoped<HubFlags>::GetOrMake([] { return std::make_unique<HubFlags>(); });
}

// The text becomes the tail of the mobile analytics event names, so changing a state's description
// renames those events.
std::string StateText(LogManager::AdEventState state) { return ObjectDescription::GetDescription(state); }

}  // namespace

// Null before Awake has registered a hub and after the registered one is destroyed, so callers
// must test it.
LogManager* LogManager::SharedInstance() { return Registered::Get(); }
bool LogManager::DidTapPushNotification() { return Flags().didTapPushNotification; }
void LogManager::SetDidTapPushNotification(bool tapped) { Flags().didTapPushNotification = tapped; }
bool LogManager::DidMultitask() { return Flags().didMultitask; }
void LogManager::SetDidMultitask(bool multitasked) { Flags().didMultitask = multitasked; }
bool LogManager::DidLaunchApp() { return DravEngine::Loader::AppLaunchReport::DidLaunchApp(); }

// The configuration is looked up again at each call, so a changed value counts from the next popup
// on without the hub being told.
bool LogManager::DoPopupShowLogging() {
    engine::Ref<Config::SharedAppConfig> config;
    return Config::SharedAppConfig::TryGetLocalConfig(config) ? config->UIConfig.DoPopupShowLogging
                                                              : DO_POPUP_SHOW_LOGGING_DEFAULT;
}

bool LogManager::DoMenuShowLogging() {
    engine::Ref<Config::SharedAppConfig> config;
    return Config::SharedAppConfig::TryGetLocalConfig(config) ? config->UIConfig.DoMenuShowLogging
                                                              : DO_MENU_SHOW_LOGGING_DEFAULT;
}

std::int32_t LogManager::MultitaskMinTimeForLogin() {
    engine::Ref<Config::SharedAppConfig> config;
    return Config::SharedAppConfig::TryGetLocalConfig(config) ? config->QxInternalConfig.MultitaskMinTimeForLogin
                                                              : MULTITASK_MIN_TIME_LOGIN;
}

void LogManager::Awake() {
    Registered::Set(this);
    // The handler may run long after Awake, so it holds a Ref and tests it at that moment instead
    // of relying on a bare pointer to the hub.
    DravEngine::Loader::AppLaunchReport::SetHandler([self = engine::Ref<LogManager>(this)] {
        if (self) self->HandleAppLaunch();
    });
}

void LogManager::OnEnable() {
    // The callback captures this and is kept as a member because OnDisable must hand the same
    // object back to the observer list.
    configObserver_.emplace([this](const ConfigUpdatedEvent& event) { HandleConfigUpdated(event); });
    GlobalObserver::AddObserver<ConfigUpdatedEvent>(*configObserver_);
}

void LogManager::OnDisable() {
    // Removal comes before the reset, which destroys the callback; the other order would leave the
    // list with a dead entry. The test lets a disable without a preceding enable pass.
    if (configObserver_) GlobalObserver::RemoveObserver<ConfigUpdatedEvent>(*configObserver_);
    configObserver_.reset();
}

void LogManager::OnDestroy() {
    // If another hub has registered itself in the meantime, its registration must survive the
    // destruction of this one.
    if (Registered::Get() == this) Registered::Set(nullptr);
}

engine::Routine LogManager::Initialize() {
    // A pause that falls into this wait is ignored, because _IsStarted is still false.
    co_await engine::WaitForEndOfFrame{};
    // The flag was left by an earlier run. It is reported before the session starts, since a later
    // pause overwrites the stored length, and it is cleared so that the same run is not reported
    // twice.
    if (ShouldLogForceQuit()) {
        HandleAppForceQuit();
        UnsetLogForceQuit();
    }
    AnalyticsSession::Start();
    // Set last: from here on OnPauseChanged acts, and it relies on a session that has been
    // started.
    _IsStarted = true;
}

void LogManager::OnApplicationPause(bool paused) { OnPauseChanged(paused); }

// Takes the same path as an engine resume. There is no check for a preceding pause, so each call
// after start-up begins a new session.
void LogManager::OnApplicationResume() { OnPauseChanged(false); }

void LogManager::OnPauseChanged(bool paused) {
    if (!_IsStarted) return;
    paused_ = paused;
    if (paused) {
        // The resume below logs its launch type directly and does not consume this flag; it stays
        // set for the next GetAppLaunchType.
        SetDidMultitask(true);
        // Must come before the two calls below, as both read the session's length and that is
        // valid only after a Stop.
        AnalyticsSession::Stop();
        SetLogForceQuit(AnalyticsSession::SessionDurationInMinutes());
        HandleAppExit();
        // The engine writes preferences only on Save and at quit; a run killed
        // in the background must still leave its flag and session.
        engine::PlayerPrefs::Save();
    } else {
        // Back in the foreground, the run no longer counts as force quit; the next pause raises
        // the flag again with a new length.
        UnsetLogForceQuit();
        AnalyticsSession::Start();
        HandleAppLaunchFromMultitask();
    }
}

void LogManager::OnApplicationQuit() {
    // A session still running is measured up to the quit, not to its last pause.
    if (_IsStarted && !paused_) AnalyticsSession::Stop();
    // When the quit comes during a pause, the length written here is the one that pause measured,
    // because its end was not moved.
    SetLogForceQuit(AnalyticsSession::SessionDurationInMinutes());
}

// Reading consumes: the reported flag is cleared, so call this once per launch event. A push tap
// wins over multitasking. With both flags set, the first call gives PushNotification, the second
// Multitask and the third Direct.
AppLaunchType LogManager::GetAppLaunchType() {
    HubFlags& flags = Flags();
    if (flags.didTapPushNotification) {
        flags.didTapPushNotification = false;
        return AppLaunchType::PushNotification;
    }
    if (flags.didMultitask) {
        flags.didMultitask = false;
        return AppLaunchType::Multitask;
    }
    return AppLaunchType::Direct;
}

// Takes minutes, as AnalyticsSession gives them; HandleAppForceQuit converts to seconds when it
// reads the record. Flag and length are written in one save, so a raised flag comes with its own
// length.
void LogManager::SetLogForceQuit(float sessionTime) {
    AnalyticsPersistenceManager->SaveAnalyticsPersistenceFile([sessionTime](AnalyticsPersistenceFile& record) {
        record.IsForceQuitFlagged = true;
        record.ForceQuitSessionTime = sessionTime;
    });
}

// The stored length stays as it was. That does no harm, since Initialize looks at the flag first
// and a new flag brings a new length.
void LogManager::UnsetLogForceQuit() {
    AnalyticsPersistenceManager->SaveAnalyticsPersistenceFile(
        [](AnalyticsPersistenceFile& record) { record.IsForceQuitFlagged = false; });
}

// A missing record, as on a first run, counts as not flagged.
bool LogManager::ShouldLogForceQuit() const {
    const std::optional<AnalyticsPersistenceFile> record = AnalyticsPersistenceManager->GetAnalyticsPersistenceFile();
    return record && record->IsForceQuitFlagged;
}

// The events of this class all leave through here. Without a feature an event is dropped, not
// queued, and the caller is not told.
void LogManager::Log(const AnalyticsEvent& event, Mask mask) const {
    if (Feature) Feature->LogEvent(event, mask);
}

// The event is taken by value because it is renamed between the two sends. The first send must
// come before the renaming, so that the analytics client sees the name the helper gave.
void LogManager::LogTwice(AnalyticsEvent event, const std::string& secondName) const {
    Log(event, kAnalyticsClient);
    event.SetEventName(secondName);
    Log(event, kMobileAnalytics);
}

void LogManager::HandleFirstAppLaunch() {
    Log(AnalyticsHelper::CreateFirstAppLaunchEvent(), kAll);
    // Written to the saves so that later runs skip this event. It is set whether or not Log had a
    // feature to send to.
    SavesController::SetDidLogFirstAppLaunch(true);
}

// A first launch sends two events, the first-launch one and then the ordinary one.
// GetAppLaunchType is called here just once, since a second call would find the flag already
// cleared.
void LogManager::HandleAppLaunch() {
    if (!SavesController::DidLogFirstAppLaunch()) HandleFirstAppLaunch();
    Log(AnalyticsHelper::CreateAppLaunchEvent(GetAppLaunchType()), kAll);
    HandleCustomDimensionForInstallReferrer();
    UpdateHeartbeatDimensions();
}

void LogManager::HandleAppLaunchFromMultitask() {
    // A resume while an ad shows belongs to the ad, so it is not logged as the player's return.
    if (AdsReadings::IsAdShowing()) return;
    Log(AnalyticsHelper::CreateAppLaunchEvent(AppLaunchType::Multitask), kNoEventLog);
    UpdateHeartbeatDimensions();
}

void LogManager::HandleAppExit() {
    if (!AdsReadings::IsAdShowing()) return;
    // The session gives minutes and the event takes seconds: 0.5 minutes is sent as 30.
    Log(AnalyticsHelper::CreateAppExitEvent(AnalyticsSession::SessionDurationInMinutes() * 60), kAll);
}

void LogManager::HandleAppForceQuit() {
    const std::optional<AnalyticsPersistenceFile> record = AnalyticsPersistenceManager->GetAnalyticsPersistenceFile();
    const float minutes = record ? record->ForceQuitSessionTime : 0.0f;
    Log(AnalyticsHelper::CreateAppForceQuitEvent(minutes * 60), kAll);
}

void LogManager::HandleGameStart() { Log(AnalyticsHelper::CreateGameStartEvent(), kNoEventLog); }

void LogManager::HandleGameEnd() {
    Log(AnalyticsHelper::CreateGameEndEvent(), kNoEventLog);
    // Set after the event, so the game-end event itself is logged while the dimension still has
    // its earlier value.
    SetCustomDimension(CustomDimensionType::GameCount, base::ToString(SavesController::GameCount()));
}

void LogManager::HandleSkinChange(const std::string& skinID, const std::string& prevSkinID, std::int32_t totalSkins) {
    Log(AnalyticsHelper::CreateSkinChangeEvent(skinID, prevSkinID, totalSkins), kNoEventLog);
}

void LogManager::HandleSkinUnlock(const std::string& skinID, const std::string& methodName, std::int32_t totalSkins,
                                  std::int32_t reqCount) {
    // The helper takes reqCount before totalSkins, the reverse of this method's order. Both are
    // 32-bit integers, so the compiler would not notice a swap.
    Log(AnalyticsHelper::CreateSkinUnlockedEvent(skinID, methodName, reqCount, totalSkins), kNoEventLog);
}

void LogManager::HandleSkinPurchase(double value, const std::string& type, const std::string& state, const Text& source,
                                    const std::string& itemID, const std::string& softCurrencyType,
                                    std::int32_t itemsGained) {
    Log(AnalyticsHelper::CreateSoftCurrencyPurchaseEvent(value, type, state, source, itemID, itemsGained,
                                                         softCurrencyType),
        kNoEventLog);
}

void LogManager::HandleDailyLoginRewardCollected(std::int32_t amountCollected) {
    Log(AnalyticsHelper::CreateDailyLoginCollectEvent(amountCollected), kNoEventLog);
}

void LogManager::HandleMenuInteraction(EventMenuID menuID, EventMenuState menuState, const std::string& reward,
                                       std::int32_t rewardCount, const std::string& playerChoice, double loadTime,
                                       float timeSec) {
    Log(AnalyticsHelper::CreateMenuInteractEvent(menuID, menuState, reward, rewardCount, playerChoice, loadTime,
                                                 timeSec),
        kNoEventLog);
}

void LogManager::HandleMenuUIShow(EventMenuID menuID, double loadTime) {
    // The configuration switch is tested only here; a Show state passed straight to
    // HandleMenuInteraction is logged regardless. Nothing has been chosen or earned at opening,
    // hence the fixed reward, choice and time.
    if (DoMenuShowLogging()) return;
    HandleMenuInteraction(menuID, EventMenuState::Show, "none", 0, "show", loadTime, 0);
}

void LogManager::HandlePopupInteraction(EventPopupID popupID, EventPopupState popupState, const std::string& reward,
                                        std::int32_t rewardCount, const std::string& playerChoice, double loadTime,
                                        float timeSec, const Text& source) {
    Log(AnalyticsHelper::CreatePlayerUIInteractEvent(popupID, popupState, reward, rewardCount, playerChoice, loadTime,
                                                     timeSec, source),
        kNoEventLog);
}

void LogManager::HandlePopupShow(EventPopupID popupID, double loadTime, const Text& source) {
    // The same gate as for menus, with its own switch; HandlePopupInteraction does not test it.
    if (DoPopupShowLogging()) return;
    HandlePopupInteraction(popupID, EventPopupState::Show, "none", 0, "show", loadTime, 0, source);
}

void LogManager::HandleRateUs(std::int32_t attempts, const std::string& state) {
    Log(AnalyticsHelper::CreateRateUsEvent(attempts, state), kNoEventLog);
}

void LogManager::HandlePlayerDidShareScore(const std::string& network, const std::string& state, const Text& source) {
    Log(AnalyticsHelper::CreatePlayerDidShareScoreEvent(network, state, source), kNoEventLog);
}

double LogManager::ParseRevenue(std::string_view text) {
    double revenue = 0;
    // A text that cannot be read gives 0 instead of an error, so the impression is still logged,
    // just without revenue.
    if (!base::TryParseNumber(text, revenue, base::NumberStyles::Number)) return 0;
    // The finite test is needed beside the range test: a NaN compares false with everything and
    // would pass the second one.
    if (!std::isfinite(revenue) || std::fabs(revenue) > kDecimalMax) return 0;
    return revenue;
}

// Provider "A" with network "B" gives "A - B". Without impression data the separator stays, giving
// "A - ".
std::string LogManager::ImpressionNetworkName(const ImpressionDataObject* impressionData, const AdProvider& provider) {
    return base::Format("{0} - {1}", provider.Name, impressionData != nullptr ? impressionData->NetworkName() : "");
}

namespace {
// Missing impression data counts as zero revenue, so the impression handlers need no null test of
// their own.
double RevenueOf(const Quellix::Quvads::ImpressionDataObject* impressionData) {
    return impressionData != nullptr ? LogManager::ParseRevenue(impressionData->PublisherRevenue()) : 0.0;
}
}  // namespace

// The provider is tested first because the helper gets it by reference. The analytics client
// receives the helper's event name, and mobile analytics the prefix "LTV_Interstitial_" followed
// by the state's text.
void LogManager::HandleInterstitialAd(const AdProvider* provider, AdEventState state, const Text& source,
                                      const Text& errorString) {
    if (provider == nullptr) return;
    LogTwice(AnalyticsHelper::CreateInterstitialAdEvent(*provider, state, source, errorString),
             FIREBASE_LTV_INTERSTITIAL_EVENT + StateText(state));
}

// An impression goes to mobile analytics under the name of the Success state, the same name
// HandleInterstitialAd uses for a success. Whoever counts that name there gets both.
void LogManager::HandleInterstitialAdImpressionEvent(const ImpressionDataObject* impressionData, const Text& source,
                                                     const AdProvider* provider) {
    if (provider == nullptr) return;
    LogTwice(AnalyticsHelper::CreateInterstitialAdImpressionEvent(ImpressionNetworkName(impressionData, *provider),
                                                                  RevenueOf(impressionData), source, provider),
             FIREBASE_LTV_INTERSTITIAL_EVENT + StateText(AdEventState::Success));
}

// Works like HandleInterstitialAd, but with the prefix "LTV_RV_", so the two ad kinds stay apart
// in mobile analytics.
void LogManager::HandleRewardedVideo(const AdProvider* provider, AdEventState state, const Text& source,
                                     const Text& errorString) {
    if (provider == nullptr) return;
    LogTwice(AnalyticsHelper::CreateRewardedVideoEvent(*provider, state, source, errorString),
             FIREBASE_LTV_RV_EVENT + StateText(state));
}

// Shares its mobile analytics name with a rewarded video's Success state, as interstitial
// impressions do with theirs.
void LogManager::HandleRewardedAdImpressionEvent(const ImpressionDataObject* impressionData, const Text& source,
                                                 const AdProvider* provider, const std::string& reward,
                                                 std::int32_t itemsGained) {
    if (provider == nullptr) return;
    LogTwice(AnalyticsHelper::CreateRewardedAdImpressionEvent(ImpressionNetworkName(impressionData, *provider),
                                                              RevenueOf(impressionData), source, provider, reward,
                                                              itemsGained),
             FIREBASE_LTV_RV_EVENT + StateText(AdEventState::Success));
}

// Unlike the full-screen ads, a banner event is logged once, and both networks get the same name.
// Its source is fixed, so callers pass none.
void LogManager::HandleBannerAd(const AdProvider* provider, AdEventState state, const Text& errorString) {
    if (provider == nullptr) return;
    Log(AnalyticsHelper::CreateBannerAdEvent(*provider, state, std::string(kBannerSource), errorString), kNoEventLog);
}

void LogManager::HandleBannerAdImpressionEvent(const ImpressionDataObject* impressionData, const AdProvider* provider) {
    if (provider == nullptr) return;
    // The helper gets only the provider's priority here, while the other impression events hand
    // over the provider itself.
    Log(AnalyticsHelper::CreateBannerAdImpressionEvent(ImpressionNetworkName(impressionData, *provider),
                                                       RevenueOf(impressionData), std::string(kBannerSource),
                                                       provider->Priority),
        kNoEventLog);
}

// A count of 3 goes to attribution as "RV 3 Complete" and then to mobile analytics as
// "RV_3_Complete". Firebase event names may not contain spaces, and the name is changed in place,
// so the attribution send has to come first.
void LogManager::LogRVWatchedMilestoneReached(std::int32_t RVWatchedCount) {
    AnalyticsEvent event(base::Format("RV {0} Complete", RVWatchedCount), "LTV");
    Log(event, kAttribution);
    std::replace(event.Name.begin(), event.Name.end(), ' ', '_');
    Log(event, kMobileAnalytics);
}

// A dimension is sent with both its description and its enum number. Renumbering
// CustomDimensionType would therefore put values under another index.
void LogManager::SetCustomDimension(CustomDimensionType dimension, const std::string& value) {
    if (Feature)
        Feature->SetCustomDimension(ObjectDescription::GetDescription(dimension), static_cast<std::int32_t>(dimension),
                                    value);
}

void LogManager::HandleCustomDimensionForInstallReferrer() {
    using Quellix::InstallReferrerTracker::InstallReferrerTracker;
    const std::string source = InstallReferrerTracker::InstallReferrerSource();
    // The source counts only when the medium is exactly "cross_promo". A source "A" with that
    // medium is sent as "A"; with another medium, or with an empty source, the dimension becomes
    // "unknown".
    const bool crossPromo = !source.empty() && InstallReferrerTracker::InstallReferrerMedium() == "cross_promo";
    SetCustomDimension(CustomDimensionType::CrossPromoInstall, crossPromo ? source : std::string("unknown"));
}

// Sent again at the launch and at each logged return from multitasking, so these dimensions are
// renewed along with the launch event.
void LogManager::UpdateHeartbeatDimensions() {
    SetCustomDimension(CustomDimensionType::DeviceTotalRAM,
                       AnalyticsValue(AnalyticsEventDataExtension::DeviceTotalRAM()).ToText());
    SetCustomDimension(CustomDimensionType::DeviceBrand, AnalyticsEventDataExtension::DeviceBrand());
    SetCustomDimension(CustomDimensionType::IsTablet, AnalyticsEventDataExtension::DeviceIsTablet() ? "True" : "False");
    SetCustomDimension(CustomDimensionType::IsJailbroken, "null");
}

void LogManager::HandleUserFudAmountUpdated(std::int32_t fudAmount) {
    SetCustomDimension(CustomDimensionType::CurrentFudBalance, base::ToString(fudAmount));
}

void LogManager::HandleConfigUpdated(const ConfigUpdatedEvent& arg) {
    // The update event carries a general configuration. One of another type, or none, gives null
    // here and the flight number falls back to "0".
    const auto* config = dynamic_cast<const Config::SharedAppConfig*>(arg.Config.get());
    SetCustomDimension(CustomDimensionType::FlightNumber,
                       config != nullptr ? base::ToString(config->FlightVersion) : std::string(DEFAULT_FLIGHT_ID));
    // The day count is 1 as long as there is no login tracker, so an update arriving that early
    // reports the first day.
    SetCustomDimension(CustomDimensionType::DayOfPlaying, base::ToString(AnalyticsSession::SessionNumberOfDays()));
}

}  // namespace Vornak
