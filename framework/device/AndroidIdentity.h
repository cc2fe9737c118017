#pragma once
// The native install identifier through the Android bridge: the static
// getUniqueIdentifier() of the identity plug-in. The class handle is given
// back before a failure reaches the caller.

#include "framework/app/ApplicationInfo.h"
#include "platform/android/AndroidBridge.h"

namespace Quellix {

class AndroidIdentity {
public:
    static constexpr const char* kClassName = "com.quellix.ambitplugins.security.AndroidIdentity";

    static std::string GetUniqueIdentifier(platform::AndroidBridge& bridge);
    // A source for UserIdentity::SetNativeSource; the bridge must outlive its use.
    static UserIdentity::NativeSource SourceOn(platform::AndroidBridge& bridge);
};

}  // namespace Quellix
