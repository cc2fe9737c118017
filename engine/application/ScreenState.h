#pragma once
// The screen's facts, kept by the application state: the one owner. The
// window (presentation layer) sets the size when it changes; headless runs
// and tests set what they need. Screen is the facade.

#include <cstdint>

namespace engine {

// The device's orientation values.
enum class ScreenOrientation : std::int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

// Sleep timeouts beside a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class ScreenState {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels in size; a size below 1 is taken as 1.
    void SetSize(int width, int height);
    // Dots per inch; 0 when unknown.
    float dpi() const { return dpi_; }
    void SetDpi(float dpi) { dpi_ = dpi; }
    ScreenOrientation orientation() const { return orientation_; }
    void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

private:
    int width_ = 1920;
    int height_ = 1080;
    float dpi_ = 96.0f;
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    int sleepTimeout_ = SleepTimeout::SystemSetting;
};

}  // namespace engine
