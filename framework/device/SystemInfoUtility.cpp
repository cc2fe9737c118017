/*
 * Answers questions about the device through native calls and keeps two of the answers in one
 * process-wide cache. An empty string there means "not read yet", so an empty system version is
 * looked up again on the next call. The country bypasses the cache.
 */
#include "framework/device/SystemInfoUtility.h"

#include "framework/device/AndroidPlatform.h"
#include "framework/device/DeviceInfoUtility.h"
#include "framework/device/JavaClass.h"

namespace Quellix {
namespace {

constexpr const char* kRegionClass = "com.quellix.ambitplugins.utils.Region";

struct Cached {
    std::string SYSTEM_VERSION;
    std::string REGION;
};

Cached& TheCache() {
    static Cached cached;
    return cached;
}

std::string AskRegionPlugin(const char* method) {
    return JavaClass(AndroidPlatform::RequireBridge(), kRegionClass).CallStaticText(method);
}

}  // namespace

const std::string& SystemInfoUtility::SystemVersion() {
    Cached& cached = TheCache();
    if (cached.SYSTEM_VERSION.empty() && AndroidPlatform::IsAndroid()) {
        cached.SYSTEM_VERSION = std::to_string(DeviceInfoUtility::GetDeviceAPILevel());
    }
    return cached.SYSTEM_VERSION;
}

const std::string& SystemInfoUtility::Region() {
    Cached& cached = TheCache();
    if (!cached.REGION.empty()) return cached.REGION;
    cached.REGION = AskRegionPlugin("getRegion");
    // The fallback is cached like a real answer, so the plug-in is not asked again until Forget.
    if (cached.REGION.empty()) cached.REGION = "US";
    return cached.REGION;
}

std::string SystemInfoUtility::Country() { return AskRegionPlugin("getLocaleCountry"); }

// References handed out earlier stay valid, but now see the emptied strings.
void SystemInfoUtility::Forget() { TheCache() = Cached(); }

}  // namespace Quellix
