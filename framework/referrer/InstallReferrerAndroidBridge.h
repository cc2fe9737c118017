#pragma once
// The native install-referrer tracker of the application's plug-in
// (com.quellix.ambitplugins.utils.InstallReferrerTracker), made with this
// bridge's callback object. The native side reports one outcome, on a thread
// of its own: the bridge passes it to the listener set for it, under its
// lock, so that listeners removed on the main thread are never called
// afterwards. Without an Android bridge, or without the plug-in, there is no
// native object and StartConnection does nothing.

#include "platform/android/AndroidBridge.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Quellix::InstallReferrerTracker {

class InstallReferrerAndroidBridge {
public:
    using SuccessListener = std::function<void(const std::string& referrerUrl)>;
    using Listener = std::function<void()>;

    static constexpr const char* TrackerClass = "com.quellix.ambitplugins.utils.InstallReferrerTracker";
    static constexpr const char* CallbackInterface = "com.quellix.ambitplugins.utils.InstallReferrerTrackerCallback";

    InstallReferrerAndroidBridge();
    ~InstallReferrerAndroidBridge();
    InstallReferrerAndroidBridge(const InstallReferrerAndroidBridge&) = delete;
    InstallReferrerAndroidBridge& operator=(const InstallReferrerAndroidBridge&) = delete;

    // Any may be none.
    void SetListeners(SuccessListener successful, Listener notSupported, Listener unavailable, Listener disconnected);
    void ClearListeners() { SetListeners({}, {}, {}, {}); }
    bool HasNativeTracker() const { return static_cast<bool>(plugin_); }
    // connect() on the native tracker; a failing call is logged.
    void StartConnection();

    void OnInstallReferrerResponseSuccessful(const std::string& referrerURL);
    void OnInstallReferrerResponseNotSupported();
    void OnInstallReferrerResponseUnavailable();
    void OnInstallReferrerResponseDisconnected();

private:
    // Shared with the callback object, which the native side may call after this bridge is gone.
    struct Listeners {
        std::mutex mutex;
        SuccessListener successful;
        Listener notSupported;
        Listener unavailable;
        Listener disconnected;
    };
    static void Report(Listeners& listeners, const Listener Listeners::*which);
    static void ReportSuccess(Listeners& listeners, const std::string& referrerURL);

    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
    platform::AndroidBridge* bridge_ = nullptr;
    platform::JavaHandle callback_;
    platform::JavaHandle plugin_;
};

}  // namespace Quellix::InstallReferrerTracker
