#pragma once
// Buttons that tint themselves by their interactable state, late in each
// frame: the button's target graphic, or a separate icon.

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace DravEngine::GUI {

class GUIColoredButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Color normalColor;
    engine::Color deactiveColor;

protected:
    void LateUpdate() override;
};

class GUIColoredButtonIcon : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> icon;
    engine::Color normalColor;
    engine::Color deactiveColor;

protected:
    void LateUpdate() override;
};

}  // namespace DravEngine::GUI
