#pragma once
// The desktop build's Android device (the stand-in classes on a bridge of
// its own, its files in a folder of its own), attached to the framework for
// the life of the object.

#include "engine/files/FileService.h"
#include "framework/device/AndroidPlatform.h"
#include "platform/android/AndroidDevice.h"
#include "tests/support/HeadlessEngine.h"

#include <utility>

namespace Quellix::testing {

class AttachedDevice {
public:
    explicit AttachedDevice(platform::AndroidDeviceSettings settings = {})
        : device_(bridge, files_, WithFolder(std::move(settings))) {
        AndroidPlatform::Attach(bridge);
    }
    ~AttachedDevice() { AndroidPlatform::Detach(); }

    platform::AndroidBridge bridge;
    platform::AndroidDevice& device() { return device_; }

private:
    platform::AndroidDeviceSettings WithFolder(platform::AndroidDeviceSettings settings) {
        settings.persistentDataPath = folder_.path();
        return settings;
    }

    engine::testing::TemporaryFolder folder_;
    engine::FileService files_;
    platform::AndroidDevice device_;
};

}  // namespace Quellix::testing
