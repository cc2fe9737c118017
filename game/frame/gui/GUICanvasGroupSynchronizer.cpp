/*
 * Rewrites the alpha every late update, changed or not; without a source the group keeps its last
 * one.
 */
#include "game/frame/gui/GUICanvasGroupSynchronizer.h"

namespace DravEngine::GUI {

void GUICanvasGroupSynchronizer::LateUpdate() {
    if (const engine::CanvasGroup* source = _sourceCanvasGroup.get()) _canvasGroup->SetAlpha(source->alpha());
}

}  // namespace DravEngine::GUI
