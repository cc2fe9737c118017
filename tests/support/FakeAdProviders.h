/*
 * Stands in for an ad network: code under test loads and shows ads through the usual interfaces,
 * and the test plays the network by invoking a kept callback. Nothing here calls one or changes
 * readiness, so a load leaves the provider unready until the test sets it. Interstitial and
 * rewarded ads use the template directly, while banners add a visible state.
 */
#pragma once
// Ad providers for tests of the ads feature: readiness set by the test,
// every call recorded, the callbacks of the last load and show kept so the
// test can answer them.

#include "framework/ads/AdProvider.h"

#include <string>
#include <vector>

namespace Quellix::Quvads::testing {

template <class Format>
class FakeAdProvider : public Format {
public:
    FakeAdProvider() = default;
    FakeAdProvider(std::string identifier, std::int32_t priority, bool ready = false) : ready(ready) {
        // Copied first because the next line moves from the same string; this-> is needed as the
        // members belong to a dependent base.
        this->Identifier = identifier;
        this->Name = std::move(identifier);
        this->Priority = priority;
    }

    bool IsReady() const override { return ready; }
    void Setup() override { ++setups; }
    void Load(AdEventDelegate success, AdEventDelegate fail) override {
        ++loads;
        // A second load replaces the callbacks of the first, while the count keeps both.
        loadSuccess = std::move(success);
        loadFail = std::move(fail);
    }
    void Show(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
              AdImpressionDelegate impression) override {
        ++shows;
        showAttempt = std::move(attempt);
        showSuccess = std::move(success);
        showFail = std::move(fail);
        showImpression = std::move(impression);
    }
    void DestroyAd() override { ++destroys; }
    void Hide(bool shouldHide) override { hides.push_back(shouldHide); }
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }
    void UpdateWithDeltaTime(float dt) override {
        ++updates;
        // Still runs the format's own per-frame work, which the override would otherwise cut off.
        Format::UpdateWithDeltaTime(dt);
    }

    bool ready = false;
    int setups = 0, loads = 0, shows = 0, destroys = 0, pauses = 0, resumes = 0, updates = 0;
    // Arguments in call order: Hide(true) then Hide(false) leaves {true, false}.
    std::vector<bool> hides;
    AdEventDelegate loadSuccess, loadFail, showAttempt, showSuccess, showFail;
    AdImpressionDelegate showImpression;
};

class FakeBannerProvider : public FakeAdProvider<BannerAdProvider> {
public:
    using FakeAdProvider::FakeAdProvider;
    bool IsShowing() const override { return showing; }
    void Show(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
              AdImpressionDelegate impression) override {
        showing = true;
        FakeAdProvider::Show(std::move(attempt), std::move(success), std::move(fail), std::move(impression));
    }
    // Set by Show and left unchanged by Hide and DestroyAd; a test clears it itself.
    bool showing = false;
};

using FakeInterstitialProvider = FakeAdProvider<InterstitialAdProvider>;
using FakeRewardedProvider = FakeAdProvider<RewardedVideoAdProvider>;

}  // namespace Quellix::Quvads::testing
