#pragma once
// What the framework knows of the device: its platform, kind, name and
// Android API level (main thread).

#include <cstdint>
#include <string>

namespace Quellix {

enum class DevicePlatform : std::int32_t { Editor = 0, Android = 1, iOS = 2 };
enum class DeviceType : std::int32_t { Unknown = 0, Editor = 1, iPhone = 2, iPod = 3, iPad = 4, Android = 5 };

class DeviceInfoUtility {
public:
    // Nothing changes it.
    static constexpr DevicePlatform DEVICE_PLATFORM = DevicePlatform::Editor;

    // Settled from the running platform on first use (an iOS device by its
    // name), then kept.
    static DeviceType GetDeviceType();
    // The device model on Android, else empty.
    static const std::string& GetDeviceName();
    // SDK_INT of android.os.Build$VERSION on Android, else -1 (no Java call).
    // A failing native call throws.
    static std::int32_t GetDeviceAPILevel();

    // Back to the start values (a new device attached).
    static void Forget();
};

}  // namespace Quellix
