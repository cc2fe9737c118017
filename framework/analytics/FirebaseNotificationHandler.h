#pragma once
// What the game does with push messages: a configuration asset (the game's
// subclass); the messaging object calls it on the main thread.

#include "engine/resources/ScriptableObject.h"
#include "platform/analytics/MobileAnalyticsSdk.h"

#include <string>

namespace Quellix::Analytics {

class FirebaseNotificationHandler : public engine::ScriptableObject {
public:
    virtual bool CanHandleCloudMessaging() const { return true; }
    virtual void OnFirebaseTokenReceived(const std::string& token) = 0;
    virtual void OnFirebaseNotificationReceived(const platform::PushMessage& notification) = 0;
};

}  // namespace Quellix::Analytics
