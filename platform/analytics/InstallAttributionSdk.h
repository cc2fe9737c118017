#pragma once
// The install-attribution SDK: one instance per API key; connect (with or
// without a deferred app link), the ads SDK's impressions subscribed, events
// sent by name, opt-out. Every call is journalled with its key
// ("install-attribution.jsonl" in the persistent folder). Once an instance
// has subscribed to impressions, each revenue-paid callback of the attached
// ads SDK is journalled as its "AdImpression" (the ads SDK must outlive the
// attachment).

#include "base/Event.h"
#include "platform/ads/AdsMediationSdk.h"
#include "platform/analytics/SdkJournal.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class InstallAttributionSdk {
public:
    static constexpr const char* kJournalFile = "install-attribution.jsonl";

    class Instance {
    public:
        Instance(SdkJournal& journal, std::string apiKey) : journal_(journal), apiKey_(std::move(apiKey)) {}
        // An empty link connects without one.
        void Connect(const std::string& deferredAppLink = {});
        void SubscribeAdImpressions();
        void SendEvent(const std::string& name);
        void OptOut();
        bool connected() const { return connected_; }
        bool optedOut() const { return optedOut_; }
        bool subscribedAdImpressions() const { return subscribedAdImpressions_; }
        void RecordAdImpression(const AdInfo& adInfo);

    private:
        void Write(const std::string& call, nlohmann::ordered_json values = nlohmann::ordered_json::object());

        SdkJournal& journal_;
        const std::string apiKey_;
        bool connected_ = false;
        bool optedOut_ = false;
        bool subscribedAdImpressions_ = false;
    };

    InstallAttributionSdk(engine::FileService& files, const std::filesystem::path& persistentDataPath)
        : journal_(files, persistentDataPath / kJournalFile) {}
    ~InstallAttributionSdk() { DetachAds(); }
    InstallAttributionSdk(const InstallAttributionSdk&) = delete;
    InstallAttributionSdk& operator=(const InstallAttributionSdk&) = delete;

    // The ads SDK whose paid impressions the subscribed instances receive.
    void AttachAds(AdsMediationSdk& ads);
    void DetachAds();

    // Main thread. The same key gives the same instance.
    Instance& GetInstance(const std::string& apiKey);
    const SdkJournal& journal() const { return journal_; }

private:
    SdkJournal journal_;
    std::map<std::string, std::unique_ptr<Instance>, std::less<>> instances_;
    AdsMediationSdk* ads_ = nullptr;
    std::vector<std::pair<base::Event<const std::string&, const AdInfo&>*, base::EventToken>> adTokens_;
};

}  // namespace platform
