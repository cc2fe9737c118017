#pragma once
// Push messaging's access objects: the device class subscribes to the SDK's
// token and message notifications once, when first started, and hands each
// to the handler on the main thread (the SDK may deliver on any thread).

#include "base/Event.h"
#include "engine/object/Ref.h"
#include "framework/analytics/FirebaseNotificationHandler.h"

#include <memory>

namespace Quellix::Analytics {

class FirebaseCloudMessagingInternal {
public:
    virtual ~FirebaseCloudMessagingInternal() = default;

    engine::Ref<FirebaseNotificationHandler> NotificationHandler;

    virtual void OnFirebaseInitialized();
};

class MobileFirebaseCloudMessagingInternal : public FirebaseCloudMessagingInternal {
public:
    explicit MobileFirebaseCloudMessagingInternal(platform::MobileAnalyticsSdk& sdk) : sdk_(sdk) {}
    ~MobileFirebaseCloudMessagingInternal() override;

    void OnFirebaseInitialized() override;
    bool IsInitialized() const { return _IsInitialized; }

private:
    platform::MobileAnalyticsSdk& sdk_;
    bool _IsInitialized = false;
    base::EventToken tokenToken_;
    base::EventToken messageToken_;
    std::shared_ptr<MobileFirebaseCloudMessagingInternal*> alive_ =
        std::make_shared<MobileFirebaseCloudMessagingInternal*>(this);
};

}  // namespace Quellix::Analytics
