#include "platform/analytics/InstallAttributionSdk.h"

namespace platform {

InstallAttributionSdk::Instance& InstallAttributionSdk::GetInstance(const std::string& apiKey) {
    auto& instance = instances_[apiKey];
    if (!instance) instance = std::make_unique<Instance>(journal_, apiKey);
    return *instance;
}

void InstallAttributionSdk::Instance::Write(const std::string& call, nlohmann::ordered_json values) {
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

void InstallAttributionSdk::Instance::SubscribeAdImpressions() { Write("SubscribeAdImpressions"); }

void InstallAttributionSdk::Instance::SendEvent(const std::string& name) {
    // An opted-out user's events are not sent; the journal still shows the attempt.
    Write("SendEvent", {{"name", name}, {"sent", !optedOut_}});
}

void InstallAttributionSdk::Instance::OptOut() {
    optedOut_ = true;
    Write("OptOut");
}

}  // namespace platform
