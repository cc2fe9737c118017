#pragma once
// Copies a source canvas group's alpha onto its own, late in each frame.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace DravEngine::GUI {

class GUICanvasGroupSynchronizer : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> _sourceCanvasGroup;

protected:
    void Awake() override { _canvasGroup = GetComponent<engine::CanvasGroup>(); }
    void LateUpdate() override;

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}  // namespace DravEngine::GUI
