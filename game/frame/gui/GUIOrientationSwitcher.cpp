/*
 * Polls the orientation each frame and compares it with the last one seen to detect a turn; a
 * missing copy is skipped.
 */
#include "game/frame/gui/GUIOrientationSwitcher.h"

#include "game/frame/engine_helpers/ScreenOrientationHelper.h"

namespace DravEngine::GUI {

bool GUIOrientationSwitcher::IsLandscape() { return Helpers::ScreenOrientationHelper::IsLandscape(); }

void GUIOrientationSwitcher::Update() {
    const bool landscape = IsLandscape();
    if (_isLandscape.has_value() && *_isLandscape != landscape) {
        // GUIOrientationAnimator::Sync skips a pair with an inactive animator, so both copies have
        // to be active before the listeners run.
        if (_landscapeObject) _landscapeObject->SetActive(true);
        if (_portraitObject) _portraitObject->SetActive(true);
        OnOrientationChanged.Invoke(landscape);
    }
    if (_landscapeObject) _landscapeObject->SetActive(landscape);
    if (_portraitObject) _portraitObject->SetActive(!landscape);
    _isLandscape = landscape;
}

}  // namespace DravEngine::GUI
