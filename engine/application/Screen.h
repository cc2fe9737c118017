#pragma once
// The engine's static screen facade over the running engine's ScreenState.

#include "engine/application/ScreenState.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Hertz of the current display mode; 0 when unknown.
    static int currentRefreshRate();
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // Seconds, or SleepTimeout::NeverSleep / SystemSetting.
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace engine
