#pragma once
// Blocks pointer input on a canvas group while the bus says the GUI is
// frozen (OnGUIFreezeStateChanged); it follows the last event.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/events/EventArgs.h"

namespace DravEngine::GUI {

class GUIFreezer : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void FreezeGUI() { SetFreezeState(true); }
    void UnFreezeGUI() { SetFreezeState(false); }
    // Hits pass and the group is interactable exactly when not frozen.
    void SetFreezeState(bool freezeState);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnGUIFreezeStateChanged(engine::Component* sender, const Vornak::Events::EventArgs::FlagEventArgs* e);
};

}  // namespace DravEngine::GUI
