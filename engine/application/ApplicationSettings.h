#pragma once
// The facts the application is started with (the build's settings).

#include "engine/application/RuntimePlatform.h"

#include <filesystem>
#include <string>

namespace engine {

struct ApplicationSettings {
    // The bundle identifier and version of the build.
    std::string identifier;
    std::string version;
    std::string companyName;
    std::string productName = "vornak";
    RuntimePlatform platform = RuntimePlatform::Android;
#ifdef NDEBUG
    bool isDebugBuild = false;
#else
    bool isDebugBuild = true;
#endif
    // Empty: the user's data and cache folders ($XDG_DATA_HOME or
    // ~/.local/share, $XDG_CACHE_HOME or ~/.cache) with company and product
    // below. Both are created when the engine starts.
    std::filesystem::path persistentDataPath;
    std::filesystem::path temporaryCachePath;
};

}  // namespace engine
