#pragma once
// The screen's facts: the pixel size, dots per inch, sleep timeout and the
// orientation, with the rotations automatic rotation may take. The
// application state holds the one the Screen facade reads (the window sets
// its size; headless runs and tests set what they need); a camera keeps the
// one it renders to.
//
// The size is the one of the current orientation: turning between portrait
// and landscape swaps width and height. A fixed orientation is taken at
// once. Under AutoRotation the screen follows the device among the allowed
// orientations; when the current one is not allowed, the first allowed one
// (portrait, upside down, landscape left, right) is taken; with none allowed
// it stays where it is.

#include "engine/application/ScreenOrientation.h"

namespace engine {

// Sleep timeouts beside a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class ScreenState {
public:
    ScreenState() = default;
    ScreenState(int width, int height, ScreenOrientation orientation = ScreenOrientation::Portrait);

    int width() const { return width_; }
    int height() const { return height_; }
    // Width and height of the current orientation; sizes below 1 are taken as 1.
    void SetResolution(int width, int height);
    // Binds the screen to a display of a shape of its own (a desktop window,
    // which the program cannot turn): from now on its size is the display's
    // and the orientation in effect follows the shape, landscape when wider
    // than tall, portrait otherwise. Orientation requests are then recorded
    // (requestedOrientation) but turn nothing.
    void FollowDisplay(int width, int height);
    bool followsDisplay() const { return followsDisplay_; }

    // The orientation in effect (never AutoRotation).
    ScreenOrientation orientation() const { return current_; }
    // The one asked for (may be AutoRotation).
    ScreenOrientation requestedOrientation() const { return requested_; }
    // Unknown is ignored.
    void SetOrientation(ScreenOrientation orientation);
    // The device was turned; taken under AutoRotation when allowed.
    void DeviceTurned(ScreenOrientation orientation);
    bool isLandscape() const { return IsLandscape(current_); }

    bool autorotateToPortrait() const { return allowed_[0]; }
    bool autorotateToPortraitUpsideDown() const { return allowed_[1]; }
    bool autorotateToLandscapeLeft() const { return allowed_[2]; }
    bool autorotateToLandscapeRight() const { return allowed_[3]; }
    void SetAutorotateToPortrait(bool allowed) { Allow(ScreenOrientation::Portrait, allowed); }
    void SetAutorotateToPortraitUpsideDown(bool allowed) { Allow(ScreenOrientation::PortraitUpsideDown, allowed); }
    void SetAutorotateToLandscapeLeft(bool allowed) { Allow(ScreenOrientation::LandscapeLeft, allowed); }
    void SetAutorotateToLandscapeRight(bool allowed) { Allow(ScreenOrientation::LandscapeRight, allowed); }
    bool IsAllowed(ScreenOrientation orientation) const;

    // Width over height.
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

    // Dots per inch; 0 when unknown.
    float dpi() const { return dpi_; }
    void SetDpi(float dpi) { dpi_ = dpi; }
    // Of the current display mode, in hertz; 0 when unknown (headless).
    int refreshRate() const { return refreshRate_; }
    void SetRefreshRate(int hertz) { refreshRate_ = hertz > 0 ? hertz : 0; }
    // Seconds, or SleepTimeout::NeverSleep / SystemSetting.
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

private:
    void Allow(ScreenOrientation orientation, bool allowed);
    void TurnTo(ScreenOrientation orientation);
    void FollowDevice();

    int width_ = 1080;
    int height_ = 1920;
    ScreenOrientation requested_ = ScreenOrientation::Portrait;
    ScreenOrientation current_ = ScreenOrientation::Portrait;
    ScreenOrientation device_ = ScreenOrientation::Portrait;
    bool allowed_[4] = {true, true, true, true};
    float dpi_ = 96.0f;
    int refreshRate_ = 0;
    int sleepTimeout_ = SleepTimeout::SystemSetting;
    bool followsDisplay_ = false;
};

}  // namespace engine
