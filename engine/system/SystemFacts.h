#pragma once
// What the engine reports about the machine. Read once when the engine
// starts; "n/a" where the machine does not say (and for the graphics device
// while nothing draws); tests may set their own.

#include <cstdint>
#include <string>

#include "engine/system/SystemLanguage.h"

namespace engine {

enum class OperatingSystemFamily : std::int32_t { Other = 0, MacOSX = 1, Windows = 2, Linux = 3 };
enum class GraphicsTier : std::int32_t { Tier1 = 0, Tier2 = 1, Tier3 = 2 };

struct SystemFacts {
    std::string operatingSystem = "n/a";  // "Linux 6.1.0-13-amd64 (Debian GNU/Linux 12 (bookworm))"
    OperatingSystemFamily operatingSystemFamily = OperatingSystemFamily::Other;
    std::string deviceModel = "n/a";
    std::string deviceUniqueIdentifier = "n/a";
    int systemMemorySize = 0;  // MB
    std::string processorType = "n/a";
    int processorCount = 0;
    int processorFrequency = 0;  // MHz
    std::string graphicsDeviceVendor = "n/a";
    std::string graphicsDeviceName = "n/a";
    GraphicsTier graphicsTier = GraphicsTier::Tier1;
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::string region = "US";
    bool isDebugBuild = false;

    // The facts of this machine and process.
    static SystemFacts Read();
};

}  // namespace engine
