#pragma once
// Puts the renderer of its own object on a drawing layer at creation: the
// layer named like `sortingLayerID` ("Player"), at `sortingOrder`. Without
// a renderer on its object it raises the null-reference error.

#include "engine/object/Component.h"
#include "game/frame/config/GameConfig.h"

namespace DravEngine::Effects {

class SortingLayerChanger : public engine::Component {
public:
    using SortingLayerIDs = Vornak::Config::GameConfig::SortingLayerIDs;

    SortingLayerIDs sortingLayerID = SortingLayerIDs::Default;
    int sortingOrder = 0;

protected:
    void Awake() override;
};

}  // namespace DravEngine::Effects
