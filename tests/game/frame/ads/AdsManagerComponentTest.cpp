// The game's ad rules over the ads feature with recording providers: the
// ads-free player, a full show of each format with its analytics, pause and
// close, silencing restored to the player's setting, failures, the death-ad
// rule on a hand-driven UTC clock, and the facade's defaults.

#include "game/frame/ads/AdsManagerComponent.h"

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "framework/ads/QuvadsFeature.h"
#include "game/frame/ads/AdsManager.h"
#include "game/frame/analytics/AnalyticsSession.h"
#include "game/frame/analytics/RVMilestoneLoggingHandler.h"
#include "game/frame/config/GameConfig.h"
#include "game/frame/global/GameController.h"
#include "game/frame/global/SavesController.h"
#include "game/frame/sound/AudioListener.h"
#include "game/frame/sound/SoundController.h"
#include "game/frame/sound/SoundTable.h"
#include "tests/support/AnalyticsHub.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/FakeAdProviders.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vornak::Ads {
namespace {

using Global::SavesController;
using Quellix::Quvads::AdEventResult;
using Quellix::Quvads::testing::FakeBannerProvider;
using Quellix::Quvads::testing::FakeInterstitialProvider;
using Quellix::Quvads::testing::FakeRewardedProvider;
using Quellix::testing::MakeAsset;
using Vornak::testing::AnalyticsHub;
using Vornak::testing::SentEvent;
using Names = std::vector<std::string>;

// Supplies the level's sound controller, the one part of a level these tests need; there is no
// thread dispatcher.
class TestLevel final : public Global::ILevelContext {
public:
    explicit TestLevel(DravEngine::Sound::SoundController& sound) : sound_(&sound) {}
    DravEngine::Sound::SoundController* GetSoundController() override { return sound_.get(); }
    DravEngine::Threading::AmbitThreadDispatcher* GetThreadDispatcher() override { return nullptr; }

private:
    engine::Ref<DravEngine::Sound::SoundController> sound_;
};

// The network name given here is joined to the provider's own name in the paid event.
class Impression final : public Quellix::Quvads::ImpressionDataObject {
public:
    std::string PublisherRevenue() const override { return "0.0005"; }
    std::string NetworkName() const override { return "StandIn"; }
};

// Counts the callbacks, so a test can tell one call from none or two. The callbacks capture this
// object by address, so it has to outlive the show it is passed to.
struct Outcome {
    int successes = 0, fails = 0;
    AdsManager::Callback Success() {
        return [this] { ++successes; };
    }
    AdsManager::Callback Fail() {
        return [this] { ++fails; };
    }
};

class AdsManagerComponentTest : public ::testing::Test {
protected:
    // Static because it is called from the constructor's initializer list, before any member
    // exists. The real asset folder is needed for the sound table loaded in BindLevel.
    static engine::testing::HeadlessEngine::Options GameAssets() {
        engine::testing::HeadlessEngine::Options options;
        options.assetsPath = engine::testing::SourceDir() / "assets";
        return options;
    }

    AdsManagerComponentTest()
        : h(GameAssets()),
          hub(h, [this](engine::GameObject& root) { ads = &root.AddComponent<AdsManagerComponent>(); }) {
        Config::GameConfig::RegisterTemplate(h.engine().resources());
        // The silent driver: sounds load and play, nothing is heard.
        h.engine().audio().Open({});
    }
    ~AdsManagerComponentTest() override {
        // The game controller was given a raw pointer to the level, and the members are destroyed
        // after this body, so the level is unbound first. Tests that bound no level may have no
        // controller instance.
        if (auto* controller = Global::GameController::FindInstance()) controller->UnbindLevelController();
    }

    // The feature with ready providers of each format, the steps run.
    void Start(bool withFeature = true) {
        hub.Start([&] {
            // Without a feature the manager has no providers at all, which is the case of nothing
            // to show.
            if (!withFeature) return;
            feature = MakeAsset<Quellix::Quvads::QuvadsFeature>();
            feature->Init(context);
            interstitial = MakeAsset<FakeInterstitialProvider>("MAX Interstitial", 1, true);
            rewarded = MakeAsset<FakeRewardedProvider>("MAX Rewarded", 1, true);
            banner = MakeAsset<FakeBannerProvider>("MAX Banner", 1, true);
            // Providers are registered as raw pointers; the fixture's references keep them alive
            // and let the tests play the provider's part by calling its callbacks.
            feature->RegisterAdProvider(interstitial.get());
            feature->RegisterAdProvider(rewarded.get());
            feature->RegisterAdProvider(banner.get());
            // Sorting follows registration, so the handlers order lists that already hold their
            // provider.
            feature->InterstitialAdHandler()->SortAdProviders();
            feature->RewardedVideoAdHandler()->SortAdProviders();
            ads->_adsFeature = feature;
        });
        AnalyticsHub::ReportLaunch();
        // Reading the recording also empties it, so the launch events do not turn up in the tests'
        // own counts.
        hub.recording->Sent();
    }
    // A level whose sound controller is the game's table.
    void BindLevel() {
        // A failure here leaves only this helper, not the test that called it.
        ASSERT_TRUE(h.engine().audio().ready());
        sound = &engine::Resources::Load<DravEngine::Sound::SoundTable>("Sounds/SoundTable")->Build();
        h.Step();
        level = std::make_unique<TestLevel>(*sound);
        // The controller gets the bare pointer, so the level member must stay in place until the
        // destructor unbinds it.
        Global::GameController::GetInstance().BindLevelController(level.get());
    }
    float ListenerVolume() const { return DravEngine::Sound::AudioListener::volume(); }

    // First of the members, because the hub is built from it; it is also the last to be destroyed.
    engine::testing::HeadlessEngine h;
    AnalyticsHub hub;
    engine::Ref<AdsManagerComponent> ads;
    Quellix::testing::NullContext context;
    engine::Ref<Quellix::Quvads::QuvadsFeature> feature;
    engine::Ref<FakeInterstitialProvider> interstitial;
    engine::Ref<FakeRewardedProvider> rewarded;
    engine::Ref<FakeBannerProvider> banner;
    DravEngine::Sound::SoundController* sound = nullptr;
    std::unique_ptr<TestLevel> level;
};

TEST_F(AdsManagerComponentTest, AnInterstitialIsLoggedMultitasksAndRestoresTheSound) {
    VORNAK_SKIP_IN_BROWSER_BUILD("SDL has no audio device under node");
    Start();
    ASSERT_EQ(AdsManager::Manager(), ads.get());
    BindLevel();
    Outcome outcome;
    AdsManager::ShowInterstitial("death", outcome.Success(), outcome.Fail());
    ASSERT_EQ(interstitial->shows, 1);
    // The game is already silent once the show is requested, before the provider reports its
    // attempt.
    EXPECT_EQ(ListenerVolume(), 0.0f);
    interstitial->showAttempt(AdEventResult(interstitial, std::nullopt));
    EXPECT_TRUE(AdsManager::IsAdShowing());
    // Reading the names empties the recording too, which is why the next read holds just the exit
    // event.
    EXPECT_EQ(hub.recording->Names(), (Names{"LTV_Ad_Interstitial/16", "LTV_Interstitial_attempt/8"}));

    // The ad takes the application to the background.
    h.clock().AdvanceSeconds(60);
    // The pause comes while an ad is showing, and the exit is therefore logged with the type
    // multitask.
    h.engine().NotifyPause(true);
    const std::vector<SentEvent> exit = hub.recording->Sent();
    ASSERT_EQ(exit.size(), 1u);
    EXPECT_EQ(exit[0].name, "App_Exit");
    EXPECT_EQ(exit[0].mask, 25);
    EXPECT_EQ(exit[0].Text("type"), "multitask");

    Impression impression;
    // The impression, not the close, is what counts: both today's count and the saved total rise
    // here, while the ad is still open.
    interstitial->showImpression(&impression, interstitial.get());
    EXPECT_EQ(AdsManager::TotalInterstitialAdImpressionsToday(), 1);
    EXPECT_EQ(SavesController::AdImpressions()->TotalInterstitialImpressions, 1);
    const std::vector<SentEvent> paid = hub.recording->Sent();
    ASSERT_EQ(paid.size(), 2u);
    // Provider name, a dash, then the network named by the impression object.
    EXPECT_EQ(paid[0].Text("network"), "MAX Interstitial - StandIn");
    EXPECT_EQ(paid[0].Text("count_today"), "1");
    EXPECT_EQ(paid[1].name, "LTV_Interstitial_success");

    // Closed: the ads facade's resume logs the return, the engine's own resume finds the ad gone too.
    interstitial->showSuccess(AdEventResult(interstitial, std::nullopt));
    EXPECT_FALSE(AdsManager::IsAdShowing());
    EXPECT_EQ(outcome.successes, 1);
    // The player's sound setting was left alone in this test, so closing brings the volume back to
    // full.
    EXPECT_EQ(ListenerVolume(), 1.0f);
    const std::vector<SentEvent> back = hub.recording->Sent();
    // No resume is sent to the engine here: closing the ad is enough to log the return, and it is
    // logged once.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "App_Launch");
    EXPECT_EQ(back[0].mask, 24);
    EXPECT_EQ(back[0].Text("type"), "multitask");
}

TEST_F(AdsManagerComponentTest, ARewardedVideoCountsItsImpressionAndAFailureRestoresASilencedGameSilent) {
    VORNAK_SKIP_IN_BROWSER_BUILD("SDL has no audio device under node");
    Start();
    BindLevel();
    // Setting and volume are both off before the show, so a restore to a fixed full volume would
    // be caught by the check after the failure.
    SavesController::SetIsSoundOn(false);
    sound->ChangeSoundVolume(0);
    Outcome outcome;
    // The last two arguments come back in the paid event as its reward and its items gained.
    AdsManager::ShowRV("double_reward", outcome.Success(), outcome.Fail(), "double_fuds", 40);
    rewarded->showAttempt(AdEventResult(rewarded, std::nullopt));
    Impression impression;
    rewarded->showImpression(&impression, rewarded.get());
    // The watched count rises with the impression and does not wait for a success; this ad goes on
    // to fail.
    EXPECT_EQ(RVMilestoneLoggingHandler::RVWatchedCount(), 1);
    EXPECT_EQ(AdsManager::TotalRVAdImpressionsToday(), 1);
    std::vector<SentEvent> sent = hub.recording->Sent();
    // Two events come from the attempt and two from the impression, so the impression's pair
    // starts at index 2.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].name, "LTV_Ad_Video");
    EXPECT_EQ(sent[2].Text("reward"), "double_fuds");
    EXPECT_EQ(sent[2].Text("items_gained"), "40");
    EXPECT_EQ(sent[3].name, "LTV_RV_success");

    // The provider reports a failure with an empty text.
    rewarded->showFail(AdEventResult(rewarded, std::string()));
    // An empty text counts as no message, so the event carries the default wording instead of a
    // blank. The failure also ends the showing state and calls the fail callback once, even though
    // an impression was already counted.
    EXPECT_FALSE(AdsManager::IsAdShowing());
    EXPECT_EQ(outcome.fails, 1);
    EXPECT_EQ(ListenerVolume(), 0.0f);  // the player's setting: sound off
    sent = hub.recording->Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "LTV_Ad_Video");
    EXPECT_EQ(sent[0].mask, 16);
    EXPECT_EQ(sent[0].Text("error_string"), "No error message provided");
    EXPECT_EQ(sent[1].name, "LTV_RV_fail");
    EXPECT_EQ(sent[1].mask, 8);
}

// With no level bound there is no sound controller to silence or restore. The odd value 0.3 would
// reveal either a mute left behind or a reset to 0 or 1.
TEST_F(AdsManagerComponentTest, WithoutALevelTheVolumesStayAsTheyAre) {
    Start();
    DravEngine::Sound::AudioListener::SetVolume(0.3f);
    Outcome outcome;
    AdsManager::ShowRV("start_level_3", outcome.Success(), outcome.Fail(), "start_level_3", 0);
    rewarded->showAttempt(AdEventResult(rewarded, std::nullopt));
    rewarded->showSuccess(AdEventResult(rewarded, std::nullopt));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_FLOAT_EQ(ListenerVolume(), 0.3f);
}

TEST_F(AdsManagerComponentTest, AnAdsFreePlayerIsGrantedEveryShowAtOnceAndGetsNoBanner) {
    hub.Start([&] {
        // Set before the manager receives its feature, so the player is ads-free by the time a
        // banner could be requested. Start is not used, since it offers no place for this.
        engine::PlayerPrefs::SetInt(SavesController::kIsAdsFreeKey, 1);
        feature = MakeAsset<Quellix::Quvads::QuvadsFeature>();
        feature->Init(context);
        banner = MakeAsset<FakeBannerProvider>("MAX Banner", 1, true);
        rewarded = MakeAsset<FakeRewardedProvider>("MAX Rewarded", 1, true);
        feature->RegisterAdProvider(banner.get());
        feature->RegisterAdProvider(rewarded.get());
        feature->RewardedVideoAdHandler()->SortAdProviders();
        ads->_adsFeature = feature;
    });
    // Several frames pass so that a banner requested on a later frame would show up in the load
    // count as well.
    h.Step(3);
    EXPECT_FALSE(feature->IsBannerAdActive());
    EXPECT_EQ(banner->loads, 0);
    Outcome outcome;
    AdsManager::ShowRV("revive", outcome.Success(), outcome.Fail(), "revive", 0);
    // No interstitial provider is registered here, yet the show succeeds: the grant is made
    // without asking for an ad. No provider callback is raised either, so both successes come from
    // the calls themselves.
    AdsManager::ShowInterstitial("death", outcome.Success(), outcome.Fail());
    EXPECT_EQ(outcome.successes, 2);
    EXPECT_EQ(rewarded->shows, 0);
    // Granted shows leave no trace in analytics, not even an attempt.
    EXPECT_TRUE(hub.recording->Sent().empty());
}

TEST_F(AdsManagerComponentTest, NothingToShowFailsAtOnceWithoutSilencing) {
    VORNAK_SKIP_IN_BROWSER_BUILD("SDL has no audio device under node");
    Start(false);
    BindLevel();
    Outcome outcome;
    AdsManager::ShowInterstitial("death", outcome.Success(), outcome.Fail());
    AdsManager::ShowRV("revive", outcome.Success(), outcome.Fail(), "revive", 0);
    // Missing callbacks are accepted: this failing call has nothing to notify, and the count below
    // stays at 2.
    AdsManager::ShowRV("revive", nullptr, nullptr, "revive", 0);
    EXPECT_EQ(outcome.fails, 2);
    // Silence begins only when an ad can be shown. Otherwise no close would follow to bring the
    // sound back.
    EXPECT_EQ(ListenerVolume(), 1.0f);
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    EXPECT_FALSE(ads->IsBannerAdActive());
    EXPECT_FALSE(AdsManager::GetAdProviderWithType(Quellix::Quvads::AdType::Interstitial));
}

// Two rules make an ad due: the third death, or enough time since the last reset. The hand-driven
// clock makes both exact.
TEST_F(AdsManagerComponentTest, ADeathAdIsDueAtTheThirdDeathOrAfterTheMinimumTime) {
    Start();
    // Never reset: the time rule holds.
    EXPECT_TRUE(AdsManager::IsDeathAdsAvailable());
    struct Step {
        double seconds;  // advanced before the death
        bool reset;      // round start before it
        bool due;
    };
    // Seconds are relative to the previous death, so the first four fall at 0, 10, 11 and 41 s
    // after the reset, all under 45. Only the third is due, so the count rule fires at exactly
    // three deaths and not at three or more.
    const std::vector<Step> deaths = {
        {0, true, false},   {10, false, false},  // 1st, 2nd within 45 s of the round start
        {1, false, true},                        // 3rd: by count
        {30, false, false},                      // 4th: count no longer counts
        {15, false, true},                       // 5th: 46 s since the reset
    };
    for (std::size_t i = 0; i < deaths.size(); ++i) {
        // The reset comes before the clock moves, so the step's seconds count from the round
        // start.
        if (deaths[i].reset) AdsManager::ResetDeathAdsTimer();
        h.clock().AdvanceSeconds(deaths[i].seconds);
        // The death is counted before the question is asked, because the rule reads the count
        // including the current death.
        AnalyticsSession::IncrementDeathCountInCurrentSession();
        EXPECT_EQ(AdsManager::IsDeathAdsAvailable(), deaths[i].due) << "death " << i + 1;
    }
    AdsManager::ResetDeathAdsTimer();
    // The time rule is asked directly, leaving the death count out. 44.9 s is too early and 45 s
    // is enough, so the limit itself counts as reached.
    h.clock().AdvanceSeconds(44.9);
    EXPECT_FALSE(ads->DidReachDeathAdsMinAdTime());
    h.clock().AdvanceSeconds(0.1);
    EXPECT_TRUE(ads->DidReachDeathAdsMinAdTime());
}

// Uses no fixture, so no component is ever added. Shows then fail at once, so a caller waiting on
// a callback is still answered, and the reset is harmless.
TEST(AdsManagerTest, WithoutAComponentEveryCallTakesItsDefault) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    int fails = 0;
    AdsManager::ShowInterstitial("death", nullptr, [&] { ++fails; });
    AdsManager::ShowRV(
        "revive", nullptr, [&] { ++fails; }, "revive", 0);
    AdsManager::ResetDeathAdsTimer();
    EXPECT_EQ(fails, 2);
    // The opposite of a component that was never reset, where the time rule already holds: with no
    // component at all, no death ad is offered.
    EXPECT_FALSE(AdsManager::IsDeathAdsAvailable());
    EXPECT_FALSE(AdsManager::IsAdShowing());
    EXPECT_EQ(AdsManager::TotalRVAdImpressionsToday(), 0);
    // The state queries still return usable objects, whose texts are these fixed defaults.
    EXPECT_EQ(AdsManager::InterstitialAdState().AdReadyStateString(), "notmet");
    EXPECT_EQ(AdsManager::RewardedVideoAdState().AdNoFillCauseString(), "none");
}

}  // namespace
}  // namespace Vornak::Ads
