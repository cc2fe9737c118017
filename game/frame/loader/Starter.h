#pragma once
// Finishes a scene once the loader is done (OnPostScenesLoaded): removes its
// object-to-delete unless the switch went to the GUI scene itself.
// MobileStarter is an empty marker.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "game/frame/events/BaseEventArgs.h"

namespace DravEngine::Loader {

class Starter : public engine::Component {
public:
    // May be none.
    engine::Ref<engine::GameObject> _objectToDelete;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPostScenesLoaded(engine::Component* sender, const Events::BaseEventArgs* e);
};

class MobileStarter : public engine::Component {};

}  // namespace DravEngine::Loader
