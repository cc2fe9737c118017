#pragma once
// Shows one set of objects while a toggle is on and another while it is
// off: every listed object goes off, then the set for the value comes on
// (an object in both sets is on either way).

#include <vector>

#include "base/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Toggle.h"

namespace DravEngine::GUI {

class GUIToggleActivator : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    std::vector<engine::Ref<engine::GameObject>> activeObjectsOnActivate;
    std::vector<engine::Ref<engine::GameObject>> activeObjectsOnDeactivate;

    void OnToggleValueChanged(bool newValue) { UpdateObjectsActivation(newValue); }
    void UpdateObjectsActivation(bool toggleValue);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    base::EventToken _listening;
};

}  // namespace DravEngine::GUI
