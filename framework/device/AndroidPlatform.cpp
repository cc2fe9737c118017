/*
 * Keeps a pointer to the attached bridge, which it does not own, and resets whatever was derived
 * from the previous one. Attach and Detach both go through StartAfresh, detaching being the case
 * of a null bridge. Code that can do without a bridge asks Bridge and tests for null; code that
 * cannot asks RequireBridge.
 */
#include "framework/device/AndroidPlatform.h"

#include "base/Exceptions.h"
#include "engine/application/Application.h"
#include "framework/device/AndroidIdentity.h"
#include "framework/device/DeviceInfoUtility.h"
#include "framework/device/NativeEnableFeaturePlugin.h"
#include "framework/device/SystemInfoUtility.h"

namespace Quellix {
namespace {

platform::AndroidBridge*& TheBridge() {
    static platform::AndroidBridge* bridge = nullptr;
    return bridge;
}

// The old bridge must still be alive during this call, because dropping the handler releases its
// class handle through that bridge.
void StartAfresh(platform::AndroidBridge* bridge) {
    // The handler holds a class handle of the old bridge: give it back first.
    NativeEnableFeaturePlugin::SetHandler(nullptr);
    TheBridge() = bridge;
    // An empty source on detaching replaces the one that refers to the old bridge, so a later read
    // of the identifier cannot reach it.
    UserIdentity::SetNativeSource(bridge != nullptr ? AndroidIdentity::SourceOn(*bridge)
                                                    : UserIdentity::NativeSource());
    SystemInfoUtility::Forget();
    DeviceInfoUtility::Forget();
}

}  // namespace

void AndroidPlatform::Attach(platform::AndroidBridge& bridge) { StartAfresh(&bridge); }

void AndroidPlatform::Detach() { StartAfresh(nullptr); }

platform::AndroidBridge* AndroidPlatform::Bridge() { return TheBridge(); }

platform::AndroidBridge& AndroidPlatform::RequireBridge() {
    platform::AndroidBridge* const bridge = TheBridge();
    if (bridge == nullptr) throw base::InvalidOperationException("No Android bridge is attached.");
    return *bridge;
}

bool AndroidPlatform::IsAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }

}  // namespace Quellix
