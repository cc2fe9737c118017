#pragma once
// The mobile analytics SDK with its crash reporter and push messaging. Every
// call is journalled ("mobile-analytics.jsonl" in the persistent folder).
//
// The readiness check answers the configured status ("Available" unless a
// test sets another) on a worker thread, as the SDK does. Push messages and
// tokens come from the test hooks DeliverToken and DeliverMessage and reach
// the listeners on the thread that delivers them.

#include "base/Event.h"
#include "engine/threads/ThreadGroup.h"
#include "platform/analytics/SdkJournal.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct MobileAnalyticsSettings {
    std::filesystem::path persistentDataPath;
    std::string dependencyStatus = "Available";
};

struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

class MobileAnalyticsSdk {
public:
    static constexpr const char* kJournalFile = "mobile-analytics.jsonl";

    MobileAnalyticsSdk(engine::FileService& files, MobileAnalyticsSettings settings);
    ~MobileAnalyticsSdk();
    MobileAnalyticsSdk(const MobileAnalyticsSdk&) = delete;
    MobileAnalyticsSdk& operator=(const MobileAnalyticsSdk&) = delete;

    // Readiness: `done` receives the status on a worker thread.
    void CheckAndFixDependencies(std::function<void(const std::string& status)> done);

    // Analytics.
    void SetAnalyticsCollectionEnabled(bool enabled);
    void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters = {});
    void SetUserId(const std::string& id);
    void SetUserProperty(const std::string& name, const std::string& value);

    // Crash reporter.
    void CrashLog(const std::string& message);
    void SetCrashCollectionEnabled(bool enabled);
    void SetCrashUserId(const std::string& id);
    void SetCrashCustomKey(const std::string& key, const std::string& value);

    // Push messaging.
    base::Event<const std::string&>& tokenReceived() { return tokenReceived_; }
    base::Event<const PushMessage&>& messageReceived() { return messageReceived_; }
    void DeliverToken(const std::string& token);
    void DeliverMessage(const PushMessage& message);

    // Waits for the readiness answers so far.
    void WaitForWorkers();
    const SdkJournal& journal() const { return journal_; }

private:
    const MobileAnalyticsSettings settings_;
    SdkJournal journal_;
    base::Event<const std::string&> tokenReceived_;
    base::Event<const PushMessage&> messageReceived_;
    engine::ThreadGroup workers_;
};

}  // namespace platform
