#pragma once
// The Android device the framework's static device facts and native plug-ins
// talk to: the bridge to its Java classes, attached by the application root
// at start (main thread). Attaching or detaching a bridge starts the device
// afresh: the install identifier reads through it, and the facts cached
// from the previous device and the feature-switch handler are dropped. The
// bridge must outlive its attachment.

#include "platform/android/AndroidBridge.h"

namespace Quellix {

class AndroidPlatform {
public:
    static void Attach(platform::AndroidBridge& bridge);
    static void Detach();
    // The attached bridge, or none.
    static platform::AndroidBridge* Bridge();
    // The attached bridge; InvalidOperationException "No Android bridge is attached." without one.
    static platform::AndroidBridge& RequireBridge();
    // Whether the engine runs as the Android player.
    static bool IsAndroid();
};

}  // namespace Quellix
