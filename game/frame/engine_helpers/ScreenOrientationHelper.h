#pragma once
// The screen's orientation as the screens ask for it.

namespace DravEngine::Helpers {

class ScreenOrientationHelper {
public:
    // Landscape left or right; portrait, upside down and automatic are not.
    static bool IsLandscape();
};

}  // namespace DravEngine::Helpers
