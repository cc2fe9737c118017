#pragma once
// The platform the build was made for: Android for the desktop build, which
// stands in for the phone, and WebGL when started as the browser build.

#include <cstdint>

#include "base/FieldTable.h"

namespace DravEngine::Helpers {

class PlatformDetector {
public:
    enum class Platform : std::int32_t { Android = 0, IOS = 1, WebGL = 2, Unknown = 3 };

    struct PlatformData {
        Platform platform = Platform::Unknown;
        bool isEditor = false;
    };

    static PlatformData Get();
};

VORNAK_ENUM_NAMES(PlatformDetector::Platform, Android, IOS, WebGL, Unknown)

}  // namespace DravEngine::Helpers
