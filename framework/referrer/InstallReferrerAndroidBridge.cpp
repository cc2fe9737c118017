/*
 * Connects the Java tracker to C++ listeners. The constructor makes the callback proxy first,
 * because the tracker's constructor takes it; StartConnection then calls the tracker, and an
 * outcome returns through a proxy method to Report or ReportSuccess. The listeners live in a
 * shared block with its own mutex, since they are set and called on different threads. Set them
 * before StartConnection, or an early outcome finds none and is lost.
 */
#include "framework/referrer/InstallReferrerAndroidBridge.h"

#include "engine/log/Debug.h"
#include "framework/device/AndroidPlatform.h"

#include <exception>
#include <variant>

namespace Quellix::InstallReferrerTracker {
namespace {

using platform::AndroidBridge;
using platform::JavaHandle;
using platform::JavaValue;

}  // namespace

InstallReferrerAndroidBridge::InstallReferrerAndroidBridge() : bridge_(AndroidPlatform::Bridge()) {
    if (bridge_ == nullptr) return;
    // The proxy's methods hold the block weakly: once this object is gone, lock() gives none and a
    // late native call does nothing. While a call runs, the locked pointer keeps the mutex alive.
    const std::weak_ptr<Listeners> weak = listeners_;
    // Makes a proxy method for an outcome without data; the member pointer tells Report which
    // listener to call.
    const auto forward = [weak](const Listener Listeners::*which) {
        return [weak, which](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
            if (const auto listeners = weak.lock()) Report(*listeners, which);
            return {};
        };
    };
    std::map<std::string, AndroidBridge::Method, std::less<>> methods;
    methods["onInstallReferrerResponseSuccessful"] = [weak](AndroidBridge&, JavaHandle,
                                                            const AndroidBridge::Arguments& arguments) -> JavaValue {
        // A missing argument or one that is not a string still counts as success, and the listener
        // gets an empty text.
        const std::string* url = arguments.empty() ? nullptr : std::get_if<std::string>(&arguments[0]);
        if (const auto listeners = weak.lock()) ReportSuccess(*listeners, url != nullptr ? *url : std::string());
        return {};
    };
    methods["onInstallReferrerResponseNotSupported"] = forward(&Listeners::notSupported);
    methods["onInstallReferrerResponseUnavailable"] = forward(&Listeners::unavailable);
    methods["onInstallReferrerResponseDisconnected"] = forward(&Listeners::disconnected);
    callback_ = bridge_->NewProxy(CallbackInterface, std::move(methods));
    // Declared outside the try so that the class handle is released on both paths, also when
    // FindClass succeeds and NewObject throws.
    JavaHandle trackerClass;
    try {
        trackerClass = bridge_->FindClass(TrackerClass);
        plugin_ = bridge_->NewObject(trackerClass, {callback_});
    } catch (const std::exception&) {
        plugin_ = {};  // the plug-in is missing
    }
    if (trackerClass) bridge_->Release(trackerClass);
}

InstallReferrerAndroidBridge::~InstallReferrerAndroidBridge() {
    // Comes first and even without a bridge: it waits for a listener that is running, and after it
    // none can start.
    ClearListeners();
    // The handles are the bridge's; one that has been detached may be gone with them.
    if (bridge_ == nullptr || AndroidPlatform::Bridge() != bridge_) return;
    if (plugin_) bridge_->Release(plugin_);
    if (callback_) bridge_->Release(callback_);
}

void InstallReferrerAndroidBridge::SetListeners(SuccessListener successful, Listener notSupported, Listener unavailable,
                                                Listener disconnected) {
    // All four change under one lock, so an outcome never meets a mix of old and new listeners.
    const std::lock_guard lock(listeners_->mutex);
    listeners_->successful = std::move(successful);
    listeners_->notSupported = std::move(notSupported);
    listeners_->unavailable = std::move(unavailable);
    listeners_->disconnected = std::move(disconnected);
}

void InstallReferrerAndroidBridge::StartConnection() {
    if (!plugin_ || AndroidPlatform::Bridge() != bridge_) return;
    try {
        bridge_->Call(plugin_, "connect");
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

void InstallReferrerAndroidBridge::Report(Listeners& listeners, const Listener Listeners::*which) {
    // The lock is held while the listener runs, so a listener must not call SetListeners or
    // ClearListeners: the mutex is not recursive.
    const std::lock_guard lock(listeners.mutex);
    if (listeners.*which) (listeners.*which)();
}

void InstallReferrerAndroidBridge::ReportSuccess(Listeners& listeners, const std::string& referrerURL) {
    const std::lock_guard lock(listeners.mutex);
    if (listeners.successful) listeners.successful(referrerURL);
}

void InstallReferrerAndroidBridge::OnInstallReferrerResponseSuccessful(const std::string& referrerURL) {
    ReportSuccess(*listeners_, referrerURL);
}
void InstallReferrerAndroidBridge::OnInstallReferrerResponseNotSupported() {
    Report(*listeners_, &Listeners::notSupported);
}
void InstallReferrerAndroidBridge::OnInstallReferrerResponseUnavailable() {
    Report(*listeners_, &Listeners::unavailable);
}
void InstallReferrerAndroidBridge::OnInstallReferrerResponseDisconnected() {
    Report(*listeners_, &Listeners::disconnected);
}

}  // namespace Quellix::InstallReferrerTracker
