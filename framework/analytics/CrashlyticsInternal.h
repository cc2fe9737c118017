#pragma once
// The crash reporter's access objects: a logging base and the device class
// on the mobile analytics SDK, which keeps log messages until the SDK is
// ready and writes them after the first message that follows readiness.

#include <string>
#include <vector>

namespace platform {
class MobileAnalyticsSdk;
}

namespace Quellix::Analytics {

class CrashlyticsInternal {
public:
    virtual ~CrashlyticsInternal() = default;

    bool IsInitialized = false;

    virtual void LogEvent(const std::string& message);
    virtual void OptOut();
    virtual void SetUserId(const std::string& userId);
    virtual void SetCustomKey(const std::string& key, const std::string& value);
};

class MobileCrashlyticsInternal : public CrashlyticsInternal {
public:
    explicit MobileCrashlyticsInternal(platform::MobileAnalyticsSdk& sdk) : sdk_(sdk) {}

    void LogEvent(const std::string& message) override;
    void OptOut() override;
    void SetUserId(const std::string& userId) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;

private:
    platform::MobileAnalyticsSdk& sdk_;
    std::vector<std::string> _CachedCrashlyticsEvents;
    bool flushed_ = false;
};

}  // namespace Quellix::Analytics
