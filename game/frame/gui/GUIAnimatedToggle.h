#pragma once
// Mirrors a toggle's state into a bool parameter of an animator.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Toggle.h"

namespace DravEngine::GUI {

class GUIAnimatedToggle : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Animator> animator;
    std::string isSelectedParamName = "IsSelected";

    // Wired to the toggle's value change; only while the animator's object is active.
    void OnToggleChanged(bool value);

protected:
    void OnEnable() override;
};

}  // namespace DravEngine::GUI
