#pragma once
// The game's analytics hub: one operation per game event, each built by
// AnalyticsHelper and sent through the analytics feature with a fixed
// network mask (25 event log, mobile analytics and analytics client; 24
// without the event log; 16 analytics client; 8 mobile analytics; 4
// attribution). It keeps the custom dimensions current and follows the
// application's life: the launch once per run (reported by the loader),
// multitask out (logged only while an ad shows) and in, and the force quit
// of a run that ended without coming back to the foreground, kept in the
// persisted analytics record.
//
// A start-up step (110) on a scene object of the first scene, reached by
// everyone through SharedInstance (none: calls are dropped). Pause and
// resume are ignored until its step has run. The pause's bookkeeping is
// flushed to disk at once, so a run killed in the background still leaves
// its force-quit flag. Main thread.

#include "engine/object/Ref.h"
#include "framework/ads/AdProvider.h"
#include "framework/analytics/AnalyticsFeature.h"
#include "framework/config/ConfigUpdatedEvent.h"
#include "game/frame/analytics/AnalyticsEnums.h"
#include "game/frame/analytics/AnalyticsHelper.h"
#include "game/frame/analytics/AnalyticsPersistence.h"
#include "game/frame/startup/GameInitialization.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Vornak {

class LogManager : public GameInitialization {
public:
    using AdEventState = AnalyticsHelper::AdEventState;
    using AdProvider = Quellix::Quvads::AdProvider;
    using ImpressionDataObject = Quellix::Quvads::ImpressionDataObject;
    using Mask = Quellix::Analytics::QxAnalyticsNetworkType;
    using Text = AnalyticsHelper::Text;

    static constexpr const char* DEFAULT_FLIGHT_ID = "0";
    static constexpr std::int32_t MULTITASK_MIN_TIME_LOGIN = 30;
    static constexpr bool DO_POPUP_SHOW_LOGGING_DEFAULT = true;
    static constexpr bool DO_MENU_SHOW_LOGGING_DEFAULT = true;
    static constexpr const char* FIREBASE_LTV_INTERSTITIAL_EVENT = "LTV_Interstitial_";
    static constexpr const char* FIREBASE_LTV_RV_EVENT = "LTV_RV_";

    engine::Ref<Quellix::Analytics::AnalyticsFeature> Feature;
    std::unique_ptr<IAnalyticsPersistenceManager> AnalyticsPersistenceManager =
        std::make_unique<AnalyticsPersistenceManagerAdapter>();

    static LogManager* SharedInstance();
    static bool DidTapPushNotification();
    static void SetDidTapPushNotification(bool tapped);
    static bool DidMultitask();
    static void SetDidMultitask(bool multitasked);
    // The launch event of this run was logged (the loader's report).
    static bool DidLaunchApp();
    // True without local configuration.
    static bool DoPopupShowLogging();
    static bool DoMenuShowLogging();
    // 30 without configuration; nothing reads it.
    static std::int32_t MultitaskMinTimeForLogin();

    GameInitializationPriority InitPriority() const override { return GameInitializationPriority::LogManager; }
    engine::Routine Initialize() override;
    bool IsStarted() const { return _IsStarted; }

    // Application life.
    void HandleFirstAppLaunch();
    void HandleAppLaunch();
    void HandleAppLaunchFromMultitask();
    void HandleAppExit();
    void HandleAppForceQuit();
    // A resume (the ads facade calls it when a full-screen ad has closed).
    void OnApplicationResume();
    void SetLogForceQuit(float sessionTime);
    void UnsetLogForceQuit();
    bool ShouldLogForceQuit() const;
    AppLaunchType GetAppLaunchType();
    bool ShouldEnableLocalyticsLogging() const { return true; }

    // Gameplay, screens and marketing.
    void HandleGameStart();
    void HandleGameEnd();
    void HandleSkinChange(const std::string& skinID, const std::string& prevSkinID, std::int32_t totalSkins);
    void HandleSkinUnlock(const std::string& skinID, const std::string& methodName, std::int32_t totalSkins,
                          std::int32_t reqCount);
    void HandleSkinPurchase(double value, const std::string& type, const std::string& state, const Text& source,
                            const std::string& itemID, const std::string& softCurrencyType, std::int32_t itemsGained);
    void HandleDailyLoginRewardCollected(std::int32_t amountCollected);
    void HandleMenuInteraction(EventMenuID menuID, EventMenuState menuState, const std::string& reward,
                               std::int32_t rewardCount, const std::string& playerChoice, double loadTime,
                               float timeSec);
    // Logged only while DoMenuShowLogging is false.
    void HandleMenuUIShow(EventMenuID menuID, double loadTime);
    void HandlePopupInteraction(EventPopupID popupID, EventPopupState popupState, const std::string& reward,
                                std::int32_t rewardCount, const std::string& playerChoice, double loadTime,
                                float timeSec, const Text& source);
    // Logged only while DoPopupShowLogging is false.
    void HandlePopupShow(EventPopupID popupID, double loadTime, const Text& source);
    void HandleRateUs(std::int32_t attempts, const std::string& state);
    void HandlePlayerDidShareScore(const std::string& network, const std::string& state, const Text& source);

    // Ads; nothing without a provider.
    void HandleInterstitialAd(const AdProvider* provider, AdEventState state, const Text& source,
                              const Text& errorString);
    void HandleInterstitialAdImpressionEvent(const ImpressionDataObject* impressionData, const Text& source,
                                             const AdProvider* provider);
    void HandleRewardedVideo(const AdProvider* provider, AdEventState state, const Text& source,
                             const Text& errorString);
    void HandleRewardedAdImpressionEvent(const ImpressionDataObject* impressionData, const Text& source,
                                         const AdProvider* provider, const std::string& reward,
                                         std::int32_t itemsGained);
    void HandleBannerAd(const AdProvider* provider, AdEventState state, const Text& errorString);
    void HandleBannerAdImpressionEvent(const ImpressionDataObject* impressionData, const AdProvider* provider);
    void LogRVWatchedMilestoneReached(std::int32_t RVWatchedCount);
    // A publisher-revenue text as an invariant decimal; 0 when it does not
    // parse, is not finite or lies outside the decimal range.
    static double ParseRevenue(std::string_view text);

    // Custom dimensions.
    void SetCustomDimension(CustomDimensionType dimension, const std::string& value);
    void HandleCustomDimensionForInstallReferrer();
    void UpdateHeartbeatDimensions();
    void HandleUserFudAmountUpdated(std::int32_t fudAmount);
    void HandleConfigUpdated(const Quellix::Observing::ConfigUpdatedEvent& arg);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void OnPauseChanged(bool paused);
    void Log(const Quellix::Analytics::AnalyticsEvent& event, Mask mask) const;
    // To the analytics client, then under `secondName` to the mobile analytics service.
    void LogTwice(Quellix::Analytics::AnalyticsEvent event, const std::string& secondName) const;
    static std::string ImpressionNetworkName(const ImpressionDataObject* impressionData, const AdProvider& provider);

    bool _IsStarted = false;
    bool paused_ = false;
    std::optional<Quellix::Observing::GlobalObserver::Callback<Quellix::Observing::ConfigUpdatedEvent>> configObserver_;
};

}  // namespace Vornak
