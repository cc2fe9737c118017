#pragma once
// The orientations of a phone's screen, with the engine's values.

#include <cstdint>

namespace engine {

enum class ScreenOrientation : std::int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    // Follows the device among the allowed orientations.
    AutoRotation = 5,
};

constexpr bool IsLandscape(ScreenOrientation orientation) {
    return orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
}

}  // namespace engine
