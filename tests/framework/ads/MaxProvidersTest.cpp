// The MAX providers on the ads stand-in: load states by error code, the
// show refusals, the interstitial's success at close, the reward rule with
// its 1 s countdown on game time, the background reload, banners, and the
// callbacks each ignores.

#include "framework/ads/MaxRewardedProvider.h"

#include "framework/ads/AdAvailabilityEvents.h"
#include "framework/ads/MaxImpressionData.h"
#include "tests/support/AdsStandIn.h"

#include <gtest/gtest.h>

namespace Quellix::Quvads {
namespace {

using testing::AdsStandIn;
using testing::kBannerUnit;
using testing::kInterstitialUnit;
using testing::kRewardedUnit;

// Checks the interstitial, rewarded and banner providers against a scripted SDK. A test asks for
// an ad directly or through the provider's back-off, lets frames or seconds pass so that the SDK
// answers, and collects the results in an Outcomes record through the delegates it hands out.
// Where the order or timing of events matters, tests raise the SDK's events by hand instead. Each
// event names its ad unit, and that name decides whether a provider reacts.
struct Outcomes {
    int attempts = 0, successes = 0, fails = 0, impressions = 0;
    // Kept in the order of arrival, so one record can collect the refusals of several shows. The
    // optional keeps a failure without a text apart from one with an empty text.
    std::vector<std::optional<std::string>> failInfos;
    std::string impressionFormat, impressionRevenue;

    // The delegates capture this record's address, so it must stay alive and in place for as long
    // as a provider may still call them.
    AdEventDelegate Attempt() {
        return [this](const AdEventResult&) { ++attempts; };
    }
    AdEventDelegate Success() {
        return [this](const AdEventResult&) { ++successes; };
    }
    AdEventDelegate Fail() {
        return [this](const AdEventResult& result) {
            ++fails;
            failInfos.push_back(result.Info);
        };
    }
    // Expects non-null data. The revenue is read from any impression, but the format is filled in
    // only when the data is the MAX kind.
    AdImpressionDelegate Impression() {
        return [this](const ImpressionDataObject* data, AdProvider*) {
            ++impressions;
            impressionRevenue = data->PublisherRevenue();
            if (const auto* max = dynamic_cast<const MaxImpressionData*>(data)) impressionFormat = max->AdTypeText();
        };
    }
};

class MaxProvidersTest : public ::testing::Test {
protected:
    // Leaves the providers set up before each test body, so a test that needs one without set-up
    // has to make its own.
    MaxProvidersTest() { ads.InitializedAdapter(); }

    // Asks for an ad through the provider's own back-off and lets it load.
    void LoadThroughBackOff(AdProvider& provider) {
        // A single update is enough for the first request, because the first back-off interval is
        // 0. The 0.2 s that follow give the SDK time to answer.
        provider.UpdateWithDeltaTime(AdsStandIn::kFrame);
        ads.Seconds(0.2);
    }
    void ShowRewarded(Outcomes& outcomes) {
        ads.rewarded->Show(outcomes.Attempt(), outcomes.Success(), outcomes.Fail(), outcomes.Impression());
        ads.Frames(1);  // displayed
    }
    // Raises the reward alone, with no close, so that a test can choose the order and the gap
    // between the two.
    void Reward() {
        ads.sdk->rewardReceived().Invoke(kRewardedUnit, platform::AdReward{"coins", 1},
                                         platform::AdInfo{kRewardedUnit, "rewarded"});
    }
    // Raises only the close event. The SDK's own show is not ended by it, so tests that use this
    // also call Skip before the next show.
    void Close() { ads.sdk->rewarded().hidden.Invoke(kRewardedUnit, platform::AdInfo{kRewardedUnit, "rewarded"}); }

    AdsStandIn ads;
};

TEST_F(MaxProvidersTest, LoadFailureCodesSetTheStateAndReachTheRequestFailCallback) {
    struct Case {
        int code;
        AdNoFillCause cause;
    };
    const Case cases[] = {{204, AdNoFillCause::Waterfall},  {-5001, AdNoFillCause::Waterfall},
                          {-1009, AdNoFillCause::Internet}, {-1001, AdNoFillCause::Internet},
                          {-1000, AdNoFillCause::Internet}, {-4205, AdNoFillCause::None}};
    for (const Case& c : cases) {
        for (const bool rewarded : {false, true}) {
            // Both arms of the conditional must yield the same type, so one is cast to the base
            // reference and the other converts to it.
            AdProvider& provider = rewarded ? static_cast<AdProvider&>(*ads.rewarded) : *ads.interstitial;
            const char* unit = rewarded ? kRewardedUnit : kInterstitialUnit;
            // The answer is scripted before the load is asked for, as it decides how that load
            // ends.
            ads.sdk->ScriptLoads(unit, c.code);
            Outcomes outcomes;
            provider.Load(outcomes.Success(), outcomes.Fail());
            ads.Seconds(0.2);
            // Every code ends in no fill and differs only in the cause: 204 gives Waterfall, -1009
            // gives Internet, and -4205 is still no fill but with no cause.
            EXPECT_EQ(provider.State, (AdLoadState{AdReadyState::NoFill, c.cause})) << c.code;
            ASSERT_EQ(outcomes.fails, 1) << c.code;
            EXPECT_EQ(outcomes.failInfos[0], "Scripted failure");
        }
    }
    // No error code means that the load succeeds, which must also clear the no-fill state left by
    // the last case.
    ads.sdk->ScriptLoads(kInterstitialUnit, std::nullopt);
    Outcomes outcomes;
    ads.interstitial->Load(outcomes.Success(), outcomes.Fail());
    ads.Seconds(0.2);
    EXPECT_EQ(ads.interstitial->State, (AdLoadState{AdReadyState::Ready, AdNoFillCause::None}));
    EXPECT_EQ(outcomes.successes, 1);
    EXPECT_GE(ads.interstitial->FillTimeElapsed(), 0);
}

TEST_F(MaxProvidersTest, ALoadBeforeSetUpIsNotMetAndShowsAreRefusedWithTheirTexts) {
    // Made outside the adapter and never set up. It does have an ad unit, so the missing set-up is
    // what holds it back.
    auto fresh = Quellix::testing::MakeAsset<MaxInterstitialProvider>();
    fresh->ConfigurationValue1 = "fresh-unit";
    Outcomes outcomes;
    fresh->Load(outcomes.Success(), outcomes.Fail());
    EXPECT_EQ(fresh->State, (AdLoadState{AdReadyState::NotMet, AdNoFillCause::None}));
    fresh->Show(outcomes.Attempt(), outcomes.Success(), outcomes.Fail(), {});
    // This one is set up but has nothing loaded, so it is refused for a different reason than the
    // one above.
    ads.interstitial->Show(outcomes.Attempt(), outcomes.Success(), outcomes.Fail(), {});
    LoadThroughBackOff(*ads.interstitial);
    ASSERT_TRUE(ads.interstitial->IsReady());
    // The SDK reports it displayed while it still answers ready.
    ads.sdk->interstitial().displayed.Invoke(kInterstitialUnit, platform::AdInfo{});
    ads.interstitial->Show(outcomes.Attempt(), outcomes.Success(), outcomes.Fail(), {});
    // One text for each show, in the order of the calls. The early load adds none, so it changed
    // the state without calling the fail callback.
    EXPECT_EQ(outcomes.failInfos,
              (std::vector<std::optional<std::string>>{"Trying to show AdProvider not yet initialised",
                                                       "Trying to show unavailable AdProvider",
                                                       "Trying to show AdProvider still showing"}));
    // A refused show does not count as an attempt either.
    EXPECT_EQ(outcomes.attempts + outcomes.successes, 0);
}

TEST_F(MaxProvidersTest, AnInterstitialSucceedsAtItsCloseAndReportsItsImpression) {
    std::vector<bool> availability;
    // Held in a named variable because the same listener is needed again to remove it.
    const Observing::GlobalObserver::Callback<OnInterstitialAvailabilityChangedEvent> listener =
        [&](const OnInterstitialAvailabilityChangedEvent& event) { availability.push_back(event.IsAvailable); };
    Observing::GlobalObserver::AddObserver(listener);
    LoadThroughBackOff(*ads.interstitial);
    Outcomes outcomes;
    ads.interstitial->Show(outcomes.Attempt(), outcomes.Success(), outcomes.Fail(), outcomes.Impression());
    // The attempt is reported inside Show, before any frame has passed.
    EXPECT_EQ(outcomes.attempts, 1);
    ads.Frames(2);
    EXPECT_EQ(outcomes.impressions, 1);
    EXPECT_EQ(outcomes.impressionFormat, "interstitial");
    EXPECT_EQ(outcomes.impressionRevenue, "0.0005");
    EXPECT_EQ(outcomes.successes, 0) << "not before the close";
    ads.sdk->Skip();
    ads.Frames(2);
    EXPECT_EQ(outcomes.successes, 1);
    EXPECT_EQ(outcomes.fails, 0);
    // True comes from the load and false from the show that used the ad up. The close adds no
    // further event.
    EXPECT_EQ(availability, (std::vector<bool>{true, false}));
    // The observer is global while the listener writes to a local vector, so it must be gone
    // before the test ends. Removing it here also keeps the next load out of the list.
    Observing::GlobalObserver::RemoveObserver(listener);

    ads.sdk->ScriptShows(kInterstitialUnit, platform::ShowEnding::DisplayFailed);
    LoadThroughBackOff(*ads.interstitial);
    // Empty delegates are allowed: the failure still arrives without an attempt or impression
    // callback. It is the only text in the record because the first show did not fail.
    ads.interstitial->Show({}, outcomes.Success(), outcomes.Fail(), {});
    ads.Frames(2);
    EXPECT_EQ(outcomes.failInfos, (std::vector<std::optional<std::string>>{"The ad failed to display"}));
}

TEST_F(MaxProvidersTest, ASecondShowInTheFrameOfTheFirstFailsAndTheFirstStillEnds) {
    LoadThroughBackOff(*ads.interstitial);
    Outcomes first, second;
    ads.interstitial->Show(first.Attempt(), first.Success(), first.Fail(), {});
    // No frame has passed, so the SDK has not yet reported the first ad as displayed. The refusal
    // is therefore "unavailable" and not "still showing".
    ads.interstitial->Show(second.Attempt(), second.Success(), second.Fail(), {});
    EXPECT_EQ(second.failInfos, (std::vector<std::optional<std::string>>{"Trying to show unavailable AdProvider"}));
    ads.Frames(2);
    ads.sdk->Skip();
    ads.Frames(2);
    // The refused show must not replace the callbacks of the first, or this success would land in
    // the second record.
    EXPECT_EQ(first.successes, 1);
    EXPECT_EQ(first.fails + second.successes, 0);
}

TEST_F(MaxProvidersTest, TheRewardRuleGrantsOnlyWhenBothEndsComeWithinASecond) {
    struct Step {
        // Seconds since the start of the sequence, not since the previous step. For steps at 0 and
        // 0.5 the loop waits 0 and then 0.5 s.
        double at;
        bool reward;  // else the close
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int successes;
        std::optional<std::string> fail;
    };
    // Whichever end comes first starts a 1 s countdown, and the failure text names the one still
    // missing when it runs out. In the last case that happens at 1 s, so the close at 1.5 s comes
    // too late to grant the reward.
    const Case cases[] = {
        {"reward, close 0.5 s later", {{0, true}, {0.5, false}}, 1, std::nullopt},
        {"close, reward 0.5 s later", {{0, false}, {0.5, true}}, 1, std::nullopt},
        {"close alone", {{0, false}}, 0, "RV rewarded callback was not called"},
        {"reward alone", {{0, true}}, 0, "RV closed callback was not called"},
        {"reward, close 1.5 s later", {{0, true}, {1.5, false}}, 0, "RV closed callback was not called"},
    };
    for (const Case& c : cases) {
        LoadThroughBackOff(*ads.rewarded);
        ASSERT_TRUE(ads.rewarded->IsReady()) << c.name;
        Outcomes outcomes;
        ShowRewarded(outcomes);
        double now = 0;
        for (const Step& step : c.steps) {
            ads.Seconds(step.at - now);
            now = step.at;
            step.reward ? Reward() : Close();
        }
        // Outlasts the countdown in every case. Exact counts then show that a late end adds
        // neither a success nor a second failure.
        ads.Seconds(3);
        EXPECT_EQ(outcomes.successes, c.successes) << c.name;
        EXPECT_EQ(outcomes.fails, c.fail ? 1 : 0) << c.name;
        if (c.fail && !outcomes.failInfos.empty()) {
            EXPECT_EQ(outcomes.failInfos[0], c.fail) << c.name;
        }
        // The events above were raised by hand, so the SDK's own show is still open. Ending it
        // lets the next case load and show.
        ads.sdk->Skip();
        ads.Frames(2);
    }
}

TEST_F(MaxProvidersTest, ACountdownActsOnlyOnTheShowThatStartedIt) {
    LoadThroughBackOff(*ads.rewarded);
    Outcomes first;
    ShowRewarded(first);
    Reward();  // the first show's countdown starts here
    ads.Seconds(0.5);
    ads.sdk->Skip();  // the stand-in closes it: success
    ads.Frames(1);
    ASSERT_EQ(first.successes, 1);
    LoadThroughBackOff(*ads.rewarded);  // 0.2 s
    Outcomes second;
    ShowRewarded(second);  // within 1 s of the first one's start
    // The first countdown began about 0.5 + 0.2 s before the second show, so it ends about 0.3 s
    // into this wait. The second show has had neither of its ends yet and would fail if the
    // countdown were not tied to its own show.
    ads.Seconds(0.5);      // the first countdown has run out
    EXPECT_EQ(second.fails, 0) << "the first show's countdown must not fail the second";
    Reward();
    ads.sdk->Skip();
    ads.Frames(2);
    EXPECT_EQ(second.successes, 1);
    // Long enough for the second show's countdown to run out as well. Having succeeded already, it
    // must not fail afterwards.
    ads.Seconds(2);
    EXPECT_EQ(first.fails + second.fails, 0);
}

TEST_F(MaxProvidersTest, ThirtySecondsInTheBackgroundForceOneFreshRequestUnlessShowing) {
    LoadThroughBackOff(*ads.interstitial);
    ASSERT_EQ(ads.sdk->loadCalls(kInterstitialUnit), 1);
    // Moves the clock without running frames, as time passes in the background. The second update
    // checks that the forced request is made once and not repeated on each update.
    const auto away = [&](double seconds) {
        ads.interstitial->Pause();
        ads.h.clock().AdvanceSeconds(seconds);
        ads.interstitial->Resume();
        ads.interstitial->UpdateWithDeltaTime(AdsStandIn::kFrame);
        ads.interstitial->UpdateWithDeltaTime(AdsStandIn::kFrame);
    };
    away(29);
    EXPECT_EQ(ads.sdk->loadCalls(kInterstitialUnit), 1);
    // The limit includes 30 s itself: 29 s made no request, and exactly 30 s makes one.
    away(30);
    EXPECT_EQ(ads.sdk->loadCalls(kInterstitialUnit), 2) << "even with an ad loaded";
    // Marks the interstitial as showing without a real show, which is enough to hold back the
    // reload.
    ads.sdk->interstitial().displayed.Invoke(kInterstitialUnit, platform::AdInfo{});
    away(30);
    EXPECT_EQ(ads.sdk->loadCalls(kInterstitialUnit), 2) << "a showing interstitial is not reloaded";

    LoadThroughBackOff(*ads.rewarded);
    // Compared with a count taken here, so the check does not depend on how many loads came
    // earlier.
    const int before = ads.sdk->loadCalls(kRewardedUnit);
    ads.rewarded->Pause();
    ads.h.clock().AdvanceSeconds(30);
    ads.rewarded->Resume();
    ads.rewarded->UpdateWithDeltaTime(AdsStandIn::kFrame);
    EXPECT_EQ(ads.sdk->loadCalls(kRewardedUnit), before + 1);
}

TEST_F(MaxProvidersTest, CallbacksOfAnotherAdUnitAreIgnored) {
    Outcomes outcomes;
    ads.interstitial->Load(outcomes.Success(), outcomes.Fail());
    // The load is still pending here, so a provider that did not compare the unit would take one
    // of these events as its own answer.
    ads.sdk->interstitial().loaded.Invoke("other-unit", platform::AdInfo{});
    ads.sdk->interstitial().loadFailed.Invoke("other-unit", platform::AdError{204, "x"});
    ads.sdk->rewarded().hidden.Invoke("other-unit", platform::AdInfo{});
    ads.sdk->banner().revenuePaid.Invoke("other-unit", platform::AdInfo{});
    EXPECT_EQ(outcomes.successes + outcomes.fails, 0);
    ads.Seconds(0.2);
    EXPECT_EQ(outcomes.successes, 1) << "its own unit's load";
}

TEST_F(MaxProvidersTest, BannersLoadAtTheTopOnWhiteReportEveryLoadAndStayDestroyed) {
    Outcomes outcomes;
    // Position and background are checked before any time passes, so they are already given to the
    // SDK during the load call.
    ads.banner->Load(outcomes.Success(), outcomes.Fail());
    EXPECT_EQ(ads.sdk->bannerPosition(kBannerUnit), platform::BannerPosition::TopCenter);
    EXPECT_EQ(ads.sdk->bannerBackground(kBannerUnit), (platform::BannerColor{1, 1, 1, 1}));
    ads.Seconds(0.2);
    EXPECT_EQ(outcomes.successes, 1);
    ASSERT_TRUE(ads.banner->IsReady());
    ads.banner->Show({}, {}, {}, outcomes.Impression());
    EXPECT_TRUE(ads.sdk->bannerVisible(kBannerUnit));
    ads.banner->Hide(true);
    EXPECT_FALSE(ads.sdk->bannerVisible(kBannerUnit));
    // Only lifts the hiding. No second Show is needed before the refresh.
    ads.banner->Hide(false);
    ads.Seconds(30);  // the stand-in refreshes the banner
    EXPECT_EQ(outcomes.successes, 2) << "every load of the banner";
    EXPECT_EQ(outcomes.impressions, 1);
    EXPECT_EQ(outcomes.impressionFormat, "banner");

    ads.banner->DestroyAd();
    EXPECT_FALSE(ads.banner->IsShowing());
    EXPECT_FALSE(ads.sdk->bannerVisible(kBannerUnit));
    // A load that arrives after the destruction must neither reach the callback nor make the
    // banner ready again.
    ads.sdk->banner().loaded.Invoke(kBannerUnit, platform::AdInfo{});
    EXPECT_EQ(outcomes.successes, 2) << "destroyed for good";
    EXPECT_FALSE(ads.banner->IsReady());
}

}  // namespace
}  // namespace Quellix::Quvads
