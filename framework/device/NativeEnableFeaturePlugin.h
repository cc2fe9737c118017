#pragma once
// Switches the application's native features on and off by key, at the end
// of the frame in which they were asked for (main thread).

#include "framework/device/JavaClass.h"

#include <memory>
#include <optional>
#include <string>

namespace Quellix {

// Writes what it was asked to do to the framework's debug log, nothing else.
class NativeEnableFeaturePluginHandler {
public:
    virtual ~NativeEnableFeaturePluginHandler() = default;
    virtual void EnableFeature(const std::string& key);
    virtual void DisableFeature(const std::string& key);

protected:
    static void LogCall(const char* what, const std::string& key);
};

// The feature-switch plug-in through the Android bridge. Without a bridge
// (off the device) it has no class handle and does nothing.
class AndroidNativeEnableFeaturePluginHandler : public NativeEnableFeaturePluginHandler {
public:
    static constexpr const char* kClassName = "com.quellix.ambitplugins.enablefeature.EnableFeature";

    // Opens the class handle; throws when the bridge does not know the class.
    explicit AndroidNativeEnableFeaturePluginHandler(platform::AndroidBridge* bridge);

    void EnableFeature(const std::string& key) override;
    void DisableFeature(const std::string& key) override;

private:
    std::optional<JavaClass> _JavaClass;
};

class NativeEnableFeaturePlugin {
public:
    // Both need the global context, whose routine makes the call at the end of the frame.
    static void EnableFeature(const std::string& key);
    static void DisableFeature(const std::string& key);

    // Made on first use, over the attached bridge.
    static NativeEnableFeaturePluginHandler& Handler();
    // None: made again on next use.
    static void SetHandler(std::unique_ptr<NativeEnableFeaturePluginHandler> handler);
};

}  // namespace Quellix
