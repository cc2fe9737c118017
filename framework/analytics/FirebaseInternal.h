#pragma once
// The access objects of the mobile analytics service: a base whose
// operations only write a verbose line (a build without the SDK) and a
// device class on the SDK. The device class answers the readiness check on
// the main thread: the SDK's worker-thread answer goes through
// GlobalDispatcher first.

#include "base/Dictionary.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class MobileAnalyticsSdk;
}

namespace Quellix::Analytics {

struct FirebaseEventMap {
    std::string Name;
    base::Dictionary<std::string, std::string> Attributes;
};

class FirebaseInternal {
public:
    virtual ~FirebaseInternal() = default;

    // Called (main thread) once the SDK is ready.
    std::function<void()> OnInitialized = [] {};
    // Called (main thread) when the readiness check failed, with its status.
    std::function<void(const std::string& status)> OnInitializationFailed = [](const std::string&) {};

    virtual void Init();
    virtual void LogEvent(const FirebaseEventMap& eventMap);
    virtual void OptOut();
    virtual void setUserId(const std::string& userId);
    virtual void SetCustomDimension(const std::string& dimension, const std::string& value);
};

class MobileFirebaseInternal : public FirebaseInternal {
public:
    explicit MobileFirebaseInternal(platform::MobileAnalyticsSdk& sdk) : sdk_(sdk) {}

    void Init() override;
    void LogEvent(const FirebaseEventMap& eventMap) override;
    void OptOut() override;
    void setUserId(const std::string& userId) override;
    void SetCustomDimension(const std::string& dimension, const std::string& value) override;
    bool IsEnabled() const { return _IsEnabled; }

    static constexpr std::string_view AvailableStatus = "Available";

private:
    platform::MobileAnalyticsSdk& sdk_;
    bool _IsEnabled = true;
    // Answers that arrive after the object is gone find nothing.
    std::shared_ptr<MobileFirebaseInternal*> alive_ = std::make_shared<MobileFirebaseInternal*>(this);
};

}  // namespace Quellix::Analytics
