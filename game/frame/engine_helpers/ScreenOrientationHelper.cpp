/*
 * Asks the engine anew on each call, so a rotation needs no refresh here.
 */
#include "game/frame/engine_helpers/ScreenOrientationHelper.h"

#include "engine/application/Screen.h"
#include "engine/application/ScreenOrientation.h"

namespace DravEngine::Helpers {

bool ScreenOrientationHelper::IsLandscape() { return engine::IsLandscape(engine::Screen::orientation()); }

}  // namespace DravEngine::Helpers
