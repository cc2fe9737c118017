/*
 * Carries feature switches from the caller to Java through a routine on the global context.
 * EnableFeature and DisableFeature go through Request, which starts AtEndOfFrame; once that wakes,
 * it asks Handler for the current handler and calls it. The handler is kept until SetHandler
 * replaces it, which AndroidPlatform does whenever the bridge changes.
 */
#include "framework/device/NativeEnableFeaturePlugin.h"

#include "base/Exceptions.h"
#include "engine/routine/Waits.h"
#include "framework/ambit/Log.h"
#include "framework/app/IContext.h"
#include "framework/device/AndroidPlatform.h"

namespace Quellix {
namespace {

std::unique_ptr<NativeEnableFeaturePluginHandler>& TheHandler() {
    static std::unique_ptr<NativeEnableFeaturePluginHandler> handler;
    return handler;
}

enum class Switch { On, Off };

// The key is taken by value because the routine outlives the call that started it; a reference
// could point to a string already gone when the wait ends.
engine::Routine AtEndOfFrame(Switch which, std::string key) {
    co_await engine::WaitForEndOfFrame{};
    // Fetched after the wait, so a handler replaced earlier in the frame is not used through a
    // stale reference.
    NativeEnableFeaturePluginHandler& handler = NativeEnableFeaturePlugin::Handler();
    if (which == Switch::On) {
        handler.EnableFeature(key);
    } else {
        handler.DisableFeature(key);
    }
}

void Request(Switch which, const std::string& key) {
    IContext* const context = GlobalContext::Get();
    // Thrown straight to the caller, before a routine exists.
    if (context == nullptr) throw base::InvalidOperationException("No global context to switch native features on.");
    context->StartRoutine(AtEndOfFrame(which, key));
}

}  // namespace

void NativeEnableFeaturePluginHandler::LogCall(const char* what, const std::string& key) {
    Log::Verbose("NativeEnableFeaturePlgun", what + key);
}

void NativeEnableFeaturePluginHandler::EnableFeature(const std::string& key) { LogCall("Enable Feature: ", key); }

void NativeEnableFeaturePluginHandler::DisableFeature(const std::string& key) { LogCall("Disable Feature: ", key); }

// With a null bridge the optional stays empty, and both switch methods return before logging or
// calling.
AndroidNativeEnableFeaturePluginHandler::AndroidNativeEnableFeaturePluginHandler(platform::AndroidBridge* bridge) {
    if (bridge != nullptr) _JavaClass.emplace(*bridge, kClassName);
}

void AndroidNativeEnableFeaturePluginHandler::EnableFeature(const std::string& key) {
    if (!_JavaClass) return;
    // The base method logs first, so the request is in the log even if the Java call throws.
    NativeEnableFeaturePluginHandler::EnableFeature(key);
    _JavaClass->CallStatic("enableFeature", {key});
}

void AndroidNativeEnableFeaturePluginHandler::DisableFeature(const std::string& key) {
    if (!_JavaClass) return;
    NativeEnableFeaturePluginHandler::DisableFeature(key);
    _JavaClass->CallStatic("disableFeature", {key});
}

void NativeEnableFeaturePlugin::EnableFeature(const std::string& key) { Request(Switch::On, key); }

void NativeEnableFeaturePlugin::DisableFeature(const std::string& key) { Request(Switch::Off, key); }

NativeEnableFeaturePluginHandler& NativeEnableFeaturePlugin::Handler() {
    std::unique_ptr<NativeEnableFeaturePluginHandler>& handler = TheHandler();
    // The bridge is read only when the handler is made. One made while none is attached stays
    // without effect until SetHandler drops it, as AndroidPlatform::Attach does.
    if (!handler) handler = std::make_unique<AndroidNativeEnableFeaturePluginHandler>(AndroidPlatform::Bridge());
    return *handler;
}

void NativeEnableFeaturePlugin::SetHandler(std::unique_ptr<NativeEnableFeaturePluginHandler> handler) {
    // The assignment destroys the previous handler at once, and with it the class handle it may
    // hold.
    TheHandler() = std::move(handler);
}

}  // namespace Quellix
