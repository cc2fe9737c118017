/*
 * Applies a configured layer and order to a renderer once, in Awake; later changes to the fields
 * have no effect. The enum's formatted text serves as the layer name.
 */
#include "game/frame/effects/SortingLayerChanger.h"

#include "base/Exceptions.h"
#include "base/Format.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"

namespace DravEngine::Effects {

void SortingLayerChanger::Awake() {
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (renderer == nullptr) throw base::NullReferenceException();
    renderer->SetSortingLayerName(base::Format("{0}", sortingLayerID));
    renderer->SetSortingOrder(sortingOrder);
}

}  // namespace DravEngine::Effects
