/*
 * Keeps one Instance per API key, made on first request, and puts their calls into one shared
 * journal. While an ads SDK is attached, its three revenue-paid events feed the instances. The
 * listener looks at the instances when an event fires, so attaching and subscribing may happen in
 * either order.
 */
#include "platform/analytics/InstallAttributionSdk.h"

namespace platform {

InstallAttributionSdk::Instance& InstallAttributionSdk::GetInstance(const std::string& apiKey) {
    auto& instance = instances_[apiKey];
    // Instances are not erased while the SDK lives, so a returned reference stays valid that long.
    if (!instance) instance = std::make_unique<Instance>(journal_, apiKey);
    return *instance;
}

void InstallAttributionSdk::Instance::Write(const std::string& call, nlohmann::ordered_json values) {
    // The key goes in first and so leads the values; a value itself named "apiKey" would overwrite
    // it.
    nlohmann::ordered_json line = {{"apiKey", apiKey_}};
    for (auto& [key, value] : values.items()) line[key] = std::move(value);
    journal_.Write(call, std::move(line));
}

void InstallAttributionSdk::Instance::Connect(const std::string& deferredAppLink) {
    connected_ = true;
    if (deferredAppLink.empty()) {
        Write("Connect");
    } else {
        Write("Connect", {{"deferredAppLink", deferredAppLink}});
    }
}

void InstallAttributionSdk::Instance::SubscribeAdImpressions() {
    subscribedAdImpressions_ = true;
    Write("SubscribeAdImpressions");
}

void InstallAttributionSdk::Instance::RecordAdImpression(const AdInfo& adInfo) {
    Write("AdImpression", {{"adUnitId", adInfo.adUnitId},
                           {"format", adInfo.format},
                           {"networkName", adInfo.networkName},
                           {"revenue", adInfo.revenue}});
}

void InstallAttributionSdk::AttachAds(AdsMediationSdk& ads) {
    // Attaching again first drops the earlier listeners; otherwise one paid impression would be
    // journalled twice.
    DetachAds();
    ads_ = &ads;
    for (auto* paid : {&ads.banner().revenuePaid, &ads.interstitial().revenuePaid, &ads.rewarded().revenuePaid}) {
        adTokens_.emplace_back(paid, paid->Add([this](const std::string&, const AdInfo& adInfo) {
            for (auto& [key, instance] : instances_) {
                if (instance->subscribedAdImpressions()) instance->RecordAdImpression(adInfo);
            }
        }));
    }
}

void InstallAttributionSdk::DetachAds() {
    // Each token goes back to the event that issued it. With no tokens the loop does nothing, so
    // detaching twice is harmless.
    for (auto& [event, token] : adTokens_) event->Remove(token);
    adTokens_.clear();
    ads_ = nullptr;
}

void InstallAttributionSdk::Instance::SendEvent(const std::string& name) {
    // An opted-out user's events are not sent; the journal still shows the attempt.
    Write("SendEvent", {{"name", name}, {"sent", !optedOut_}});
}

void InstallAttributionSdk::Instance::OptOut() {
    optedOut_ = true;
    Write("OptOut");
}

}  // namespace platform
