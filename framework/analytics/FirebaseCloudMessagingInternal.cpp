/*
 * Brings push tokens and messages from the SDK to the notification handler. The first start
 * subscribes to both SDK events, each callback queues its data on GlobalDispatcher, and the queued
 * step looks up the object and its handler. The destructor ends the subscriptions.
 */
#include "framework/analytics/FirebaseCloudMessagingInternal.h"

#include "framework/ambit/Log.h"
#include "framework/threading/GlobalDispatcher.h"

namespace Quellix::Analytics {

void FirebaseCloudMessagingInternal::OnFirebaseInitialized() { Log::Verbose("FCM", "FCM initialized"); }

MobileFirebaseCloudMessagingInternal::~MobileFirebaseCloudMessagingInternal() {
    // Without a start there are no subscriptions to remove.
    if (!_IsInitialized) return;
    sdk_.tokenReceived().Remove(tokenToken_);
    sdk_.messageReceived().Remove(messageToken_);
}

void MobileFirebaseCloudMessagingInternal::OnFirebaseInitialized() {
    // A second subscription would deliver each message twice.
    if (_IsInitialized) return;
    _IsInitialized = true;
    // The callbacks hold a weak pointer instead of this, because a queued step can run after the
    // object is destroyed. The lock then fails and the token or message is dropped.
    const std::weak_ptr<MobileFirebaseCloudMessagingInternal*> alive = alive_;
    tokenToken_ = sdk_.tokenReceived().Add([alive](const std::string& token) {
        GlobalDispatcher::InvokeAsync([alive, token] {
            const auto self = alive.lock();
            if (self && (*self)->NotificationHandler) (*self)->NotificationHandler->OnFirebaseTokenReceived(token);
        });
    });
    messageToken_ = sdk_.messageReceived().Add([alive](const platform::PushMessage& message) {
        GlobalDispatcher::InvokeAsync([alive, message] {
            const auto self = alive.lock();
            if (self && (*self)->NotificationHandler)
                (*self)->NotificationHandler->OnFirebaseNotificationReceived(message);
        });
    });
}

}  // namespace Quellix::Analytics
