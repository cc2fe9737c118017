/*
 * Turns each call into a line of the journal. Two paths go further: the readiness check answers
 * through a worker thread, and delivered tokens and messages are passed on to the listeners in the
 * caller's thread.
 */
#include "platform/analytics/MobileAnalyticsSdk.h"

namespace platform {

// The journal's path is read from settings_, not from the moved-from parameter; this relies on
// settings_ being declared before journal_.
MobileAnalyticsSdk::MobileAnalyticsSdk(engine::FileService& files, MobileAnalyticsSettings settings)
    : settings_(std::move(settings)), journal_(files, settings_.persistentDataPath / kJournalFile) {}

// Joining first lets a `done` that still uses this SDK finish before the members go.
MobileAnalyticsSdk::~MobileAnalyticsSdk() { WaitForWorkers(); }

void MobileAnalyticsSdk::CheckAndFixDependencies(std::function<void(const std::string& status)> done) {
    journal_.Write("CheckAndFixDependencies");
    // The closure owns copies of the status and the callback, so the worker reads nothing from
    // this object.
    workers_.Start([status = settings_.dependencyStatus, done = std::move(done)] {
        if (done) done(status);
    });
}

void MobileAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    journal_.Write("SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void MobileAnalyticsSdk::LogEvent(const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& parameters) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // A repeated key keeps its first position but takes the last value: level=3 then level=4 is
    // written as one "level" of "4".
    for (const auto& [key, value] : parameters) values[key] = value;
    journal_.Write("LogEvent", {{"name", name}, {"parameters", std::move(values)}});
}

void MobileAnalyticsSdk::SetUserId(const std::string& id) { journal_.Write("SetUserId", {{"id", id}}); }

void MobileAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    journal_.Write("SetUserProperty", {{"name", name}, {"value", value}});
}

void MobileAnalyticsSdk::CrashLog(const std::string& message) { journal_.Write("CrashLog", {{"message", message}}); }

void MobileAnalyticsSdk::SetCrashCollectionEnabled(bool enabled) {
    journal_.Write("SetCrashCollectionEnabled", {{"enabled", enabled}});
}

void MobileAnalyticsSdk::SetCrashUserId(const std::string& id) { journal_.Write("SetCrashUserId", {{"id", id}}); }

void MobileAnalyticsSdk::SetCrashCustomKey(const std::string& key, const std::string& value) {
    journal_.Write("SetCrashCustomKey", {{"key", key}, {"value", value}});
}

void MobileAnalyticsSdk::DeliverToken(const std::string& token) {
    // Written before the listeners run, so the line stands ahead of whatever they journal, and
    // stays if one throws.
    journal_.Write("TokenReceived", {{"token", token}});
    tokenReceived_.Invoke(token);
}

void MobileAnalyticsSdk::DeliverMessage(const PushMessage& message) {
    journal_.Write("MessageReceived", {{"from", message.from}, {"data", message.data}});
    messageReceived_.Invoke(message);
}

void MobileAnalyticsSdk::WaitForWorkers() { workers_.Join(); }

}  // namespace platform
