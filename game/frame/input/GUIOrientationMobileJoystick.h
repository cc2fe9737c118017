#pragma once
// The portrait and landscape pair of on-screen joysticks.

#include "game/frame/gui/GUIOrientationItem.h"
#include "game/frame/gui/MobileJoystick.h"

namespace Vornak::Input {

using GUIOrientationMobileJoystick = DravEngine::GUI::GUIOrientationItem<DravEngine::GUI::MobileJoystick>;

}  // namespace Vornak::Input
