#pragma once
// The members of the orientation-pair family: each fixes the element type
// and, where it has one, its own validity or state carried over on a turn.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/engine_helpers/AnimatorHelper.h"
#include "game/frame/gui/GUIOrientationItem.h"
#include "game/frame/gui/GUISwitchToggle.h"

namespace DravEngine::GUI {

// An array copy counts only when it holds something.
template <class X>
class GUIOrientationArray : public GUIOrientationItem<std::vector<engine::Ref<X>>> {
    using Base = GUIOrientationItem<std::vector<engine::Ref<X>>>;

public:
    using Base::Base;

protected:
    bool IsItemValid(const typename Base::Stored& item) const override {
        return Base::IsItemValid(item) && !item.empty();
    }
};

using GUIOrientationObject = GUIOrientationItem<engine::GameObject>;
using GUIOrientationObjects = GUIOrientationArray<engine::GameObject>;
using GUIOrientationRectTransform = GUIOrientationItem<engine::RectTransform>;
using GUIOrientationRectTransforms = GUIOrientationArray<engine::RectTransform>;
using GUIOrientationText = GUIOrientationItem<engine::Text>;
using GUIOrientationImage = GUIOrientationItem<engine::Image>;
using GUIOrientationSlider = GUIOrientationItem<engine::Slider>;
using GUIOrientationScrollRect = GUIOrientationItem<engine::ScrollRect>;
using GUIOrientationLayoutGroup = GUIOrientationItem<engine::LayoutGroup>;
using GUIOrientationButton = GUIOrientationItem<engine::Button>;
using GUIOrientationSwitchToggle = GUIOrientationItem<GUISwitchToggle>;

// Only an animator on an object active in the hierarchy counts; a turn
// carries its parameters to the new copy.
class GUIOrientationAnimator : public GUIOrientationItem<engine::Animator> {
public:
    using GUIOrientationItem::GUIOrientationItem;

protected:
    bool IsItemValid(const Stored& item) const override {
        return GUIOrientationItem::IsItemValid(item) && item->gameObject().activeInHierarchy();
    }
    void SyncInternal(engine::Animator& source, engine::Animator& destination) override {
        GUIOrientationItem::SyncInternal(source, destination);
        Helpers::AnimatorHelper::Synchronize(source, destination);
    }
};

}  // namespace DravEngine::GUI
