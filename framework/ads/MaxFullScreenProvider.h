#pragma once
// What the MAX interstitial and rewarded providers share: set-up with the
// back-off [0, 2, 4, 8, 16, 32, 64] s, the request and the load outcome, the
// three show refusals, and the forced reload after 30 s or more in the
// background. The format's own SDK calls and callbacks are the derived
// provider's.

#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "framework/ads/AdProvider.h"
#include "framework/ads/MaxImpressionData.h"
#include "framework/ads/MaxSdkBinding.h"
#include "framework/device/UserConsentManager.h"

#include <optional>
#include <string>

namespace Quellix::Quvads {

template <class FormatBase>
class MaxFullScreenProvider : public FormatBase, public UserConsent::IUserConsent {
public:
    double _multitaskInactiveTimeInSeconds = 30;

    const std::string& AdUnitId() const { return this->ConfigurationValue1; }
    // The SDK the provider works through (set by its adapter); none unbinds.
    void BindSdk(platform::AdsMediationSdk* sdk) { binding_.Bind(sdk); }
    bool IsSetUp() const { return _isInitialized; }
    bool IsShowingAd() const { return _isShowing; }

    bool IsReady() const override { return IsAdLoaded(); }
    virtual bool IsAdLoaded() const = 0;
    void DestroyAd() override {}
    void Hide(bool) override {}
    void Pause() override { _multitaskOutDate = engine::Time::utcNow(); }
    void Resume() override {
        if ((engine::Time::utcNow() - _multitaskOutDate).TotalSeconds() < _multitaskInactiveTimeInSeconds) return;
        _forceReload = true;
        this->AdReloadHandler->ForceReload();
    }
    void UpdateUserDidProvideConsent(bool) {}

    void Setup() final {
        if (!SetUpOnce()) return;
        OnSetUp();
        UserConsent::UserConsentManager::AddGDPRCompliatProvider(*this);
        engine::Debug::Log(SetUpLogLine());
        ClearCallbacks();
        RegisterMaxEvents();
    }
    void Load(AdEventDelegate success, AdEventDelegate fail) final {
        if (!_isInitialized) {
            this->State = {AdReadyState::NotMet, AdNoFillCause::None};
            return;
        }
        if (_forceReload) {
            _forceReload = false;
            if (RequestOnForcedReload()) Request(std::move(success), std::move(fail));
            return;
        }
        // `_canLoadAd` first: while requesting or loaded the step asks nothing of the SDK.
        if (_canLoadAd && !IsReady()) Request(std::move(success), std::move(fail));
    }

protected:
    virtual const char* SetUpLogLine() const = 0;
    virtual void OnSetUp() {}
    virtual void RegisterMaxEvents() = 0;
    // Whether a pending forced reload requests now.
    virtual bool RequestOnForcedReload() = 0;

    void OnDestroy() override { binding_.Unsubscribe(); }

    // The common part of Setup; false when the SDK is not ready or it was set up already.
    bool SetUpOnce() {
        if (_isInitialized || !binding_.SdkInitialized()) return false;
        _isInitialized = true;
        this->AdReloadHandler =
            std::make_shared<Quvads::AdReloadHandler>(std::vector<std::int32_t>{0, 2, 4, 8, 16, 32, 64});
        this->AdReloadHandler->StartReloadingAds();
        _canLoadAd = true;
        return true;
    }
    void ClearCallbacks() {
        this->currentSuccessDelegate_ = {};
        this->currentFailDelegate_ = {};
        this->currentImpressionDelegate_ = {};
        this->_RequestSuccessDelegate = {};
        this->_RequestFailDelegate = {};
    }
    void Request(AdEventDelegate success, AdEventDelegate fail) {
        _canLoadAd = false;
        this->_RequestSuccessDelegate = std::move(success);
        this->_RequestFailDelegate = std::move(fail);
        this->_FillStartTime = engine::Time::utcNow();
        SdkLoad();
    }
    void TakeLoaded() {
        this->State = {AdReadyState::Ready, AdNoFillCause::None};
        this->fillTimeElapsed_ = static_cast<float>((engine::Time::utcNow() - this->_FillStartTime).TotalSeconds());
        this->_WaitStartTime = engine::Time::utcNow();
        _canLoadAd = false;
    }
    void TakeLoadFailed(const platform::AdError& error) {
        this->State = LoadStateForError(error.code);
        _canLoadAd = true;
    }
    void CallRequest(const AdEventDelegate& callback, std::optional<std::string> info) {
        if (callback) callback(AdEventResult(this, std::move(info)));
    }
    void ClearRequestCallbacks() {
        this->_RequestSuccessDelegate = {};
        this->_RequestFailDelegate = {};
    }
    // The refusals, then attempt and the SDK show; false when refused.
    bool BeginShow(AdEventDelegate& attempt, AdEventDelegate& success, AdEventDelegate& fail,
                   AdImpressionDelegate& impression) {
        const char* refusal = nullptr;
        if (!_isInitialized) {
            refusal = "Trying to show AdProvider not yet initialised";
        } else if (!IsReady()) {
            _canLoadAd = true;
            refusal = "Trying to show unavailable AdProvider";
        } else if (_isShowing) {
            refusal = "Trying to show AdProvider still showing";
        }
        if (refusal != nullptr) {
            if (fail) fail(AdEventResult(this, std::string(refusal)));
            return false;
        }
        this->waitTimeElapsed_ = static_cast<float>((engine::Time::utcNow() - this->_WaitStartTime).TotalSeconds());
        if (attempt) attempt(AdEventResult(this, std::nullopt));
        this->currentSuccessDelegate_ = std::move(success);
        this->currentFailDelegate_ = std::move(fail);
        this->currentImpressionDelegate_ = std::move(impression);
        return true;
    }
    void CallShow(const AdEventDelegate& callback, std::optional<std::string> info) {
        // A copy: the callback may start the next show, which replaces the kept one.
        const AdEventDelegate call = callback;
        if (call) call(AdEventResult(this, std::move(info)));
    }
    void ReportImpression(const platform::AdInfo& adInfo) {
        const AdImpressionDelegate impression = std::move(this->currentImpressionDelegate_);
        this->currentImpressionDelegate_ = {};
        const MaxImpressionData record(adInfo, this->AdType());
        if (impression) impression(&record, this);
    }

    virtual void SdkLoad() = 0;

    MaxSdkBinding binding_;
    bool _isInitialized = false;
    bool _canLoadAd = false;
    bool _isShowing = false;
    bool _forceReload = false;
    base::DateTime _multitaskOutDate;
};

}  // namespace Quellix::Quvads
