#pragma once
// What the MAX providers share: the ads SDK they are bound to (the adapter
// binds its providers; the SDK must outlive the binding), the subscriptions
// they hold on its callbacks, and the load-state table of load failures.

#include "base/Event.h"
#include "framework/ads/AdTypes.h"
#include "platform/ads/AdsMediationSdk.h"

#include <functional>
#include <vector>

namespace Quellix::Quvads {

// The no-fill cause of a load failure by the SDK's error code.
AdLoadState LoadStateForError(int errorCode);

class MaxSdkBinding {
public:
    MaxSdkBinding() = default;
    MaxSdkBinding(const MaxSdkBinding&) = delete;
    MaxSdkBinding& operator=(const MaxSdkBinding&) = delete;
    ~MaxSdkBinding() { Unsubscribe(); }

    platform::AdsMediationSdk* sdk() const { return sdk_; }
    void Bind(platform::AdsMediationSdk* sdk) {
        Unsubscribe();
        sdk_ = sdk;
    }
    bool SdkInitialized() const { return sdk_ != nullptr && sdk_->IsInitialized(); }

    template <class... Args, class F>
    void Subscribe(base::Event<Args...>& event, F&& callback) {
        const base::EventToken token = event.Add(std::forward<F>(callback));
        unsubscribe_.push_back([&event, token] { event.Remove(token); });
    }
    void Unsubscribe() {
        for (const auto& remove : unsubscribe_) remove();
        unsubscribe_.clear();
    }

private:
    platform::AdsMediationSdk* sdk_ = nullptr;
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Quellix::Quvads
