/*
 * Combines the enabled groups from an object upwards into one effect: alphas multiply, so 0.5
 * under 0.5 gives 0.25, and a single false flag wins.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/object/GameObject.h"
#include "engine/ui/ComponentsOf.h"

#include <algorithm>

namespace engine {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

CanvasGroup::Effect CanvasGroup::Of(const GameObject& object) {
    Effect effect;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        bool stop = false;
        ForEachComponentOf<const CanvasGroup>(t->gameObject(), [&](const CanvasGroup& g) {
            if (!g.isActiveAndEnabled()) return true;
            effect.alpha *= g.alpha_;
            effect.interactable = effect.interactable && g.interactable_;
            effect.blocksRaycasts = effect.blocksRaycasts && g.blocksRaycasts_;
            // Acted on after the whole object is visited, so its other groups still count whatever
            // their order.
            stop = stop || g.ignoreParentGroups_;
            return true;
        });
        if (stop) break;
    }
    return effect;
}

}  // namespace engine
